#pragma once
// For Qt tests of real message boxes: waits for the next modal box the program shows and presses
// one key on it, as a user at the keyboard does (the key goes to the widget that has the focus in
// the box, the default button when the box has just opened). Keeps the box's text, caption,
// default button and size.

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class KeyOnNextBox
{
public:
    explicit KeyOnNextBox(Qt::Key key) : m_key(key) { arm(); }

    // Whether a box came and got the key; its text, caption, default button and size as shown.
    bool pressed = false;
    QString text;
    QString caption;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QSize size;

private:
    void arm()
    {
        // The guard ends the waiting when the test's helper goes out of scope without a box.
        QTimer::singleShot(50, &m_guard, [this] { poll(); });
    }
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            arm();
            return;
        }
        text = box->text();
        caption = box->windowTitle();
        defaultButton = box->standardButton(box->defaultButton());
        size = box->size();
        pressed = true;
        QWidget* focus = box->focusWidget();
        QTest::keyClick(focus ? focus : box, m_key);
    }

    Qt::Key m_key;
    QObject m_guard;
};
