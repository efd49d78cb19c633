#pragma once
// CAdminLoginDialog ("管理员进入"): unlocks the standard library for the rest of the run when the
// administrator password is entered (g_bStandardUnlocked = 1). Its "修改 (&M)" button changes the
// stored password through CChangePasswordDialog; that neither unlocks nor locks.
//
// The password in force is reloaded from the fee database each time the dialog is built.

#include "app/DialogRunner.h"

#include <string>

class CADODataBase;
class IMessageService;
class QLineEdit;
class QPushButton;

class CAdminLoginDialog : public QDialog
{
    Q_OBJECT

public:
    CAdminLoginDialog(CADODataBase& database, IMessageService& messages, QWidget* parent = nullptr);

    // The stored password of row n of x_BiaoZhun, or the built-in default.
    std::string LoadAdminPassword(int n);
    // Stores g_strAdminPassword as row n. A failure is reported once, in Chinese.
    bool SaveAdminPassword(int n);

    // How the change dialog is run (exec unless a test sets another).
    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    QLineEdit* PasswordEdit() const { return m_password; }
    QPushButton* ChangeButton() const { return m_change; }

public slots:
    void accept() override;
    void OnChangePassword();

private:
    CADODataBase& m_database;
    IMessageService& m_messages;
    DialogRunner m_runDialog = RunDialogModal;
    QLineEdit* m_password = nullptr;
    QPushButton* m_change = nullptr;
};
