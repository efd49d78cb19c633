/*
 * Runs a modal open or save dialog centred on the primary screen and hands back the chosen path.
 * SaveDocument builds on PromptDocumentFileName, which goes through DoModal to RunModal, so an
 * override of RunModal serves all three. The text kept in m_strFilter decides whether the prompt
 * falls back to the default filter.
 */
#include "editor/spare/CKSFileDialog.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace
{
const char* const kDefaultFilter = "My File Format (*.mff)|*.mff|My File Format Files (*.mff)";
} // namespace

CKSFileDialog::CKSFileDialog(bool open, const QString& defaultExtension, const QString& fileName,
                             const QString& filter, QWidget* parent)
    : QFileDialog(parent)
{
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!defaultExtension.isEmpty())
        setDefaultSuffix(defaultExtension);
    if (!fileName.isEmpty())
        selectFile(fileName);
    SetFilterText(filter);
}

void CKSFileDialog::SetFilterText(const QString& filter)
{
    // An empty filter is stored too, but the name filters already set on the dialog stay in place.
    m_strFilter = filter;
    if (!filter.isEmpty())
        setNameFilters(ConvertFilter(filter));
}

QStringList CKSFileDialog::ConvertFilter(const QString& filter)
{
    // Pairs of description and pattern; the description names the pattern itself.
    const QStringList pieces = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Descriptions sit at the even positions: kDefaultFilter splits into three pieces, and pieces
    // 0 and 2 become two filters. A trailing "|" leaves an empty last piece, which is skipped.
    for (int i = 0; i < pieces.size(); i += 2) {
        if (!pieces[i].isEmpty())
            filters << pieces[i];
    }
    return filters;
}

QString CKSFileDialog::ProposedFileName(const QString& title)
{
    const QString stops = QStringLiteral(" #%;/\\");
    for (int i = 0; i < title.size(); ++i) {
        if (stops.contains(title[i]))
            return title.left(i);
    }
    return title;
}

QPoint CKSFileDialog::CentredPosition(const QSize& screenSize, const QSize& size)
{
    // A 640 by 480 dialog on a 1920 by 1080 screen gives (640, 300).
    return QPoint((screenSize.width() - size.width()) / 2, (screenSize.height() - size.height()) / 2);
}

int CKSFileDialog::DoModal()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The primary screen need not start at (0, 0), so its corner is added to the offset.
        move(area.topLeft() + CentredPosition(area.size(), sizeHint()));
    }
    return RunModal();
}

int CKSFileDialog::RunModal()
{
    return exec();
}

bool CKSFileDialog::PromptDocumentFileName(QString& path)
{
    // The default goes to the dialog only; m_strFilter, and so GetFilterText, stays empty.
    if (m_strFilter.isEmpty())
        setNameFilters(ConvertFilter(QString::fromUtf8(kDefaultFilter)));
    if (DoModal() != QDialog::Accepted || selectedFiles().isEmpty())
        return false;
    path = selectedFiles().front();
    return true;
}

bool CKSFileDialog::SaveDocument(const QString& title, const std::function<bool(const QString&)>& save)
{
    selectFile(ProposedFileName(title));
    QString path;
    if (!PromptDocumentFileName(path))
        return false;
    if (save(path))
        return true;
    QFile::remove(path);
    return false;
}
