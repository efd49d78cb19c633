/*
 * Extends Qt's open dialog with one check box and loads the box's state and the starting folder
 * from the profile while constructing. Nothing is written back until OnFileNameOK runs, and until
 * then m_bColumnNames keeps its initial true whatever the box shows.
 */
#include "editor/CImportDialog.h"

#include "editor/FileDialogLayout.h"
#include "platform/AppProfile.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>

namespace
{
const char* const kSection = "Grid\\Import Options";
const char* const kFolderPurpose = "Import";
} // namespace

CImportDialog::CImportDialog(QWidget* parent) : QFileDialog(parent)
{
    // Qt's own dialog is a widget with a layout that can take the check box; a native dialog
    // offers none.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setWindowTitle(QStringLiteral("导入外部数据"));
    setNameFilters({QStringLiteral("普通数据文件(*.txt)"), QStringLiteral("逗号分割数据文件(*.csv)"),
                    QStringLiteral("所有类型文件(*.*)")});
    setDefaultSuffix(QStringLiteral("txt"));

    m_columnNames = new QCheckBox(QStringLiteral("第一行包含字段信息"), this);
    // rowCount() is one past the last used row, so the box gets a new row below the existing
    // controls.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_columnNames, grid->rowCount(), 1);
    OnInitDialog();
    FileDialogLayout::Fit(*this);
}

void CImportDialog::OnInitDialog()
{
    m_columnNames->setChecked(AppProfile::GetProfileInt(kSection, "ColumnNames", 1) != 0);
    // The folder of the last import, which is where the next file usually lies.
    setDirectory(QString::fromStdString(AppProfile::GetLastFolder(kFolderPurpose, QDir::currentPath().toStdString())));
}

void CImportDialog::OnFileNameOK()
{
    m_bColumnNames = m_columnNames->isChecked();
    Status written = AppProfile::WriteProfileInt(kSection, "ColumnNames", m_bColumnNames ? 1 : 0);
    // The folder is written only if the first write succeeded, so the message kept below belongs
    // to the first failure.
    if (written)
        written = AppProfile::WriteLastFolder(kFolderPurpose, QFileInfo(GetPath()).absolutePath().toStdString());
    m_strProfileError = written ? std::string() : written.message();
}

QString CImportDialog::GetPath() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}
