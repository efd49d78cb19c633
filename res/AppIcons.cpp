/*
 * Looks icons up by name in the Qt resources; Get skips sizes without an image, while Has tests
 * only the 22 pixel one.
 */
#include "res/AppIcons.h"

#include <QFile>

QIcon AppIcons::Get(const QString& name)
{
    QIcon icon;
    for (int size : {16, 22, 32}) {
        const QString path = QStringLiteral(":/icons/%1/%2.png").arg(size).arg(name);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}

bool AppIcons::Has(const QString& name)
{
    return QFile::exists(QStringLiteral(":/icons/22/%1.png").arg(name));
}
