#pragma once
// The cell editor of a coded column: a drop-down list of the column's entries
// ("3  <TAB>0.0≤D＜10.0"), which the delegate asks the model for (RecordsetTableModel::
// ValueListRole); a column without entries gets the plain text editor. The list can also be typed
// into. Whatever is chosen or typed, the cell stores the text before its first blank, so a chosen
// entry stores its number; a picked entry is stored at once, and the edit ends as a typed one does.
//
// An editor (of any cell) hands its text over when it loses the focus to its own grid, unless a
// click does it (the click moves the current cell, which hands it over, or gives the focus back).
// Losing the focus anywhere else (a menu opened with Alt, another window, another program, the
// window's buttons and panes) keeps the editor open with its text: whoever acts on the table
// stores it first.

#include <QStyledItemDelegate>

class ValueListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // How many entries the open list shows before it scrolls.
    static constexpr int kVisibleEntries = 20;

    explicit ValueListDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

    // The value a chosen or typed text stores: the text before its first blank (a TAB counts).
    static QString StoredValue(const QString& text);
    // The text an editor of this delegate holds as typed, and the same put back into one.
    static QString EditorText(const QWidget* editor);
    static void SetEditorText(QWidget* editor, const QString& text);
};
