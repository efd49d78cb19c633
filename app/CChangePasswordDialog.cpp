/*
 * Collects the old password and two copies of a new one, and replaces the password held in memory
 * when they pass. OK goes to this class's accept, which checks the old entry first and the new
 * pair second, and stops at the first failure with one message. It has no access to the database:
 * the new value leaves through g_strAdminPassword, and the Accepted result tells the caller to
 * store it.
 */
#include "app/CChangePasswordDialog.h"

#include "db/AdminPasswordStore.h"
#include "app/AppGlobals.h"
#include "editor/CImageButton.h"
#include "platform/IMessageService.h"
#include "res/AppIcons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CChangePasswordDialog::CChangePasswordDialog(IMessageService& messages, QWidget* parent)
    : QDialog(parent), m_messages(messages)
{
    setWindowTitle("修改密码");
    setWindowIcon(QApplication::windowIcon());
    auto* layout = new QHBoxLayout(this);
    // The picture beside the entries is a button that does nothing when pressed.
    auto* image = new CImageButton(this);
    image->setObjectName("ImageButton1046");
    image->SetIcon(AppIcons::Get("174").pixmap(32, 32));
    image->SetFlat(true);
    // It takes no focus, so what the user types at once goes into the first entry.
    image->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(image, 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    m_old = new QLineEdit(this);
    m_new = new QLineEdit(this);
    m_confirm = new QLineEdit(this);
    for (QLineEdit* edit : {m_old, m_new, m_confirm})
        edit->setEchoMode(QLineEdit::Password);
    form->addRow("旧密码：", m_old);
    form->addRow("新密码：", m_new);
    form->addRow("再确定：", m_confirm);
    right->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("确定(&O)");
    buttons->button(QDialogButtonBox::Cancel)->setText("取消(&C)");
    // Goes to the override, so that OK closes the dialog only after both checks have passed.
    connect(buttons, &QDialogButtonBox::accepted, this, &CChangePasswordDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    right->addWidget(buttons);
    layout->addLayout(right);
}

void CChangePasswordDialog::accept()
{
    using Msg = IMessageService;
    if (!AdminPasswordStore::Matches(m_old->text().toStdString(), g_strAdminPassword)) {
        m_messages.messageBox("旧密码不正确!", "警告", Msg::Buttons::Ok, Msg::Icon::Error);
        return;
    }
    // Both new entries are trimmed before they are compared, so an outer space typed in one of
    // them does not matter: "ab1 " equals "ab1", while "Ab1" does not. The trimmed form is also
    // what is kept.
    const std::string fresh = AdminPasswordStore::Trim(m_new->text().toStdString());
    if (fresh != AdminPasswordStore::Trim(m_confirm->text().toStdString())) {
        m_messages.messageBox("新密码不一致!", "警告", Msg::Buttons::Ok, Msg::Icon::Error);
        return;
    }
    // Set before the dialog closes, because the caller saves this global as soon as it sees
    // Accepted. Each earlier return leaves the old password in force.
    g_strAdminPassword = fresh;
    QDialog::accept();
}
