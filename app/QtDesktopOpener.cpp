#include "app/QtDesktopOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace
{
// The entries of one section of a desktop-entry style file (mimeapps.list, mimeinfo.cache, a
// .desktop file): key -> the ";"-separated values. Missing file or section: empty.
QMultiHash<QString, QString> sectionOf(const QString& file, const QString& section)
{
    QMultiHash<QString, QString> entries;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    QTextStream text(&in);
    bool inSection = false;
    while (!text.atEnd()) {
        const QString line = text.readLine().trimmed();
        if (line.startsWith('[')) {
            inSection = line == '[' + section + ']';
            continue;
        }
        const qsizetype at = line.indexOf('=');
        if (!inSection || at <= 0 || line.startsWith('#'))
            continue;
        for (const QString& value : line.mid(at + 1).split(';', Qt::SkipEmptyParts))
            entries.insert(line.left(at).trimmed(), value.trimmed());
    }
    return entries;
}

// The desktop's program for files of a type: an application that a mimeapps.list names as
// default or added (and does not remove), that mimeinfo.cache lists, or whose desktop file says
// it takes the type; its desktop file must exist.
bool hasApplicationFor(const QStringList& types)
{
    const QStringList applicationDirs = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    QStringList lists;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists << dir + "/mimeapps.list";
    for (const QString& dir : applicationDirs)
        lists << dir + "/mimeapps.list";
    auto installed = [&](const QString& id) {
        for (const QString& dir : applicationDirs)
            if (QFileInfo(dir + '/' + id).isFile())
                return true;
        return false;
    };
    QSet<QString> removed;
    for (const QString& list : lists) {
        const auto entries = sectionOf(list, "Removed Associations");
        for (const QString& type : types)
            for (const QString& id : entries.values(type))
                removed.insert(id);
    }
    auto usable = [&](const QString& id) { return !removed.contains(id) && installed(id); };
    for (const QString& list : lists)
        for (const char* section : {"Default Applications", "Added Associations"}) {
            const auto entries = sectionOf(list, section);
            for (const QString& type : types)
                for (const QString& id : entries.values(type))
                    if (usable(id))
                        return true;
        }
    for (const QString& dir : applicationDirs) {
        const auto cache = sectionOf(dir + "/mimeinfo.cache", "MIME Cache");
        for (const QString& type : types)
            for (const QString& id : cache.values(type))
                if (usable(id))
                    return true;
        for (const QString& id : QDir(dir).entryList({"*.desktop"}, QDir::Files)) {
            const auto entry = sectionOf(dir + '/' + id, "Desktop Entry");
            for (const QString& type : types)
                if (entry.values("MimeType").contains(type) && !removed.contains(id))
                    return true;
        }
    }
    return false;
}

bool haveOpener()
{
    return !QStandardPaths::findExecutable("xdg-open").isEmpty();
}
} // namespace

bool QtDesktopOpener::OpenFile(const std::string& path)
{
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

bool QtDesktopOpener::HasProgramFor(const std::string& path)
{
    // By the name: the results are named by their kind, and a file being written may not yet read
    // as one.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchExtension);
    return haveOpener() && hasApplicationFor(QStringList(type.name()) + type.aliases());
}

bool QtDesktopOpener::OpenFolder(const std::string& folder)
{
    const QString dir = QString::fromStdString(folder);
    if (!haveOpener() || !QFileInfo(dir).isDir())
        return false;
    return QProcess::startDetached("xdg-open", {QFileInfo(dir).absoluteFilePath()});
}
