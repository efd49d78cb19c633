// The batch-edit dialog: one row per field under its caption, "不修改" at first, coded fields
// chosen from their entries, and the result handed back per caption.

#include "editor/CBatchEditDialog.h"
#include "editor/CNameValueListBox.h"

#include <QComboBox>
#include <QtTest>

class CBatchEditDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void fieldsAreOfferedUnchangedAtFirst();
    void runHandsBackTheChosenValues();
    void closeHandsBackNothing();
};

namespace
{
// One field comes with coded entries ("code, blanks, TAB, text") and one with none, so both kinds
// of row are covered.
std::vector<BatchEditFields::Field> fields()
{
    return {{"ShiFouChuiZhi", "是否垂直孔", {"1  \t垂直孔", "0  \t水平孔或斜孔"}},
            {"ChangDiMiaoShu", "场地描述", {}}};
}
} // namespace

void CBatchEditDialogTest::fieldsAreOfferedUnchangedAtFirst()
{
    CBatchEditDialog dialog;
    dialog.SetFields(fields());
    CNameValueListBox* list = dialog.FieldList();
    QCOMPARE(list->count(), 2);
    const CNameValueItem* coded = list->GetItem(0);
    QCOMPARE(coded->m_strName, QStringLiteral("是否垂直孔"));
    QCOMPARE(coded->m_strValue, QStringLiteral("不修改"));
    QCOMPARE(coded->m_nItemType, int(CNameValueItem::ChooseFromList));
    // The entries are joined with a bar after each one, the last included, and 不修改 stands before
    // them, so a coded entry's index in the list is one higher than in the field.
    QCOMPARE(coded->m_strChoices, QStringLiteral("不修改|1  \t垂直孔|0  \t水平孔或斜孔|"));
    const CNameValueItem* free = list->GetItem(1);
    QCOMPARE(free->m_nItemType, int(CNameValueItem::EditableList));
    QCOMPARE(free->m_strChoices, QStringLiteral("不修改|"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("数据批处理"));
}

void CBatchEditDialogTest::runHandsBackTheChosenValues()
{
    CBatchEditDialog dialog;
    dialog.SetFields(fields());
    dialog.SetPosition(QPoint(40, 30));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.pos(), QPoint(40, 30));
    CNameValueListBox* list = dialog.FieldList();
    list->setCurrentRow(0);
    QComboBox* combo = nullptr;
    // The editor opens over the current row as a child of the viewport; hidden boxes are passed
    // over.
    for (QComboBox* c : list->viewport()->findChildren<QComboBox*>())
        if (c->isVisible())
            combo = c;
    QVERIFY(combo);
    // Index 0 is 不修改, so index 1 is "1  TAB垂直孔". Setting the index in code does not emit
    // activated, which Qt keeps for the user's choice, so it is emitted by hand.
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The chosen entry comes back as its bare code "1", and the untouched field keeps 不修改, which
    // the receiver has to skip.
    const std::map<std::string, std::string> expected = {{"是否垂直孔", "1"}, {"场地描述", "不修改"}};
    QCOMPARE(dialog.GetResult(), expected);
}

void CBatchEditDialogTest::closeHandsBackNothing()
{
    CBatchEditDialog dialog;
    dialog.SetFields(fields());
    dialog.reject();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.GetResult().empty());
}

QTEST_MAIN(CBatchEditDialogTest)
#include "CBatchEditDialog_test.moc"
