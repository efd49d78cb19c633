#pragma once
// CChangePasswordDialog ("修改密码"): old password, new password and its confirmation. OK checks
// the old password against g_strAdminPassword and the two new entries against each other (all
// trimmed, letter case counting) and then puts the new password into g_strAdminPassword; the
// caller stores it.

#include <QDialog>

class IMessageService;
class QLineEdit;

class CChangePasswordDialog : public QDialog
{
    Q_OBJECT

public:
    CChangePasswordDialog(IMessageService& messages, QWidget* parent = nullptr);

    QLineEdit* OldEdit() const { return m_old; }
    QLineEdit* NewEdit() const { return m_new; }
    QLineEdit* ConfirmEdit() const { return m_confirm; }

public slots:
    void accept() override;

private:
    IMessageService& m_messages;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
};
