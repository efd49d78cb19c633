#include "app/QtDesktopOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool QtDesktopOpener::OpenFile(const std::string& path)
{
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}
