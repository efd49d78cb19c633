#include "editor/ValueListDelegate.h"

#include "db/CodedValueLists.h"
#include "editor/CAutoWidthComboBox.h"
#include "editor/RecordsetTableModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace
{
// The combo box of a coded cell, whose list drops down as wide as its longest entry; plain
// editors are the base class's.
class ValueListCombo : public CAutoWidthComboBox
{
public:
    using CAutoWidthComboBox::CAutoWidthComboBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Mend: with its list closed, the arrow and page keys belong to the grid and move between
        // rows, as in every other cell; the combo box stepped to the next entry and so changed the
        // stored value unseen (a grade went from 2 to 3). Alt+Down and F4 open the list.
        const int key = event->key();
        const bool rowKey = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
        if (rowKey && !(event->modifiers() & Qt::AltModifier)) {
            event->ignore();
            return;
        }
        CAutoWidthComboBox::keyPressEvent(event);
    }
};

// The grid paints its current cell with the background as highlight; an editor in it shows
// selected text as selected again (a refused text comes back all selected, for the next keys).
QWidget* showingSelection(QWidget* editor)
{
    if (!editor)
        return editor;
    QPalette palette = editor->palette();
    const QPalette standard = QApplication::palette(editor);
    palette.setColor(QPalette::Highlight, standard.color(QPalette::Highlight));
    palette.setColor(QPalette::HighlightedText, standard.color(QPalette::HighlightedText));
    editor->setPalette(palette);
    return editor;
}

// Whether widget is ancestor or one of its children, across windows (a drop-down's list is a
// window of its own).
bool isWithin(const QWidget* widget, const QWidget* ancestor)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}
} // namespace

ValueListDelegate::ValueListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString ValueListDelegate::StoredValue(const QString& text)
{
    return QString::fromStdString(CodedValueLists::EntryValue(text.toStdString()));
}

QString ValueListDelegate::EditorText(const QWidget* editor)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentText();
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->text();
    return QString();
}

void ValueListDelegate::SetEditorText(QWidget* editor, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    }
}

QWidget* ValueListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const QStringList entries = index.data(RecordsetTableModel::ValueListRole).toStringList();
    if (entries.isEmpty())
        return showingSelection(QStyledItemDelegate::createEditor(parent, option, index));
    auto* combo = new ValueListCombo(parent);
    showingSelection(combo);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // A typed number stays as typed: a completion would take the first Enter for itself, and
    // Enter must end the cell and move on as in every other cell.
    combo->setCompleter(nullptr);
    combo->setMaxVisibleItems(kVisibleEntries);
    combo->addItems(entries);
    // A picked entry goes into the cell at once; the edit ends as a typed one does (Enter, Tab,
    // a click elsewhere), so Enter still moves on.
    connect(combo, &QComboBox::activated, this, [this, combo](int) {
        emit const_cast<ValueListDelegate*>(this)->commitData(combo);
    });
    return combo;
}

void ValueListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = dynamic_cast<ValueListCombo*>(editor);
    if (!combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString value = index.data(Qt::EditRole).toString();
    int entry = -1;
    for (int i = 0; i < combo->count() && entry < 0; ++i) {
        if (StoredValue(combo->itemText(i)) == value)
            entry = i;
    }
    combo->setCurrentIndex(entry);
    if (entry < 0)
        combo->setEditText(value);
    // All selected, so a typed key replaces it as in every other cell (a value outside the list
    // too: typing 1 over a 7 gave 71), and shown from its start (its number).
    const int length = int(combo->lineEdit()->text().size());
    combo->lineEdit()->setSelection(length, -length);
}

void ValueListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = dynamic_cast<ValueListCombo*>(editor);
    if (!combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    model->setData(index, StoredValue(combo->currentText()), Qt::EditRole);
}

bool ValueListDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (event->type() != QEvent::FocusOut || !editor)
        return QStyledItemDelegate::eventFilter(object, event);
    const QWidget* to = QApplication::focusWidget();
    const QAbstractItemView* grid = nullptr;
    for (QWidget* w = editor->parentWidget(); w && !grid; w = w->parentWidget())
        grid = qobject_cast<QAbstractItemView*>(w);
    const bool toGrid = to && grid && isWithin(to, grid) && !isWithin(to, editor);
    // The text is handed over only where the grid goes on with it. Handed over when the focus
    // went to the menu bar (Alt), to another window or to another program, a refused text was
    // told at once and lost, and the menu never opened or the other window came anyway.
    if (!toGrid || static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}
