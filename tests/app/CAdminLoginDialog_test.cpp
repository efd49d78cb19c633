// The administrator lock: the stored password, the login and the change of password.

#include "ShellTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CAdminLoginDialog.h"
#include "app/CChangePasswordDialog.h"
#include "app/CMainFrame.h"
#include "app/CTQ_MainApp.h"
#include "app/CommandIds.h"
#include "db/GlobalConnections.h"
#include "support/RecordingMessageService.h"
#include "support/TempDir.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace ShellTestSupport;

namespace
{
// Captures the password by value because the step runs only when the program opens the dialog,
// after this function has returned.
ScriptedDialogs::Step login(const QString& password)
{
    return ScriptedDialogs::Accept<CAdminLoginDialog>([password](CAdminLoginDialog& d) { d.PasswordEdit()->setText(password); });
}

// The new password and its confirmation are separate arguments so that a test can make them
// differ.
ScriptedDialogs::Step change(const QString& oldPassword, const QString& fresh, const QString& confirm)
{
    return ScriptedDialogs::Accept<CChangePasswordDialog>([=](CChangePasswordDialog& d) {
        d.OldEdit()->setText(oldPassword);
        d.NewEdit()->setText(fresh);
        d.ConfirmEdit()->setText(confirm);
    });
}
}

class CAdminLoginDialogTest : public QObject
{
    Q_OBJECT

private:
    // Qt Test runs every test function on one object, so this folder lasts through them all, while
    // init() starts the program anew for each.
    TempDir m_dir;
    std::filesystem::path m_database;
    std::unique_ptr<RecordingMessageService> m_messages;
    std::unique_ptr<CTQ_MainApp> m_app;
    ScriptedDialogs m_dialogs;

    // Reads the database rather than the program's memory. A NULL comes back as "<null>", which
    // keeps it apart from an empty text and from a missing row (an empty vector).
    std::vector<std::string> storedRow()
    {
        return Rows(m_database, "Select ifnull(BiaoZhunMiaoShu, '<null>') from x_BiaoZhun Where BiaoZhunXuHao=-3");
    }

    // Runs the login dialog and, inside it, the change dialog with the given entries.
    void changeThenCancel(const QString& oldPassword, const QString& fresh, const QString& confirm)
    {
        // Pushed first because the login dialog opens first. Its click opens the change dialog,
        // which takes the second step, and the login is cancelled only afterwards.
        m_dialogs.push([](QDialog& d) {
            dynamic_cast<CAdminLoginDialog&>(d).ChangeButton()->click();
            return ScriptedDialogs::Cancel()(d);
        });
        m_dialogs.push(change(oldPassword, fresh, confirm));
        m_app->OnAdminUnlock();
    }

private slots:
    // Runs before each test function and each data row. The tests count on starting with no stored
    // password, even after one that has stored its own.
    void init() { QVERIFY(StartProgram(m_dir.path(), m_database, m_messages, m_app, m_dialogs)); }
    void cleanup() { StopProgram(m_app); }

    void typingGoesIntoTheFirstEntry()
    {
        // The user opens the dialog and types: the text lands in the password entry, not on the
        // picture button beside it.
        CAdminLoginDialog login(g_Databases[2], *m_messages);
        login.show();
        QApplication::setActiveWindow(&login);
        QVERIFY(QTest::qWaitForWindowActive(&login));
        QVERIFY(QApplication::focusWidget());
        // The keys go to whichever widget holds the focus, not to a named entry, so a wrong
        // initial focus makes the comparison fail.
        QTest::keyClicks(QApplication::focusWidget(), "k7w2qp");
        QCOMPARE(login.PasswordEdit()->text(), QString("k7w2qp"));

        CChangePasswordDialog change(*m_messages);
        change.show();
        QApplication::setActiveWindow(&change);
        QVERIFY(QTest::qWaitForWindowActive(&change));
        QVERIFY(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), "old");
        QCOMPARE(change.OldEdit()->text(), QString("old"));
    }

    void defaultPasswordUnlocksWithoutStoredOne()
    {
        QCOMPARE(storedRow(), std::vector<std::string>{"<null>"});
        // The blanks around the password must not matter: the entry is trimmed before it is
        // compared.
        m_dialogs.push(login("  k7w2qp "));
        m_app->OnCommand(CommandId::AdminUnlock);
        QCOMPARE(g_bStandardUnlocked, 1);
        QVERIFY(m_messages->shown().empty());
        CMainFrame* frame = m_app->GetMainFrame();
        frame->UpdateCommandUI();
        QVERIFY(frame->Action(CommandId::StandardFirst)->isEnabled());
        QVERIFY(frame->Action(CommandId::AdminLock)->isEnabled());
        frame->RunCommand(CommandId::AdminLock);
        QCOMPARE(g_bStandardUnlocked, 0);
        // UpdateCommandUI is not called again here, so running the lock command must itself leave
        // the action disabled.
        QVERIFY(!frame->Action(CommandId::StandardFirst)->isEnabled());
    }

    void wrongCaseIsRefused()
    {
        m_dialogs.push(login("K7W2QP"));
        m_app->OnAdminUnlock();
        QCOMPARE(g_bStandardUnlocked, 0);
        QCOMPARE(m_messages->texts(), std::vector<std::string>{"密码不正确!"});
        QCOMPARE(m_messages->shown()[0].caption, std::string("警告"));
    }

    void changedPasswordIsStoredTrimmedAndKeptAfterCancel()
    {
        // Only the new password has blanks around it, so the two entries agree only if they are
        // trimmed before the comparison.
        changeThenCancel("k7w2qp", " neu9 ", "neu9");
        QCOMPARE(storedRow(), std::vector<std::string>{"neu9"});
        // Changing the password does not unlock anything; that takes a login.
        QCOMPARE(g_bStandardUnlocked, 0);
        // The next login dialog reloads it; the old default no longer unlocks.
        m_dialogs.push(login("k7w2qp"));
        m_app->OnAdminUnlock();
        QCOMPARE(g_bStandardUnlocked, 0);
        m_dialogs.push(login("neu9"));
        m_app->OnAdminUnlock();
        QCOMPARE(g_bStandardUnlocked, 1);
    }

    void wrongOldPasswordOrMismatchChangesNothing_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        // The old password is wrong only in the case of its last letter and the new entries agree,
        // so only the first check can refuse.
        QTest::newRow("wrong old") << "k7w2qP" << "a1" << "a1" << "旧密码不正确!";
        QTest::newRow("mismatch") << "k7w2qp" << "a1" << "a2" << "新密码不一致!";
    }
    void wrongOldPasswordOrMismatchChangesNothing()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, fresh);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        changeThenCancel(oldPassword, fresh, confirm);
        QCOMPARE(m_messages->texts(), std::vector<std::string>{message.toStdString()});
        QCOMPARE(storedRow(), std::vector<std::string>{"<null>"});
        // The password held in memory must stay unchanged too, not just the stored row.
        QCOMPARE(g_strAdminPassword, std::string("k7w2qp"));
    }

    void emptyNewPasswordRestoresTheDefault()
    {
        // Stores a password first, so that the second change has something to remove.
        changeThenCancel("k7w2qp", "neu9", "neu9");
        // An empty text and two blanks are equal once trimmed. The row then goes back to NULL, not
        // to an empty text, and the default password unlocks again.
        changeThenCancel("neu9", "", "  ");
        QCOMPARE(storedRow(), std::vector<std::string>{"<null>"});
        m_dialogs.push(login("k7w2qp"));
        m_app->OnAdminUnlock();
        QCOMPARE(g_bStandardUnlocked, 1);
    }
};

QTEST_MAIN(CAdminLoginDialogTest)
#include "CAdminLoginDialog_test.moc"
