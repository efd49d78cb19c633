#include "editor/FileDialogLayout.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace
{
// The type column in the user's language: Qt's Chinese translation has no text for its own
// "Folder" there (its dialog's "文件夹" it has), and files were typed by their English
// descriptions. A folder is "文件夹", a file "MDB 文件" by its extension ("文件" without one).
// Owned by the dialog, which it outlives no longer than the dialog's model.
class TypeNames : public QObject, public QFileIconProvider
{
public:
    explicit TypeNames(QObject* parent) : QObject(parent) {}

    QString type(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return QFileIconProvider::type(info);
        if (info.isDir())
            return QCoreApplication::translate("QFileDialog", "Folder");
        const QString suffix = info.suffix().toUpper();
        return suffix.isEmpty() ? QStringLiteral("文件") : suffix + QStringLiteral(" 文件");
    }
};
} // namespace

void FileDialogLayout::Fit(QFileDialog& dialog)
{
    dialog.setIconProvider(new TypeNames(&dialog));
    // The detail view of Qt's own dialog: name, size, type, date modified.
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(kMinWidth, kMinHeight);
    const QSize hint = dialog.sizeHint();
    dialog.resize(std::min(std::max(hint.width(), kMinWidth), available.width()),
                  std::min(std::max(hint.height(), kMinHeight), available.height()));
}
