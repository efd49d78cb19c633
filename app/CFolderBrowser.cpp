/*
 * Runs a modal folder dialog and keeps the chosen path. The start folder is normalised and the
 * dialog opens there, or in the root folder if none is left. While the user browses, each
 * selection change passes through the virtual validation, which drives the accept button and the
 * optional status line. The stored path is written only as the last step, so a false result leaves
 * the previous one in place.
 */
#include "app/CFolderBrowser.h"

#include "editor/FileDialogLayout.h"
#include "platform/Utf8Text.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

// Blanks go first so that a slash before them is found: "/data/ " becomes "/data", while "/data//"
// keeps one slash and blanks alone give "".
std::string CFolderBrowser::NormaliseStartFolder(const std::string& path)
{
    std::string folder = path;
    while (!folder.empty() && (folder.back() == ' ' || folder.back() == '\t'))
        folder.pop_back();
    // Mend: the root "/" stays; removing its slash would leave no start folder at all.
    if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

bool CFolderBrowser::ValidateSelection(const std::string&, std::string&)
{
    return true;
}

bool CFolderBrowser::Browse(QWidget* parent)
{
    QFileDialog dialog(parent);
    // The status label and the button lookup below need the layout and child widgets of Qt's own
    // dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setFileMode(QFileDialog::Directory);
    if (!m_strTitle.empty())
        dialog.setWindowTitle(QString::fromStdString(m_strTitle));
    // The desktop of the old chooser is the home folder here.
    const QString root = m_strRootFolder.empty() ? QDir::homePath() : QString::fromStdString(m_strRootFolder);
    if (!m_strRootFolder.empty() && !QDir(root).exists())
        return false;
    const std::string start = NormaliseStartFolder(m_strStartFolder);
    dialog.setDirectory(start.empty() ? root : QString::fromStdString(start));
    if (!m_strInstruction.empty())
        dialog.setLabelText(QFileDialog::LookIn, QString::fromStdString(m_strInstruction));

    QLabel* status = nullptr;
    if (m_bShowStatus && dialog.layout()) {
        status = new QLabel(&dialog);
        status->setObjectName("FolderStatus");
        dialog.layout()->addWidget(status);
    }
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    // Captures locals by reference; the connections end with the dialog, inside this call.
    auto validate = [&](const QString& selected) {
        const QFileInfo info(selected);
        const std::string path = info.isDir() ? QDir::cleanPath(info.absoluteFilePath()).toStdString() : std::string();
        std::string text;
        const bool ok = ValidateSelection(path, text);
        if (status)
            status->setText(QString::fromStdString(text));
        if (buttons)
            if (QPushButton* accept = buttons->button(QDialogButtonBox::Open))
                accept->setEnabled(ok);
    };
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, validate);
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, validate);
    FileDialogLayout::Fit(dialog);

    if (m_runDialog(dialog) != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || !QFileInfo(chosen.front()).isDir())
        return false;
    // Cleaned before it is measured: "/a//b/" counts as the 4 characters of "/a/b". A path of 259
    // characters passes, 260 fails.
    std::string path = QDir::cleanPath(chosen.front()).toStdString();
    // 260 characters, not bytes: a Chinese folder's UTF-8 text is three times as long.
    if (Utf8Text::countChars(path) >= 260)
        return false;
    m_strFolderPath = path;
    return true;
}
