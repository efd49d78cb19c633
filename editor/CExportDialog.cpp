/*
 * Extends Qt's own save dialog with a separator list and a caption check box, and carries both
 * choices and the folder from one export to the next through the profile. The constructor builds
 * the panel and then loads the remembered choices into it. After the dialog is confirmed,
 * OnFileNameOK copies the controls into members, which the getters return, and writes them back to
 * the profile; before that call the getters give defaults.
 */
#include "editor/CExportDialog.h"

#include "editor/FileDialogLayout.h"
#include "platform/AppProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace
{
const char* const kSection = "Grid\\Export Options";
const char* const kFolderPurpose = "Export";
const char* const kFormats[] = {"逗号分隔符", "TAB分割符", "管道分隔符", "分号分隔符", "<无>"};
} // namespace

CExportDialog::CExportDialog(const QString& title, QWidget* parent) : QFileDialog(parent)
{
    // The panel is added to Qt's own dialog; a native one has no room for it.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(title);
    setNameFilters({QStringLiteral("普通数据文件(*.txt)"), QStringLiteral("逗号分割数据文件(*.csv)"),
                    QStringLiteral("所有类型文件(*.*)")});
    setDefaultSuffix(QStringLiteral("txt"));
    // The folder of the last export comes first: changing the folder afterwards clears the name.
    setDirectory(QString::fromStdString(AppProfile::GetLastFolder(kFolderPurpose, QDir::currentPath().toStdString())));
    // Mend: the name proposed was the English "Untitled" in a dialog that speaks Chinese.
    selectFile(QStringLiteral("未命名"));

    m_format = new QComboBox(this);
    m_columnNames = new QCheckBox(QStringLiteral("第一行包含字段信息"), this);
    // The panel goes below the rows the dialog already has; rowCount is read once because it grows
    // with each widget added.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(QStringLiteral("分隔符:"), this), row, 0);
        grid->addWidget(m_format, row, 1);
        grid->addWidget(m_columnNames, row + 1, 1);
    }
    // Needs both controls to exist, as it fills them without a null check.
    OnInitDialog();
    FileDialogLayout::Fit(*this);
}

void CExportDialog::OnInitDialog()
{
    // Emptied first so that a repeated call does not double the entries.
    m_format->clear();
    for (const char* format : kFormats)
        m_format->addItem(QString::fromUtf8(format));
    QString remembered =
        QString::fromStdString(AppProfile::GetProfileString(kSection, "Format", {})).trimmed();
    if (remembered.isEmpty())
        remembered = QString::fromUtf8(kFormats[0]);
    // findText gives -1 for a remembered text that is not in the list; the first format is then
    // selected.
    const int index = m_format->findText(remembered);
    m_format->setCurrentIndex(index >= 0 ? index : 0);
    m_columnNames->setChecked(AppProfile::GetProfileInt(kSection, "ColumnNames", 1) != 0);
}

// Matches on a characteristic word, not the whole text: "TAB分割符" gives a tab. An unknown text
// gives the comma, in line with the default format.
std::string CExportDialog::SeparatorOfFormat(const QString& format)
{
    if (format.contains(QStringLiteral("逗号")))
        return ",";
    if (format.contains(QStringLiteral("TAB")))
        return "\t";
    if (format.contains(QStringLiteral("管道")))
        return "|";
    if (format.contains(QStringLiteral("<无>")))
        return "";
    if (format.contains(QStringLiteral("分号")))
        return ";";
    return ",";
}

void CExportDialog::OnFileNameOK()
{
    m_strFormat = m_format->currentText();
    m_strSeparator = SeparatorOfFormat(m_strFormat);
    m_bColumnNames = m_columnNames->isChecked();
    // Each write runs only if the one before succeeded, so the message kept belongs to the first
    // failure. The members are set already and hold either way.
    Status written = AppProfile::WriteProfileString(kSection, "Format", m_strFormat.toStdString());
    if (written)
        written = AppProfile::WriteProfileInt(kSection, "ColumnNames", m_bColumnNames ? 1 : 0);
    if (written)
        written = AppProfile::WriteLastFolder(kFolderPurpose, QFileInfo(GetPath()).absolutePath().toStdString());
    m_strProfileError = written ? std::string() : written.message();
}

QString CExportDialog::GetPath() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}
