#pragma once
// One table window on a fresh fee database for the table editor's tests: the view with its
// messages recorded, and helpers to load a table, read cells and type into them as the user does.

#include "EditorTestDatabase.h"

#include "db/FeeSession.h"
#include "db/GlobalConnections.h"
#include "editor/CTQ_MainView.h"
#include "editor/ITableCommands.h"
#include "editor/RecordsetTableModel.h"
#include "editor/TableGridView.h"
#include "editor/ValueListDelegate.h"
#include "support/RecordingMessageService.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <cmath>
#include <string>
#include <vector>

// The program's table commands, recorded; a change of tables is told back to the window, as the
// program tells every window.
class RecordingTableCommands : public ITableCommands
{
public:
    bool ComputeStatistics(const std::string& tableName) override
    {
        computed.push_back(tableName);
        return true;
    }
    void MakeResultTable(const std::string& tableName) override { workbooks.push_back(tableName); }
    void ProjectGone(const std::string& why) override { gone.push_back(why); }
    void TablesChanged(const std::vector<std::string>& tables) override
    {
        changed.push_back(tables);
        QStringList names;
        for (const std::string& table : tables)
            names << QString::fromStdString(table);
        if (window)
            window->OnTablesChanged(names);
    }

    std::vector<std::string> computed;
    // What each report of a gone project said.
    std::vector<std::string> gone;
    std::vector<std::string> workbooks;
    // The tables of each change told.
    std::vector<std::vector<std::string>> changed;
    CTQ_MainView* window = nullptr;
};

// One table window on a fresh database, with its messages recorded.
struct TableWindow
{
    explicit TableWindow(const std::vector<std::string>& setupSql = {},
                         const std::vector<std::string>& fixtures = {"editor_rows.sql"})
        : db(fixtures), view(db.database(), fee)
    {
        for (const std::string& sql : setupSql)
            ok = ok && db.exec(sql);
        ok = ok && db.ok();
        view.SetMessageService(&messages);
        commands.window = &view;
        view.SetCommands(&commands);
        view.resize(1000, 600);
        view.show();
    }

    bool load(const std::string& table, const std::string& title, int project = 1, bool templates = false)
    {
        CTQ_MainView::TableRequest request;
        request.tableName = table;
        request.title = title;
        request.projectNo = project;
        request.projectCode = EditorProjectCode(project);
        request.showTemplateRows = templates;
        return view.LoadTable(request);
    }

    RecordsetTableModel& model() { return *view.GetModel(); }
    TableGridView& grid() { return *view.GetGrid(); }
    int column(const char* field) { return model().findField(field); }
    // The value a cell holds, and the text it shows (a coded cell shows its entry).
    QString cell(int row, const char* field) { return model().index(row, column(field)).data(Qt::EditRole).toString(); }
    QString shown(int row, const char* field) { return model().index(row, column(field)).data().toString(); }
    QModelIndex index(int row, const char* field) { return model().index(row, column(field)); }
    int pixels(double points) { return int(std::lround(points * grid().logicalDpiX() / 72.0)); }

    // Types text into a cell through its editor and ends with Enter, as the user does.
    void type(int row, const char* field, const QString& text)
    {
        const QModelIndex target = index(row, field);
        grid().setCurrentIndex(target);
        grid().edit(target);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : grid().viewport()->findChildren<QLineEdit*>()) {
            if (e->isVisible())
                editor = e;
        }
        QVERIFY(editor);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits its text and closes after the key event.
        QApplication::processEvents();
    }

    // Moves the caret along its row to the cell of field with the arrow keys, as the user does
    // (the cell is current, not in edit).
    void arrowTo(const char* field)
    {
        const int target = column(field);
        for (int step = 0; step < model().columnCount() && grid().currentIndex().column() != target; ++step)
            QTest::keyClick(&grid(), grid().currentIndex().column() < target ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(grid().currentIndex().column(), target);
    }

    // Where the next key goes: the open cell editor (a drop-down's line edit), else the grid.
    QWidget* keyTarget()
    {
        QWidget* editor = grid().openEditor();
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            return combo->lineEdit();
        return editor ? editor : &grid();
    }

    // Types text key by key into the current cell: the first key opens its editor, as in the grid.
    void typeKeys(const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(keyTarget(), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, keyTarget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // The text of the open cell editor ("" when none is open).
    QString editorText() { return ValueListDelegate::EditorText(grid().openEditor()); }

    EditorTestDatabase db;
    RecordingMessageService messages;
    RecordingTableCommands commands;
    // The standard rows are restored on the program's fee connection, as in the program (a test
    // opens it on this database when it restores).
    FeeSession fee{g_Databases[2]};
    CTQ_MainView view;
    bool ok = true;
};
