#pragma once
// AppIcons: the program's images by name, from the icons bundled into the resources (see
// res/CMakeLists.txt for the names and where each image comes from).

#include <QIcon>
#include <QString>

class AppIcons
{
public:
    // The icon of a name with its 16, 22 and 32 pixel images; a null icon for an unknown name.
    static QIcon Get(const QString& name);
    // True when the resources hold an image of that name.
    static bool Has(const QString& name);
};
