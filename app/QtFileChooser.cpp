/*
 * Asks the user for one file through a Qt file dialog that is set up from a Request and shown by
 * the runner given at construction. ChooseFile turns the filter text into Qt name filters with
 * ToNameFilters, applies folder, suffix and suggested name, and writes path only when it returns
 * true.
 */
#include "app/QtFileChooser.h"

#include "editor/FileDialogLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QStringList QtFileChooser::ToNameFilters(const std::string& filter)
{
    QStringList filters;
    const QStringList parts = QString::fromStdString(filter).split('|');
    // Pieces are read in pairs, description then patterns, and an unpaired last piece is dropped.
    // "A|*.a||" splits into "A", "*.a", "" and "": the first pair gives "A (*.a)", the second is
    // empty and ends the loop.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QStringList given = parts[i + 1].split(';', Qt::SkipEmptyParts);
        if (description.isEmpty() && given.isEmpty())
            break; // the "||" that ends the list
        QStringList patterns;
        for (const QString& pattern : given)
            // Mend: "*.*" also matches files without an extension, as it did on the old system.
            patterns << (pattern.trimmed() == "*.*" ? QString("*") : pattern.trimmed());
        // Qt reads the patterns from the last brackets: a description that shows them already
        // ("All Files (*.*)") gets them replaced, not repeated.
        const QString shown = " (" + given.join(';').trimmed() + ")";
        // The comparison uses the patterns as given, before "*.*" became "*". So "All Files (*.*)"
        // is cut to "All Files", the exact text the next test looks for.
        if (description.endsWith(shown.trimmed()))
            description = description.left(description.size() - shown.trimmed().size()).trimmed();
        // The entry for every file is Qt's own, in the user's language ("所有文件 (*)").
        if (description == "All Files" && patterns == QStringList{"*"}) {
            filters << QCoreApplication::translate("QFileDialog", "All Files (*)");
            continue;
        }
        filters << description + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

bool QtFileChooser::ChooseFile(const Request& request, std::string& path)
{
    QFileDialog dialog(m_parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const bool save = request.mode == Mode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (!request.title.empty())
        dialog.setWindowTitle(QString::fromStdString(request.title));
    dialog.setDirectory(request.folder.empty() ? QDir::currentPath() : QString::fromStdString(request.folder));
    const QStringList filters = ToNameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    QString extension = QString::fromStdString(request.defaultExtension);
    // Both "*.xls" and ".xls" are reduced to "xls"; an extension made only of stars and dots sets
    // no suffix.
    while (extension.startsWith('*') || extension.startsWith('.'))
        extension.remove(0, 1);
    if (!extension.isEmpty())
        dialog.setDefaultSuffix(extension);
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(request.fileName));
    FileDialogLayout::Fit(dialog);

    if (m_runner(dialog) != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    const QFileInfo info(chosen.front());
    // When opening, a folder or a missing file counts as no choice, like a cancel; a name to save
    // under need not exist yet.
    if (!save && !info.isFile())
        return false;
    path = QDir::cleanPath(info.absoluteFilePath()).toStdString();
    return true;
}
