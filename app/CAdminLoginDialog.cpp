/*
 * Asks for the administrator password and sets the unlock flag when the entry matches. The
 * constructor loads the password in force into g_strAdminPassword, and accept compares the entry
 * with that global, not with the database. The change button runs a second dialog that replaces
 * the global, after which this one writes it to the database. The global is thus the hand-over
 * point between the two dialogs, and loading must come before either is used.
 */
#include "app/CAdminLoginDialog.h"

#include "db/AdminPasswordStore.h"
#include "app/AppGlobals.h"
#include "app/CChangePasswordDialog.h"
#include "editor/CImageButton.h"
#include "platform/IMessageService.h"
#include "res/AppIcons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CAdminLoginDialog::CAdminLoginDialog(CADODataBase& database, IMessageService& messages, QWidget* parent)
    : QDialog(parent), m_database(database), m_messages(messages)
{
    setWindowTitle("管理员进入");
    setWindowIcon(QApplication::windowIcon());
    auto* layout = new QHBoxLayout(this);
    // The picture beside the entries is a button that does nothing when pressed.
    auto* image = new CImageButton(this);
    image->setObjectName("ImageButton1046");
    image->SetIcon(AppIcons::Get("177").pixmap(32, 32));
    image->SetFlat(true);
    // It takes no focus, so what the user types at once goes into the first entry.
    image->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(image, 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("请输入密码：", this));
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    right->addWidget(m_password);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("确定 (&O)", QDialogButtonBox::AcceptRole);
    buttons->addButton("取消(&C)", QDialogButtonBox::RejectRole);
    // The action role neither accepts nor rejects, so this dialog stays open while the password is
    // changed and the user can then log in with the new one.
    m_change = buttons->addButton("修改 (&M)", QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAdminLoginDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_change, &QPushButton::clicked, this, &CAdminLoginDialog::OnChangePassword);
    right->addWidget(buttons);
    layout->addLayout(right);

    // Each new dialog overwrites the global, so a value held only in memory gives way to what Load
    // returns.
    g_strAdminPassword = LoadAdminPassword(AdminPasswordStore::kPasswordRow);
}

std::string CAdminLoginDialog::LoadAdminPassword(int n)
{
    return AdminPasswordStore::Load(m_database, n, g_szDefaultAdminPassword);
}

bool CAdminLoginDialog::SaveAdminPassword(int n)
{
    // What is saved is the global, not the text in m_password, so the caller must have set it
    // first.
    const Status saved = AdminPasswordStore::Save(m_database, n, g_strAdminPassword);
    if (!saved) {
        // Mend: a failed save is reported; it used to be silent while the new password held in memory only.
        m_messages.messageBox("密码保存失败!", "警告", IMessageService::Buttons::Ok, IMessageService::Icon::Error);
        return false;
    }
    return true;
}

void CAdminLoginDialog::accept()
{
    // A mismatch returns before QDialog::accept, so the dialog stays open for another try and the
    // flag keeps its value.
    if (!AdminPasswordStore::Matches(m_password->text().toStdString(), g_strAdminPassword)) {
        m_messages.messageBox("密码不正确!", "警告", IMessageService::Buttons::Ok, IMessageService::Icon::Error);
        return;
    }
    g_bStandardUnlocked = 1;
    QDialog::accept();
}

void CAdminLoginDialog::OnChangePassword()
{
    CChangePasswordDialog dialog(m_messages, this);
    // On Accepted the new password is already in g_strAdminPassword; on cancel nothing is written.
    // The result of the save is not needed here, because SaveAdminPassword has reported a failure
    // itself.
    if (m_runDialog(dialog) == QDialog::Accepted)
        SaveAdminPassword(AdminPasswordStore::kPasswordRow);
}
