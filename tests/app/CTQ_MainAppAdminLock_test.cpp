// The lock of the standard library binds its open windows: from 标准基价表加密 on an open standard
// window stays open but changes no row, whichever way the user tries; 标准基价表解密 makes it
// editable again. What is being typed in it when the lock comes is written first, and a value it
// refuses keeps the library unlocked.

#include "RunningProgram.h"

#include "app/CAdminLoginDialog.h"
#include "app/CChildFrame.h"
#include "app/CommandIds.h"
#include "editor/CImageButton.h"
#include "editor/CTQ_MainView.h"
#include "editor/RecordsetTableModel.h"
#include "editor/TableGridView.h"
#include "editor/ValueListDelegate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace
{
const char* const kStandardRows =
    "SELECT ShunXuHao || ':' || ShouFeiJiJia FROM u_ZuanKongJJ WHERE GongChengXuHao = -1 ORDER BY ShunXuHao";
const char* const kLockedText = "标准基价库已加密，不能修改本表的数据。\n\n需要修改时，请先用“标准基价表解密”解密。";

// Types text into the grid's current cell key by key, as the user does.
void typeKeys(TableGridView* grid, const char* text)
{
    for (const char* c = text; *c; ++c) {
        QWidget* editor = grid->openEditor();
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            editor = combo->lineEdit();
        QTest::keyClick(editor ? editor : grid, *c);
    }
}
} // namespace

class CTQ_MainAppAdminLockTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RunningProgram> m_program;
    CTQ_MainView* m_view = nullptr;

    void unlock()
    {
        m_program->dialogs.push(ScriptedDialogs::Accept<CAdminLoginDialog>(
            [](CAdminLoginDialog& d) { d.PasswordEdit()->setText("k7w2qp"); }));
        m_program->frame()->RunCommand(CommandId::AdminUnlock);
        QCOMPARE(g_bStandardUnlocked, 1);
    }

    // The price cell of the standard window's first row, reached with the arrow keys.
    void goToPrice()
    {
        TableGridView* grid = m_view->GetGrid();
        const int price = m_view->GetModel()->findField("ShouFeiJiJia");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        while (grid->currentIndex().column() < price)
            QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex().column(), price);
    }

private slots:
    void init()
    {
        // A run that a failed init left behind ends first (it holds the instance lock).
        m_program.reset();
        m_program = std::make_unique<RunningProgram>();
        QVERIFY(m_program->openStatisticsProject());
        m_program->frame()->show();
        unlock();
        m_program->frame()->RunCommand(CommandId::StandardFirst + 17); // 标准钻孔基价表
        m_view = m_program->frame()->ActiveChildFrame()->View();
        QVERIFY(m_view->GetTableRequest().showTemplateRows);
        QVERIFY(!m_view->IsReadOnly());
    }
    void cleanup()
    {
        m_program.reset();
        g_bStandardUnlocked = 0;
    }

    // Regression: after the lock an open standard window stayed editable and its writes went into
    // the standard rows.
    void aWriteAfterTheLockIsRefused_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("told");
        QTest::newRow("digits and Enter in a cell") << "type" << false;
        QTest::newRow("Del on the selected rows") << "delete" << true;
        QTest::newRow("Ctrl+B (批量处理)") << "batch" << true;
        QTest::newRow("Ctrl+I (导入)") << "import" << true;
    }
    void aWriteAfterTheLockIsRefused()
    {
        QFETCH(QString, way);
        QFETCH(bool, told);
        const std::vector<std::string> before = m_program->rows(kStandardRows);
        QVERIFY(!before.empty());
        m_program->frame()->RunCommand(CommandId::AdminLock);
        QCOMPARE(g_bStandardUnlocked, 0);
        // The window stays open, its writing buttons disabled.
        QCOMPARE(m_program->frame()->ActiveChildFrame()->View(), m_view);
        QVERIFY(m_view->IsReadOnly());
        QVERIFY(!m_view->GetButton(CTQ_MainView::IDC_BUTTON_BATCH)->isEnabled());
        QVERIFY(!m_view->GetButton(CTQ_MainView::IDC_BUTTON_IMPORT)->isEnabled());
        QVERIFY(!m_view->GetButton(CTQ_MainView::IDC_BUTTON_DEFAULT)->isEnabled());
        QVERIFY(m_view->GetButton(CTQ_MainView::IDC_BUTTON_EXPORT)->isEnabled());

        goToPrice();
        TableGridView* grid = m_view->GetGrid();
        const QString shown = grid->currentIndex().data(Qt::EditRole).toString();
        m_program->messages->script({IMessageService::Answer::Ok});
        if (way == "type") {
            typeKeys(grid, "999");
            QTest::keyClick(grid->openEditor() ? grid->openEditor() : static_cast<QWidget*>(grid), Qt::Key_Return);
            QTest::keyClick(grid, Qt::Key_Down);
        } else {
            QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
            const auto key = way == "delete" ? QKeyCombination(Qt::Key_Delete)
                                             : QKeyCombination(Qt::ControlModifier,
                                                               way == "batch" ? Qt::Key_B : Qt::Key_I);
            QTest::keyClick(grid, key.key(), key.keyboardModifiers());
        }
        QVERIFY(!grid->openEditor());
        QCOMPARE(m_program->rows(kStandardRows), before);
        QCOMPARE(m_view->GetModel()->index(0, m_view->GetModel()->findField("ShouFeiJiJia")).data(Qt::EditRole).toString(),
                 shown);
        QVERIFY(m_program->dialogs.shown.size() == 1); // the login only
        QCOMPARE(m_program->messages->texts(), told ? std::vector<std::string>{kLockedText} : std::vector<std::string>{});
    }

    // Unlocked again, the same window takes the typed price.
    void unlockingMakesTheWindowEditableAgain()
    {
        m_program->frame()->RunCommand(CommandId::AdminLock);
        QVERIFY(m_view->IsReadOnly());
        unlock();
        QVERIFY(!m_view->IsReadOnly());
        QVERIFY(m_view->GetButton(CTQ_MainView::IDC_BUTTON_BATCH)->isEnabled());
        goToPrice();
        typeKeys(m_view->GetGrid(), "999");
        QTest::keyClick(m_view->GetGrid()->openEditor(), Qt::Key_Return);
        QTest::keyClick(m_view->GetGrid(), Qt::Key_Down);
        QCOMPARE(m_program->rows(kStandardRows).front(), std::string("1:999.0"));
        QVERIFY(m_program->messages->texts().empty());
    }

    // The lock first writes what is being typed in a standard window; a value the column refuses
    // keeps the library unlocked and the cell in edit with its text.
    void theLockWritesWhatIsBeingTypedFirst()
    {
        goToPrice();
        TableGridView* grid = m_view->GetGrid();
        typeKeys(grid, "abc");
        m_program->frame()->RunCommand(CommandId::AdminLock);
        QCOMPARE(g_bStandardUnlocked, 1);
        QVERIFY(!m_view->IsReadOnly());
        QCOMPARE(m_program->messages->texts().size(), size_t(1));
        QVERIFY(grid->openEditor());
        QCOMPARE(ValueListDelegate::EditorText(grid->openEditor()), QStringLiteral("abc"));

        ValueListDelegate::SetEditorText(grid->openEditor(), QStringLiteral("777"));
        m_program->frame()->RunCommand(CommandId::AdminLock);
        QCOMPARE(g_bStandardUnlocked, 0);
        QVERIFY(m_view->IsReadOnly());
        QCOMPARE(m_program->rows(kStandardRows).front(), std::string("1:777.0"));
    }
};

QTEST_MAIN(CTQ_MainAppAdminLockTest)
#include "CTQ_MainAppAdminLock_test.moc"
