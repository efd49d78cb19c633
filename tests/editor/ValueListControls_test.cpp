// The coded-value controls on the offscreen platform: the value list pane, the two-column
// name-value list of the batch dialog, and the coded cell's drop-down delegate.

#include "editor/CNameValueListBox.h"
#include "editor/CValueListBox.h"
#include "editor/RecordsetTableModel.h"
#include "editor/ValueListDelegate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace
{
// Answers the "..." choosers without a dialog.
class ProbeList : public CNameValueListBox
{
public:
    using CNameValueListBox::CNameValueListBox;
    // offered keeps the colour the chooser was opened with, and answer is the colour it hands back
    // as the user's choice.
    QColor offered;
    QColor answer;

protected:
    // Returning true means that a colour was chosen, so the list goes on to store it in the item.
    bool ChooseColour(QColor& colour) override
    {
        offered = colour;
        colour = answer;
        return true;
    }
};

// Finds the open drop-down below parent, at any depth, or gives null. Hidden ones are passed over,
// since a closed editor can remain as a child for a while; the tests also use the null result to
// see that an editor has closed.
QComboBox* visibleCombo(QWidget* parent)
{
    for (QComboBox* combo : parent->findChildren<QComboBox*>()) {
        if (combo->isVisible())
            return combo;
    }
    return nullptr;
}
} // namespace

// Each test makes its own control and shows it where it needs a layout or mouse and key events, as
// rows have no real positions and editors are not visible before that.
class ValueListControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void valueListTracksItsWidestEntry();
    void valueListSelectsTheEntryUnderTheMouse();
    void choicesNeedTheirTrailingBar_data();
    void choicesNeedTheirTrailingBar();
    void chosenEntryStoresItsCode();
    void valueNotInTheChoicesSelectsTheFirst();
    void editableListStoresTypedText();
    void colourValueRoundTrips();
    void dividerStaysInsideTheList();
    void delegateStoresTheNumberOfTheChosenEntry();
    void columnWithoutEntriesGetsPlainEditor();
};

void ValueListControlsTest::valueListTracksItsWidestEntry()
{
    CValueListBox list;
    QCOMPARE(list.GetHorizontalExtent(), 0);
    // Measured with the list's own font, so the expected width follows whatever font the platform
    // gives.
    const int wide = QFontMetrics(list.font()).horizontalAdvance(QStringLiteral("1  \t0.0≤D＜10.0 long entry"));
    // FitWidth adds the entry and returns its index, here 0, 1 and 2.
    QCOMPARE(list.FitWidth(QStringLiteral("1")), 0);
    QCOMPARE(list.FitWidth(QStringLiteral("1  \t0.0≤D＜10.0 long entry")), 1);
    QCOMPARE(list.FitWidth(QStringLiteral("2")), 2);
    // The narrow "2" came after the wide entry and must not make the width smaller again.
    QCOMPARE(list.GetWidestText(), wide);
    QCOMPARE(list.GetHorizontalExtent(), wide + 3);
    // Clearing has to reset the width as well, or the next, narrower entries would keep the old
    // scroll range.
    list.ClearEntries();
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.GetHorizontalExtent(), 0);
}

void ValueListControlsTest::valueListSelectsTheEntryUnderTheMouse()
{
    CValueListBox list;
    list.resize(200, 300);
    for (const char* entry : {"1  \t一", "2  \t二", "3  \t三"})
        list.FitWidth(QString::fromUtf8(entry));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QRect second = list.visualItemRect(list.item(1));
    QTest::mouseMove(list.viewport(), second.center());
    // The selection follows when the event loop delivers the move, so the check is repeated until
    // it holds or times out.
    QTRY_COMPARE(list.currentRow(), 1);
    // Below the last entry the nearest one, the last, is selected.
    QTest::mouseMove(list.viewport(), QPoint(10, 290));
    QTRY_COMPARE(list.currentRow(), 2);
}

void ValueListControlsTest::choicesNeedTheirTrailingBar_data()
{
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("trailing bar") << "a|b|c|" << QStringList{"a", "b", "c"};
    // A choice counts only when a bar follows it, so the c is lost. The lists in the tests below
    // therefore end with a bar.
    QTest::newRow("no trailing bar") << "a|b|c" << QStringList{"a", "b"};
    QTest::newRow("empty") << "" << QStringList{};
}

void ValueListControlsTest::choicesNeedTheirTrailingBar()
{
    QFETCH(QString, choices);
    QFETCH(QStringList, offered);
    QCOMPARE(CNameValueListBox::SplitChoices(choices), offered);
}

void ValueListControlsTest::chosenEntryStoresItsCode()
{
    CNameValueListBox list;
    list.resize(300, 200);
    // The four parts are the caption, the value, the kind of editor and the choices. The list
    // works on the item it was given the address of, so the test can read the new value straight
    // from item.
    CNameValueItem item{QStringLiteral("是否垂直孔"), QStringLiteral("不修改"), CNameValueItem::ChooseFromList,
                        QStringLiteral("不修改|1  \t垂直孔|0  \t水平孔或斜孔|")};
    list.AddItem(&item);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Making a row current opens its editor, which is what visibleCombo then finds.
    list.setCurrentRow(0);
    QComboBox* combo = visibleCombo(list.viewport());
    QVERIFY(combo);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentText(), QStringLiteral("不修改"));
    // The user picks the third entry.
    combo->setCurrentIndex(2);
    // Setting the index in code does not send activated, the signal Qt sends when the user picks
    // an entry, so the test sends it itself.
    emit combo->activated(2);
    // What is stored is the code before the tab, 0, and not the position 2 or the whole entry.
    QCOMPARE(item.m_strValue, QStringLiteral("0"));
    QCOMPARE(list.GetValueMap().value(QStringLiteral("是否垂直孔")), QStringLiteral("0"));
}

void ValueListControlsTest::valueNotInTheChoicesSelectsTheFirst()
{
    CNameValueListBox list;
    list.resize(300, 200);
    // The value differs from the choice Stiff only in letter case, while the second item's value
    // is not among its choices at all.
    CNameValueItem item{QStringLiteral("土层"), QStringLiteral("STIFF"), CNameValueItem::ChooseFromList,
                        QStringLiteral("soft|Stiff|")};
    CNameValueItem other{QStringLiteral("状态"), QStringLiteral("硬"), CNameValueItem::ChooseFromList,
                         QStringLiteral("软|可塑|")};
    list.AddItem(&item);
    list.AddItem(&other);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Letter case does not count when the value is looked up among the choices...
    list.setCurrentRow(0);
    QCOMPARE(visibleCombo(list.viewport())->currentText(), QStringLiteral("Stiff"));
    // ... and a value not among them shows the first choice, without changing the value.
    list.setCurrentRow(1);
    QCOMPARE(visibleCombo(list.viewport())->currentText(), QStringLiteral("软"));
    // Showing the first choice is display only: opening a row must not overwrite a value that the
    // user has not touched.
    QCOMPARE(other.m_strValue, QStringLiteral("硬"));
}

void ValueListControlsTest::editableListStoresTypedText()
{
    CNameValueListBox list;
    list.resize(300, 200);
    CNameValueItem item{QStringLiteral("场地描述"), QStringLiteral("不修改"), CNameValueItem::EditableList,
                        QStringLiteral("不修改|")};
    list.AddItem(&item);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.setCurrentRow(0);
    QComboBox* combo = visibleCombo(list.viewport());
    QVERIFY(combo && combo->isEditable());
    // Selected first so that the typed text replaces 不修改 instead of being added to it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("slope zone"));
    // Typed text is kept whole, blanks and all.
    QCOMPARE(item.m_strValue, QStringLiteral("slope zone"));
    // Neither Enter nor a change of row came before this, so the value follows the typing.
    QCOMPARE(list.GetValueMap().value(QStringLiteral("场地描述")), QStringLiteral("slope zone"));
}

void ValueListControlsTest::colourValueRoundTrips()
{
    QCOMPARE(CNameValueListBox::ParseRgb(QStringLiteral("RGB(255,0,0)")), QColor(255, 0, 0));
    // A blank after a comma is accepted.
    QCOMPARE(CNameValueListBox::ParseRgb(QStringLiteral("RGB(12, 34,56)")), QColor(12, 34, 56));
    // Text that is not of the RGB form gives black rather than an invalid colour.
    QCOMPARE(CNameValueListBox::ParseRgb(QStringLiteral("red")), QColor(0, 0, 0));
    QCOMPARE(CNameValueListBox::FormatRgb(QColor(255, 0, 0)), QStringLiteral("RGB(255,0,0)"));

    ProbeList list;
    list.resize(300, 200);
    CNameValueItem item{QStringLiteral("颜色"), QStringLiteral("RGB(0,0,0)"), CNameValueItem::Colour, {}};
    list.AddItem(&item);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Set before the click, because the chooser answers within it.
    list.answer = QColor(255, 0, 0);
    list.setCurrentRow(0);
    auto* button = qobject_cast<QPushButton*>(list.CurrentEditor());
    QVERIFY(button);
    QCOMPARE(button->width(), 25);
    button->click();
    QCOMPARE(item.m_strValue, QStringLiteral("RGB(255,0,0)"));
    // The chooser opens on the colour the value holds.
    list.setCurrentRow(-1);
    // The row was left first because making the current row current again changes nothing and
    // would not open a new editor.
    list.setCurrentRow(0);
    // Fetched again, as the button of the first edit may no longer exist.
    button = qobject_cast<QPushButton*>(list.CurrentEditor());
    QVERIFY(button);
    button->click();
    // The first opening offered black, the item's starting value; this one must offer the red
    // stored since then.
    QCOMPARE(list.offered, QColor(255, 0, 0));
}

void ValueListControlsTest::dividerStaysInsideTheList()
{
    // The divider keeps 10 pixels from either edge: in a width of 300 the position -40 becomes 10,
    // 500 becomes 290, and 120 stays.
    QCOMPARE(CNameValueListBox::ClampDivider(-40, 300), 10);
    QCOMPARE(CNameValueListBox::ClampDivider(500, 300), 290);
    QCOMPARE(CNameValueListBox::ClampDivider(120, 300), 120);

    CNameValueListBox list;
    list.resize(300, 200);
    CNameValueItem item{QStringLiteral("a"), QStringLiteral("b"), CNameValueItem::FreeText, {}};
    list.AddItem(&item);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // The frame takes part of the 300 pixels, so the positions are worked out from the viewport.
    const int width = list.viewport()->width();
    QCOMPARE(list.GetDivider(), width / 2);
    // Dragged beyond the right edge, the divider stops 10 pixels inside.
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, QPoint(width / 2 + 2, 5));
    QTest::mouseMove(list.viewport(), QPoint(width + 50, 5));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, QPoint(width + 50, 5));
    QCOMPARE(list.GetDivider(), width - 10);
}

void ValueListControlsTest::delegateStoresTheNumberOfTheChosenEntry()
{
    QStandardItemModel model(1, 1);
    // The cell holds only the number; the entries to choose from lie beside it under
    // ValueListRole, where the delegate looks for them.
    model.setData(model.index(0, 0), QStringLiteral("1"), Qt::EditRole);
    model.setData(model.index(0, 0),
                  QStringList{QStringLiteral("1  \t垂直孔"), QStringLiteral("0  \t水平孔或斜孔")},
                  RecordsetTableModel::ValueListRole);
    QTableView view;
    ValueListDelegate delegate;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.edit(model.index(0, 0));
    QComboBox* combo = visibleCombo(view.viewport());
    QVERIFY(combo);
    QCOMPARE(combo->maxVisibleItems(), 20);
    // The stored value selects its entry.
    QCOMPARE(combo->currentIndex(), 0);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    // The model has the new number as soon as the entry is chosen, before Enter closes the editor.
    QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toString(), QStringLiteral("0"));
    // Enter ends the edit as in any cell.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    // The editor closes through the event loop, so the check waits for it.
    QTRY_VERIFY(!visibleCombo(view.viewport()));
    // The number is the part before the tab with the blanks around it removed.
    QCOMPARE(ValueListDelegate::StoredValue(QStringLiteral("  12\t说明")), QStringLiteral("12"));
}

void ValueListControlsTest::columnWithoutEntriesGetsPlainEditor()
{
    // The model gives nothing under ValueListRole, and that is what makes the delegate open a
    // plain line edit.
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("ZK1"), Qt::EditRole);
    QTableView view;
    ValueListDelegate delegate;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.edit(model.index(0, 0));
    // Checked as well because an editable drop-down contains a line edit of its own, which the
    // next check alone would accept.
    QVERIFY(!visibleCombo(view.viewport()));
    QVERIFY(view.viewport()->findChild<QLineEdit*>());
}

// Starts a full widget application, which the controls need.
QTEST_MAIN(ValueListControlsTest)
#include "ValueListControls_test.moc"
