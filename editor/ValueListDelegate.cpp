#include "editor/ValueListDelegate.h"

#include "db/CodedValueLists.h"
#include "editor/RecordsetTableModel.h"

#include <QComboBox>
#include <QLineEdit>

namespace
{
// The combo box of a coded cell; plain editors are the base class's.
class ValueListCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
};
} // namespace

ValueListDelegate::ValueListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString ValueListDelegate::StoredValue(const QString& text)
{
    return QString::fromStdString(CodedValueLists::EntryValue(text.toStdString()));
}

QWidget* ValueListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const QStringList entries = index.data(RecordsetTableModel::ValueListRole).toStringList();
    if (entries.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new ValueListCombo(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(kVisibleEntries);
    combo->addItems(entries);
    // A picked entry is the end of this cell's edit.
    connect(combo, &QComboBox::activated, this, [this, combo](int) {
        auto* self = const_cast<ValueListDelegate*>(this);
        emit self->commitData(combo);
        emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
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
    for (int i = 0; i < combo->count(); ++i) {
        if (StoredValue(combo->itemText(i)) == value) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(-1);
    combo->setEditText(value);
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
