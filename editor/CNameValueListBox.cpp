/*
 * Draws a list as name and value columns and lays an editor over the value of the selected row. A
 * change of the current row runs OnSelChange, which hides the old editor, then creates or reuses
 * the one for the item's type and fills it. Edits come back through SetValue, which writes into
 * the caller's item by m_nEditRow, so that index has to be set before an editor can report
 * anything. The divider position is shared by the painting, the editor placement and the mouse
 * handling; 0 means not yet set.
 */
#include "editor/CNameValueListBox.h"

#include "db/CodedValueLists.h"
#include "editor/CAutoWidthComboBox.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFontDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <qdrawutil.h>

#include <algorithm>
#include <cstdlib>

namespace
{
// The selected row's name cell.
const QColor kSelectedRowColour(146, 189, 237);
// The divider line while it is dragged.
const QColor kDragLineColour(80, 80, 80);
constexpr int kButtonWidth = 25;
// Rows hold this item pointer.
constexpr int kItemRole = Qt::UserRole + 1;

// The first blank-separated piece of a text (a TAB counts as a blank).
QString firstPiece(const QString& text)
{
    return QString::fromStdString(CodedValueLists::EntryValue(text.toStdString()));
}
} // namespace

// Paints a row as two raised cells: the name left of the divider, the value right of it.
class CNameValueListBox::RowDelegate : public QStyledItemDelegate
{
public:
    explicit RowDelegate(CNameValueListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A row without an item has no name or value to split, so it gets the standard drawing
        // across its whole width.
        const CNameValueItem* item = m_list->GetItem(index.row());
        if (!item) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRect row = option.rect;
        const int divider = m_list->GetDivider();
        // With the row at 0..199 and the divider at 100, the name cell covers 0..98 and the value
        // cell 100..199, which leaves column 99 between them.
        const QRect nameCell(row.left(), row.top(), divider - 1 - row.left(), row.height());
        const QRect valueCell(divider, row.top(), row.right() - divider + 1, row.height());
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(nameCell, selected ? kSelectedRowColour : option.palette.color(QPalette::Base));
        qDrawShadePanel(painter, nameCell, option.palette, false, 1);
        qDrawShadePanel(painter, valueCell, option.palette, false, 1);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(nameCell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          item->m_strName);
        painter->drawText(valueCell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          item->m_strValue);
        painter->restore();
    }

private:
    CNameValueListBox* m_list;
};

CNameValueListBox::CNameValueListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new RowDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // when the mouse merely passes over the divider.
    setMouseTracking(true);
    setFont(QFont(QStringLiteral("宋体"), 10));
    connect(this, &QListWidget::currentRowChanged, this, &CNameValueListBox::OnSelChange);
}

CNameValueListBox::~CNameValueListBox() = default;

int CNameValueListBox::AddString(const QString& text)
{
    addItem(text);
    return count() - 1;
}

int CNameValueListBox::AddItem(CNameValueItem* item)
{
    // Passing the list to the constructor appends the row at the end, so its index is count() - 1.
    auto* row = new QListWidgetItem(this);
    // Only the address is stored. The item must stay alive as long as its row, since painting and
    // editing both read through this pointer.
    row->setData(kItemRole, QVariant::fromValue(static_cast<void*>(item)));
    return count() - 1;
}

CNameValueItem* CNameValueListBox::GetItem(int row) const
{
    const QListWidgetItem* entry = item(row);
    // A row from AddString has no data under this role, and the empty variant converts to a null
    // pointer.
    return entry ? static_cast<CNameValueItem*>(entry->data(kItemRole).value<void*>()) : nullptr;
}

QStringList CNameValueListBox::SplitChoices(const QString& choices)
{
    // split returns at least one piece even for an empty text, so removeLast always has something
    // to remove. "不修改|1|2|" splits into four pieces, the last one empty, and three choices remain.
    QStringList pieces = choices.split(QLatin1Char('|'));
    // Text after the last "|" is not a choice.
    pieces.removeLast();
    return pieces;
}

QColor CNameValueListBox::ParseRgb(const QString& value)
{
    if (!value.contains(QStringLiteral("RGB")))
        return QColor(0, 0, 0);
    // "RGB(r,g,b)": red from the fifth character to the first comma after the fourth.
    const int first = value.indexOf(QLatin1Char(','), 4);
    // Each search runs only if the one before it found something, so a missing comma or bracket
    // ends in black. In "RGB(10,20,30)" the commas are at 6 and 9 and the bracket at 12, which
    // cuts out "10", "20" and "30".
    const int second = first < 0 ? -1 : value.indexOf(QLatin1Char(','), first + 1);
    const int close = second < 0 ? -1 : value.indexOf(QLatin1Char(')'), second + 1);
    if (first < 0 || second < 0 || close < 0)
        return QColor(0, 0, 0);
    // A part that is not a number counts as 0, and one out of range is pulled to the nearest
    // limit, so 300 becomes 255.
    auto part = [&](int from, int to) { return std::clamp(value.mid(from, to - from).trimmed().toInt(), 0, 255); };
    return QColor(part(4, first), part(first + 1, second), part(second + 1, close));
}

QString CNameValueListBox::FormatRgb(const QColor& colour)
{
    return QStringLiteral("RGB(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

int CNameValueListBox::ClampDivider(int x, int width)
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. At width 300 an x of 295 becomes 290; at width 15 the result is 10 for every x.
    return std::clamp(x, kDividerMargin, std::max(kDividerMargin, width - kDividerMargin));
}

void CNameValueListBox::SetDivider(int x)
{
    m_nDivider = ClampDivider(x, viewport()->width());
    // Opening the row again moves its editor to the new column edge. It also brings back the
    // editor that mousePressEvent hid when the drag began.
    if (m_nEditRow >= 0 || currentRow() >= 0)
        OnSelChange(currentRow());
    viewport()->update();
}

QWidget* CNameValueListBox::CurrentEditor() const
{
    for (QWidget* editor : std::initializer_list<QWidget*>{m_list, m_editableList, m_edit, m_button}) {
        // isVisible is also false while the list itself is hidden, so an editor counts only when
        // it is really on screen.
        if (editor && editor->isVisible())
            return editor;
    }
    return nullptr;
}

QRect CNameValueListBox::EditRect(int row) const
{
    const QRect rect = visualItemRect(item(row));
    // The editor starts one pixel left of the value cell and ends one pixel above the row's
    // bottom. A row at 40..59 gives 40..58.
    return QRect(QPoint(m_nDivider - 1, rect.top()), QPoint(rect.right(), rect.bottom() - 1));
}

void CNameValueListBox::HideEditors()
{
    for (QWidget* editor : std::initializer_list<QWidget*>{m_list, m_editableList, m_edit, m_button}) {
        if (editor)
            editor->hide();
    }
}

void CNameValueListBox::SetValue(const QString& value, bool intoMap)
{
    // The target is the row the editor was opened for. A plain row or no row yields no item, and
    // the edit is dropped.
    CNameValueItem* item = GetItem(m_nEditRow);
    if (!item)
        return;
    item->m_strValue = value;
    // The map is keyed by name, so rows with the same name share one entry and the latest edit
    // wins.
    if (intoMap)
        m_values[m_strCurrentName] = value;
    viewport()->update();
    // Sent after the item and the map are updated, so a receiver reads the new value.
    emit valueChanged(m_nEditRow);
}

void CNameValueListBox::OnSelChange(int row)
{
    HideEditors();
    CNameValueItem* item = GetItem(row);
    // Recorded even when the row has no item, so that SetValue cannot write into the row selected
    // before.
    m_nEditRow = row;
    if (!item)
        return;
    if (m_nDivider == 0)
        m_nDivider = viewport()->width() / 2;
    m_strCurrentName = item->m_strName;
    QRect rect = EditRect(row);

    if (item->m_nItemType == CNameValueItem::ChooseFromList || item->m_nItemType == CNameValueItem::EditableList) {
        const bool editable = item->m_nItemType == CNameValueItem::EditableList;
        QComboBox* combo = editable ? m_editableList : m_list;
        // Each editor is created once, on first need, as a child of the viewport and then reused
        // for later rows. That is why its connections go through SetValue and hold no row of their
        // own.
        if (!combo) {
            if (editable) {
                m_editableList = new CAutoWidthComboBox(viewport());
                m_editableList->setEditable(true);
                m_editableList->setInsertPolicy(QComboBox::NoInsert);
                combo = m_editableList;
                connect(m_editableList, &QComboBox::activated, this,
                        [this](int index) { SetValue(m_editableList->itemText(index), false); });
                // Typing and picking an entry both change the edit text, so a picked entry reaches
                // the map through this connection, although the one above passes false.
                connect(m_editableList, &QComboBox::editTextChanged, this, [this](const QString& text) {
                    if (!m_bFilling)
                        SetValue(text, true);
                });
            } else {
                m_list = new CAutoWidthComboBox(viewport());
                combo = m_list;
                connect(m_list, &QComboBox::activated, this,
                        [this](int index) { SetValue(firstPiece(m_list->itemText(index)), true); });
            }
            combo->setFont(font());
            combo->installEventFilter(this);
        }
        // Clearing, filling and selecting all change the edit text of the editable list. Without
        // this flag those changes would be stored as if the user had typed them, overwriting the
        // item's value.
        m_bFilling = true;
        combo->setGeometry(rect);
        combo->clear();
        combo->addItems(SplitChoices(item->m_strChoices));
        int chosen = 0;
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemText(i).compare(item->m_strValue, Qt::CaseInsensitive) == 0) {
                chosen = i;
                break;
            }
        }
        // An empty list of choices has no entry 0, so the selection is cleared instead.
        combo->setCurrentIndex(combo->count() > 0 ? chosen : -1);
        m_bFilling = false;
        combo->show();
        combo->setFocus();
        return;
    }
    if (item->m_nItemType == CNameValueItem::FreeText) {
        if (!m_edit) {
            m_edit = new QLineEdit(viewport());
            m_edit->setFont(font());
            m_edit->installEventFilter(this);
            // textEdited fires only for the user's typing, so the setText below does not store the
            // value again and needs no filling flag.
            connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) { SetValue(text, false); });
        }
        rect.setBottom(rect.bottom() - 3);
        m_edit->setGeometry(rect);
        m_edit->setText(item->m_strValue);
        m_edit->show();
        m_edit->setFocus();
        return;
    }
    if (!m_button) {
        m_button = new QPushButton(QStringLiteral("..."), viewport());
        m_button->installEventFilter(this);
        connect(m_button, &QPushButton::clicked, this, &CNameValueListBox::OnButtonClicked);
    }
    // The button sits at the right end of the cell: with the right edge at 199 it covers 175..199,
    // 25 pixels. A cell no wider than that is filled completely.
    if (rect.width() > kButtonWidth)
        rect.setLeft(rect.right() - kButtonWidth + 1);
    rect.setBottom(rect.bottom() - 3);
    m_button->setGeometry(rect);
    m_button->show();
    m_button->setFocus();
}

void CNameValueListBox::OnButtonClicked()
{
    CNameValueItem* item = GetItem(m_nEditRow);
    if (!item)
        return;
    // The choosers work on a copy, so a cancelled chooser leaves the item untouched. A type with
    // no case here never sets chosen and changes nothing.
    bool chosen = false;
    QString value;
    switch (item->m_nItemType) {
    case CNameValueItem::Colour: {
        QColor colour = ParseRgb(item->m_strValue);
        chosen = ChooseColour(colour);
        value = FormatRgb(colour);
        break;
    }
    case CNameValueItem::Font:
        value = item->m_strValue;
        chosen = ChooseFont(value);
        break;
    case CNameValueItem::File:
        value = item->m_strValue;
        chosen = ChooseFile(value);
        break;
    default: break;
    }
    if (!chosen)
        return;
    SetValue(value, false);
    // After a choice the button stays away until the row is opened again; after a cancel it
    // remains for another try.
    m_button->hide();
}

bool CNameValueListBox::ChooseColour(QColor& colour)
{
    const QColor chosen = QColorDialog::getColor(colour, this);
    if (!chosen.isValid())
        return false;
    colour = chosen;
    return true;
}

bool CNameValueListBox::ChooseFont(QString& face)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, QFont(face), this);
    // Only the family name is kept; the size and style picked in the dialog are dropped.
    if (ok)
        face = chosen.family();
    return ok;
}

bool CNameValueListBox::ChooseFile(QString& path)
{
    // The chooser starts in the folder of the current value.
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // The later of the two kinds of separator ends the folder: "C:\img\a.gif" has it at 6 and
    // gives "C:\img". With neither present the start folder is left empty.
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Select file"),
                                                        slash >= 0 ? path.left(slash) : QString(),
                                                        QStringLiteral("Gif Files (*.gif)"));
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

bool CNameValueListBox::eventFilter(QObject* watched, QEvent* event)
{
    // An editor that loses the focus to anything but its own drop-down goes away.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // The button is exempt because its chooser takes the focus; hiding it here would remove it
        // even when the user cancels.
        if (auto* editor = qobject_cast<QWidget*>(watched); editor && editor != m_button) {
            editor->hide();
            viewport()->update();
        }
    }
    return QListWidget::eventFilter(watched, event);
}

void CNameValueListBox::mousePressEvent(QMouseEvent* event)
{
    const int x = int(event->position().x());
    // With the divider at 150, a press from 145 to 155 starts a drag. Returning without the base
    // handler keeps that press from selecting a row.
    if (event->button() == Qt::LeftButton && m_nDivider > 0 && std::abs(x - m_nDivider) <= kDividerGrip) {
        HideEditors();
        m_bDragging = true;
        m_nDragX = ClampDivider(x, viewport()->width());
        viewport()->setCursor(Qt::SplitHCursor);
        viewport()->update();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void CNameValueListBox::mouseMoveEvent(QMouseEvent* event)
{
    const int x = int(event->position().x());
    if (m_bDragging) {
        // Only the drag line moves here. m_nDivider, and with it the cells, stays put until the
        // button is released.
        m_nDragX = ClampDivider(x, viewport()->width());
        viewport()->update();
        return;
    }
    if (m_nDivider > 0 && std::abs(x - m_nDivider) <= kDividerGrip)
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
    QListWidget::mouseMoveEvent(event);
}

void CNameValueListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bDragging) {
        // Cleared before SetDivider, so the repaint it requests no longer draws the drag line.
        m_bDragging = false;
        viewport()->unsetCursor();
        SetDivider(int(event->position().x()));
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

void CNameValueListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    if (m_nDivider == 0 && viewport()->width() > 0)
        m_nDivider = viewport()->width() / 2;
    // The editor's rectangle depends on the viewport width, so it is laid out again. The check on
    // CurrentEditor keeps an editor that was already dismissed from reappearing.
    if (m_nEditRow >= 0 && CurrentEditor())
        OnSelChange(m_nEditRow);
}

void CNameValueListBox::paintEvent(QPaintEvent* event)
{
    // The row delegate takes its cell widths from the divider, so it must be set before the base
    // class paints the rows.
    if (m_nDivider == 0 && viewport()->width() > 0)
        m_nDivider = viewport()->width() / 2;
    QListWidget::paintEvent(event);
    if (m_bDragging) {
        // Drawn after the rows so that the line lies on top of them, over the full height of the
        // viewport.
        QPainter painter(viewport());
        painter.setPen(kDragLineColour);
        painter.drawLine(m_nDragX, 0, m_nDragX, viewport()->height());
    }
}
