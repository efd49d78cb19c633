// Alt+letter in the main window: the letter of a table window's button is also the main menu's
// "基本数据(&B)". With the focus in a table window the window's button is pressed (as in a form,
// whose own controls come first); elsewhere, or when the button is disabled, the menu opens.

#include "ShellTestSupport.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CProjectInitDialog.h"
#include "app/CTQ_MainApp.h"
#include "app/CommandIds.h"
#include "editor/CBatchEditDialog.h"
#include "editor/CImageButton.h"
#include "editor/CTQ_MainView.h"
#include "editor/CValueListBox.h"
#include "editor/TableGridView.h"
#include "support/RecordingMessageService.h"
#include "support/TempDir.h"

#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QtTest>

#include <sqlite3.h>

using namespace ShellTestSupport;

namespace
{
// The batch dialogs that came up, by the table they were asked for; each is cancelled.
struct BatchDialogs
{
    std::vector<std::string> tables;
    std::vector<std::string> others;
    int operator()(QDialog& dialog)
    {
        if (auto* batch = dynamic_cast<CBatchEditDialog*>(&dialog))
            tables.push_back(batch->GetTableName());
        else
            others.push_back(dialog.windowTitle().toStdString());
        return QDialog::Rejected;
    }
};

// The main menu's popup that is open (null when none).
QMenu* openMenu(CMainFrame* frame)
{
    QAction* active = frame->menuBar()->activeAction();
    return active && active->menu() && active->menu()->isVisible() ? active->menu() : nullptr;
}

void closeMenus(CMainFrame* frame)
{
    if (QMenu* menu = openMenu(frame))
        menu->close();
    frame->menuBar()->setActiveAction(nullptr);
    QTRY_VERIFY(!openMenu(frame));
}

// Alt+key as the user types it: to the widget holding the focus.
void pressAlt(Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, Qt::AltModifier);
}
} // namespace

class TableWindowMnemonicTest : public QObject
{
    Q_OBJECT

private:
    TempDir m_dir;
    std::filesystem::path m_database;
    std::unique_ptr<RecordingMessageService> m_messages;
    std::unique_ptr<CTQ_MainApp> m_app;
    ScriptedDialogs m_startDialogs;
    BatchDialogs m_dialogs;
    CMainFrame* m_frame = nullptr;

    void execute(const char* sql)
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(m_database.string().c_str(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // A table window opened through its command, the focus on a cell reached with the arrows and
    // both rows selected with Shift+Down (or none selected).
    CTQ_MainView* openTable(int command, bool selectRows = true)
    {
        m_frame->RunCommand(command);
        CChildFrame* child = m_frame->ActiveChildFrame();
        if (!child)
            return nullptr;
        TableGridView* grid = child->View()->GetGrid();
        grid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Down, selectRows ? Qt::ShiftModifier : Qt::NoModifier);
        return child->View();
    }

private slots:
    void init()
    {
        QVERIFY(StartProgram(m_dir.path(), m_database, m_messages, m_app, m_startDialogs));
        execute("INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC) VALUES (4, 0, 'P4', '四号');"
                "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) VALUES "
                "(0, 4, 1, 'ZK1'), (0, 4, 2, 'ZK2');"
                "INSERT INTO g_TanJing (BiaoZhunXuHao, GongChengXuHao, TanJingXuHao, TanJingBianHao) VALUES "
                "(0, 4, 1, 'TJ1'), (0, 4, 2, 'TJ2');");
        m_dialogs = {};
        m_app->SetDialogRunner([this](QDialog& dialog) { return m_dialogs(dialog); });
        // Project 4 open, as the project dialog's choice opens it.
        CProjectInitDialog::ProjectChoice project = m_app->CurrentProject();
        project.number = 4;
        project.code = "P4";
        m_app->SetCurrentProject(project);
        m_frame = m_app->GetMainFrame();
        m_frame->show();
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame));
    }
    void cleanup()
    {
        StopProgram(m_app);
        m_frame = nullptr;
    }

    // Wherever the focus is in the window, Alt+B is its 批量处理, and only that: again and again
    // (Qt hands an ambiguous key to its owners in turn), never the menu.
    void altBPressesTheBatchButtonOfTheTableWindow_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("cell reached with the arrows") << "cell";
        QTest::newRow("no row selected") << "unselected";
        QTest::newRow("cell in edit") << "editor";
        QTest::newRow("a button") << "button";
        QTest::newRow("value list pane") << "list";
    }
    void altBPressesTheBatchButtonOfTheTableWindow()
    {
        QFETCH(QString, focus);
        CTQ_MainView* view = openTable(CommandId::DataFirst + 1, focus != "unselected"); // 钻孔表
        QVERIFY(view);
        TableGridView* grid = view->GetGrid();
        QCOMPARE(grid->selectionModel()->selectedRows().size(), focus == "unselected" ? 0 : 2);
        if (focus == "editor") {
            QTest::keyClick(grid, Qt::Key_F2);
            QVERIFY(grid->openEditor());
            QTRY_COMPARE(QApplication::focusWidget(), grid->openEditor());
        } else if (focus == "button") {
            view->GetButton(CTQ_MainView::IDC_BUTTON_EXPORT)->setFocus(Qt::TabFocusReason);
        } else if (focus == "list") {
            view->GetValueList()->setFocus(Qt::TabFocusReason);
        }
        QVERIFY(view->isAncestorOf(QApplication::focusWidget()));

        if (focus == "unselected") {
            // The button's answer to a press without rows to work on.
            for (int press = 1; press <= 3; ++press) {
                pressAlt(Qt::Key_B);
                QTRY_COMPARE(m_messages->texts().size(), size_t(press));
                QCOMPARE(m_messages->texts().back(), std::string("请先选择数据范围.\n"));
                QVERIFY(!openMenu(m_frame));
            }
            QVERIFY(m_dialogs.tables.empty());
            return;
        }
        for (int press = 1; press <= 3; ++press) {
            pressAlt(Qt::Key_B);
            QTRY_COMPARE(m_dialogs.tables.size(), size_t(press));
            QCOMPARE(m_dialogs.tables.back(), std::string("g_ZuanKong"));
            QVERIFY(!openMenu(m_frame));
            QVERIFY(m_messages->texts().empty());
        }
        QVERIFY(m_dialogs.others.empty());
    }

    // Each window has its own six buttons: only the active window's is pressed.
    void altBInTwoWindowsPressesTheActiveOnesButton()
    {
        CTQ_MainView* holes = openTable(CommandId::DataFirst + 1); // 钻孔表
        CTQ_MainView* pits = openTable(CommandId::DataFirst + 2);  // 探井表
        QVERIFY(holes && pits && holes != pits);
        QCOMPARE(m_frame->MdiArea()->subWindowList().size(), qsizetype(2));
        for (int press = 1; press <= 2; ++press) {
            pressAlt(Qt::Key_B);
            QTRY_COMPARE(m_dialogs.tables.size(), size_t(press));
            QCOMPARE(m_dialogs.tables.back(), std::string("g_TanJing"));
        }
        m_frame->RunCommand(CommandId::DataFirst + 1); // back to 钻孔表
        QCOMPARE(m_frame->ActiveChildFrame()->View(), holes);
        holes->GetGrid()->setFocus(Qt::MouseFocusReason);
        // The re-query of the activated window leaves no row selected.
        QTest::keyClick(holes->GetGrid(), Qt::Key_Down, Qt::ShiftModifier);
        for (int press = 3; press <= 4; ++press) {
            pressAlt(Qt::Key_B);
            QTRY_COMPARE(m_dialogs.tables.size(), size_t(press));
            QCOMPARE(m_dialogs.tables.back(), std::string("g_ZuanKong"));
        }
        QVERIFY(!openMenu(m_frame));
    }

    // No table window, the focus outside the table windows, or the button disabled: the menu.
    void altBOpensTheDataMenuOutsideATableWindow_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("no table window") << "none";
        QTest::newRow("focus in the workspace pane") << "workspace";
        QTest::newRow("batch button disabled") << "disabled";
    }
    void altBOpensTheDataMenuOutsideATableWindow()
    {
        QFETCH(QString, state);
        if (state != "none") {
            CTQ_MainView* view = openTable(CommandId::DataFirst + 1);
            QVERIFY(view);
            if (state == "workspace") {
                m_frame->ShowWorkspaceBar(true);
                auto* tabs = m_frame->findChild<QTabWidget*>();
                QVERIFY(tabs);
                tabs->currentWidget()->setFocus(Qt::MouseFocusReason);
                QVERIFY(!view->isAncestorOf(QApplication::focusWidget()));
            } else {
                view->GetButton(CTQ_MainView::IDC_BUTTON_BATCH)->setEnabled(false);
            }
        } else {
            m_frame->setFocus(Qt::MouseFocusReason);
        }
        for (int press = 1; press <= 2; ++press) {
            pressAlt(Qt::Key_B);
            QTRY_VERIFY(openMenu(m_frame));
            QCOMPARE(m_frame->menuBar()->activeAction()->text(), QString("基本数据(&B)"));
            closeMenus(m_frame);
        }
        QVERIFY(m_dialogs.tables.empty());
    }

    // The other buttons' letters clash with nothing: Alt+O is 导出; Ctrl+B is still the batch key.
    void otherLettersAndTheBatchKeyStillWork()
    {
        CTQ_MainView* view = openTable(CommandId::DataFirst + 1);
        QVERIFY(view);
        pressAlt(Qt::Key_O);
        QTRY_COMPARE(m_dialogs.others.size(), size_t(1));
        QVERIFY(m_dialogs.tables.empty());
        view->GetGrid()->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(view->GetGrid(), Qt::Key_B, Qt::ControlModifier);
        QTRY_COMPARE(m_dialogs.tables.size(), size_t(1));
        QCOMPARE(m_dialogs.tables.back(), std::string("g_ZuanKong"));
        QVERIFY(!openMenu(m_frame));
    }
};

QTEST_MAIN(TableWindowMnemonicTest)
#include "TableWindowMnemonic_test.moc"
