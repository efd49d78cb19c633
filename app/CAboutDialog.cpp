/*
 * Builds the whole dialog in its constructor from nested layouts and keeps no pointers to the
 * parts, since Qt deletes the child widgets together with the dialog.
 */
#include "app/CAboutDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("关于");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    // Without an application icon the pixmap would be empty, so the style's computer icon takes
    // its place.
    const QIcon appIcon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                              : QApplication::windowIcon();
    icon->setPixmap(appIcon.pixmap(32, 32));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->addWidget(new QLabel("Olvenar 岩土工程勘察收费计算", this));
    lines->addWidget(new QLabel("版本: 2.0", this));
    lines->addWidget(new QLabel("Varnholt", this));
    // Stretch 1 against the icon's 0 gives the text column the extra width.
    top->addLayout(lines, 1);
    layout->addLayout(top);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    layout->addWidget(separator);
    layout->addWidget(new QLabel("本程序受版权法保护，未经许可不得复制或分发。", this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Only the caption changes; the button keeps its accept role, which raises the accepted signal
    // connected below.
    buttons->button(QDialogButtonBox::Ok)->setText("确定");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
