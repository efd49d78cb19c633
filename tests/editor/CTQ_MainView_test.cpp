// The table window against a fee database built from the schema, its configuration rows and the
// editor's fixture rows: captions, hidden columns, widths, sort, editing and its failures.

#include "TableWindow.h"

#include "editor/CImageButton.h"
#include "editor/CTQ_MainView.h"
#include "editor/RecordsetTableModel.h"
#include "editor/TableGridView.h"
#include "platform/ListSplitter.h"
#include "support/RecordingMessageService.h"

#include <QDialog>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QtTest>

#include <cmath>
#include <memory>

namespace
{
const char* const kDuplicateMessage = "当前记录存在着重复数据, 当前数据表不允许存在重复的数据。\n\n请修改输入的数据。";
const char* const kNullKeyMessage =
    "当前记录中与其他数据表相关联的数据有空值,\n这些数据不允许为空值。\n\n请参考提示信息, 修改输入的数据。";

using Window = TableWindow;

// Opens the editor of a cell and puts text into it, as the user types it (the editor stays open).
QLineEdit* typeWithoutEnter(Window& w, int row, const char* field, const QString& text)
{
    const QModelIndex target = w.index(row, field);
    w.grid().setCurrentIndex(target);
    w.grid().edit(target);
    for (QLineEdit* editor : w.grid().viewport()->findChildren<QLineEdit*>()) {
        if (editor->isVisible()) {
            editor->setText(text);
            editor->setFocus();
            return editor;
        }
    }
    return nullptr;
}
} // namespace

class CTQ_MainViewTest : public QObject
{
    Q_OBJECT

private slots:
    void loadShowsProjectRowsSortedWithCaptionsAndHiddenColumns();
    void loadAppliesWidthsInPoints_data();
    void loadAppliesWidthsInPoints();
    void sortTextThatIsNotAColumnListLoadsUnsorted_data();
    void sortTextThatIsNotAColumnListLoadsUnsorted();
    void captionsFollowTheTablesOwnCategory();
    void missingTableOrDatabaseIsReported();
    void editIsCommittedOnRowChange();
    void enterMovesAcrossColumnsThenDown();
    void enterAtLastCellAppendsRowWithDefaults();
    void escRemovesOnlyTheAppendedRow();
    void failedCommitOnRowChangeKeepsTheSavedRow();
    void failedCommitWithEnterKeepsTheSavedRow();
    void missingRelatedRowIsNamed();
    void textInNumberColumnIsRefused();
    void standardWindowKeepsTemplateRows();
    void buttonsFollowTheKindOfTable();
    void statisticsWindowRecomputesAmountAsNumber();
    void valueWhoseAmountIsNotFiniteIsRefused();
    void amountsShowTwoDecimals();
    void columnResizeIsCheckedAndSaved();
    void tabWrapsFromSecondToLastColumn();
    void shiftArrowsGrowAndShrinkRowSelection();
    void closeTableWritesPendingEdit();
    void reloadShowsRowsWrittenElsewhere();
    void layoutPlacesButtonsAndPanes();
    void emptyTableTakesItsFirstRow();
    void closeTableKeepsTheTextOfAnOpenEditor();
    void emptyWidthListGivesTheFirstColumnTheNarrowestWidth();
    void enterOnTheLastPageAppendsFromAnyRow();
    void newRowTakesTheLastColumnFromTheRowItCameFrom();
    void deactivationStoresThePendingEdit();
    void aStaleWindowWritesNothingAndReadsTheTableAgain();
    void refusedNewRowStaysAsTyped_data();
    void refusedNewRowStaysAsTyped();
    void upOrDownStoresTheRowWhenNoRowFollows_data();
    void upOrDownStoresTheRowWhenNoRowFollows();
    void refusedValueKeepsTheCaretInItsRow_data();
    void refusedValueKeepsTheCaretInItsRow();
    void refusedCellStaysInEditForTheNextKeys_data();
    void refusedCellStaysInEditForTheNextKeys();
    void refusedCellIsTheOneShownCurrent_data();
    void refusedCellIsTheOneShownCurrent();
    void ctrlVPastesIntoTheCurrentCellAsTyped_data();
    void ctrlVPastesIntoTheCurrentCellAsTyped();
    void refusedValueStopsTheClose();
    void negativeRatioIsRefusedByTheDatabaseNamingTheCaption();
    void refusedRowStopsTheClose();
};

void CTQ_MainViewTest::loadShowsProjectRowsSortedWithCaptionsAndHiddenColumns()
{
    Window w;
    QVERIFY2(w.ok, w.db.error().c_str());
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QCOMPARE(w.messages.shown().size(), size_t(0));

    QCOMPARE(w.model().rowCount(), 3);
    QCOMPARE(w.cell(0, "ZuanKongBianHao"), QStringLiteral("ZK1"));
    QCOMPARE(w.cell(1, "ZuanKongBianHao"), QStringLiteral("ZK2"));
    QCOMPARE(w.cell(2, "ZuanKongBianHao"), QStringLiteral("ZK3"));
    QCOMPARE(w.cell(0, "ShuiWeiShenDu"), QStringLiteral("1.2"));
    QCOMPARE(w.cell(1, "ShuiWeiShenDu"), QString());

    QCOMPARE(w.model().headerData(w.column("ZuanKongBianHao"), Qt::Horizontal).toString(), QStringLiteral("钻孔编号"));
    QCOMPARE(w.model().headerData(w.column("ZuanKongXuHao"), Qt::Horizontal).toString(), QStringLiteral("钻孔序号"));
    QVERIFY(w.grid().isColumnHidden(w.column("GongChengXuHao")));
    QVERIFY(w.grid().isColumnHidden(w.column("BiaoZhunXuHao")));
    QVERIFY(!w.grid().isColumnHidden(w.column("ZuanKongXuHao")));
    QVERIFY(w.view.GetInfoText().startsWith(QStringLiteral("\n钻孔表：每个钻孔一行")));
    QCOMPARE(w.view.GetInfoText().count(QLatin1Char('\n')), 5);

    // The first row is current, on the first shown column.
    QCOMPARE(w.grid().currentIndex(), w.index(0, "ZuanKongXuHao"));
}

void CTQ_MainViewTest::loadAppliesWidthsInPoints_data()
{
    QTest::addColumn<QString>("widths");
    QTest::addColumn<QList<double>>("expected"); // points per column; -1 keeps the grid's own width

    QTest::newRow("seeded") << QString() << QList<double>{48, 40, 48, 72, 64};
    // The bar that ends the list leaves an empty last piece: that column is made the narrowest.
    QTest::newRow("too small and not numbers") << QStringLiteral("48|40|5|abc|") << QList<double>{48, 40, 20, 20, 20, -1};
    QTest::newRow("fewer pieces than columns") << QStringLiteral("50|60") << QList<double>{50, 60, -1, -1, -1};
    // "|90|" begins with a bar, so it is one last piece that is not a number.
    QTest::newRow("empty piece") << QStringLiteral("50||90|") << QList<double>{50, 20, -1, -1};
}

void CTQ_MainViewTest::loadAppliesWidthsInPoints()
{
    QFETCH(QString, widths);
    QFETCH(QList<double>, expected);
    std::vector<std::string> setup;
    if (!widths.isEmpty())
        setup.push_back("UPDATE u_PeiZhi SET KuanDu = '" + widths.toStdString() + "' WHERE BiaoMing = 'g_ZuanKong'");
    Window w(setup);
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QHeaderView* header = w.grid().horizontalHeader();
    for (int i = 0; i < expected.size(); ++i) {
        const int want = expected[i] < 0 ? header->defaultSectionSize() : w.pixels(expected[i]);
        const int got = w.grid().isColumnHidden(i) ? header->sectionSize(i) : w.grid().columnWidth(i);
        // A hidden section reports 0; its width is the one kept for it.
        if (!w.grid().isColumnHidden(i))
            QCOMPARE(got, want);
    }
}

void CTQ_MainViewTest::sortTextThatIsNotAColumnListLoadsUnsorted_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("codes");

    // Without a usable sort text the order is the database's own; only the rows are compared.
    const QStringList unsorted;
    QTest::newRow("descending") << QStringLiteral("UPDATE u_PeiZhi SET PaiXu = 'ZuanKongXuHao DESC' WHERE BiaoMing = 'g_ZuanKong'")
                                << QStringList{"ZK3", "ZK2", "ZK1"};
    QTest::newRow("bracketed, any case") << QStringLiteral("UPDATE u_PeiZhi SET PaiXu = '[zuankongbianhao] asc' WHERE BiaoMing = 'g_ZuanKong'")
                                         << QStringList{"ZK1", "ZK2", "ZK3"};
    QTest::newRow("empty") << QStringLiteral("UPDATE u_PeiZhi SET PaiXu = '' WHERE BiaoMing = 'g_ZuanKong'") << unsorted;
    QTest::newRow("no layout row") << QStringLiteral("DELETE FROM u_PeiZhi WHERE BiaoMing = 'g_ZuanKong'") << unsorted;
    QTest::newRow("unknown column") << QStringLiteral("UPDATE u_PeiZhi SET PaiXu = 'KongHao' WHERE BiaoMing = 'g_ZuanKong'") << unsorted;
    QTest::newRow("statement") << QStringLiteral("UPDATE u_PeiZhi SET PaiXu = 'ZuanKongXuHao; DELETE FROM g_ZuanKong' WHERE BiaoMing = 'g_ZuanKong'")
                               << unsorted;
}

void CTQ_MainViewTest::sortTextThatIsNotAColumnListLoadsUnsorted()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, codes);
    Window w({setup.toStdString()});
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QCOMPARE(w.messages.shown().size(), size_t(0));
    QStringList shown;
    for (int r = 0; r < w.model().rowCount(); ++r)
        shown << w.cell(r, "ZuanKongBianHao");
    if (codes.isEmpty()) {
        shown.sort();
        codes = QStringList{"ZK1", "ZK2", "ZK3"};
    }
    QCOMPARE(shown, codes);
    QCOMPARE(w.db.value("SELECT COUNT(*) FROM g_ZuanKong"), std::string("4"));
}

void CTQ_MainViewTest::captionsFollowTheTablesOwnCategory()
{
    Window w({"UPDATE g_ZiDuan SET ShuoMing = '工程序号(室内)' WHERE MingCheng = 'GongChengXuHao' AND BiaoZhunXuHao = 1",
              "DELETE FROM g_ZiDuan WHERE MingCheng = 'ChangDiMiaoShu' AND BiaoZhunXuHao = 0"});
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ShiNeiSY", "室内试验表"));
    QCOMPARE(w.model().headerData(w.column("GongChengXuHao"), Qt::Horizontal).toString(), QStringLiteral("工程序号(室内)"));

    // Another window of the same view kind, a category-0 table: its own captions, and none for a
    // field without a caption row.
    CTQ_MainView second(w.db.database(), w.fee);
    second.SetMessageService(&w.messages);
    CTQ_MainView::TableRequest request{"g_ZuanKong", "钻孔表", 1, EditorProjectCode(1), false, -1};
    QVERIFY(second.LoadTable(request));
    RecordsetTableModel& model = *second.GetModel();
    QVERIFY(model.headerData(model.findField("GongChengXuHao"), Qt::Horizontal).toString() != QStringLiteral("工程序号(室内)"));
    QCOMPARE(model.headerData(model.findField("ChangDiMiaoShu"), Qt::Horizontal).toString(), QString());
}

void CTQ_MainViewTest::missingTableOrDatabaseIsReported()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(!w.load("g_NoSuchTable", "无此表"));
    QCOMPARE(w.messages.texts(), std::vector<std::string>{"数据表打开失败!"});
    QCOMPARE(w.messages.shown().front().icon, IMessageService::Icon::Error);
    QCOMPARE(w.model().rowCount(), 0);

    w.messages.clear();
    w.db.database().Close();
    QVERIFY(!w.load("g_ZuanKong", "钻孔表"));
    QCOMPARE(w.messages.texts(), std::vector<std::string>{"数据库打开失败!"});
}

void CTQ_MainViewTest::editIsCommittedOnRowChange()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    w.grid().setCurrentIndex(w.index(0, "ChangDiMiaoShu"));
    QVERIFY(w.model().setData(w.index(0, "ChangDiMiaoShu"), QStringLiteral("山前洪积裙")));
    QCOMPARE(w.db.value("SELECT ChangDiMiaoShu FROM g_ZuanKong WHERE GongChengXuHao = 1 AND ZuanKongXuHao = 1"),
             std::string("平原"));

    w.grid().setCurrentIndex(w.index(2, "ChangDiMiaoShu"));
    QCOMPARE(w.db.value("SELECT ChangDiMiaoShu FROM g_ZuanKong WHERE GongChengXuHao = 1 AND ZuanKongXuHao = 1"),
             std::string("山前洪积裙"));
    QVERIFY(!w.model().hasPendingEdit());
    QCOMPARE(w.messages.shown().size(), size_t(0));
}

void CTQ_MainViewTest::enterMovesAcrossColumnsThenDown()
{
    // Enough rows that the first ones lie above the last page (Enter appends only there).
    std::vector<std::string> moreHoles;
    for (int n = 10; n < 30; ++n)
        moreHoles.push_back("INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) "
                            "VALUES (0, 1, " + std::to_string(n) + ", 'ZK" + std::to_string(n) + "')");
    Window w(moreHoles);
    QVERIFY(w.ok);
    w.view.resize(1000, 300);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QVERIFY(2 < w.model().rowCount() - w.grid().visibleRowCount());
    const int last = w.grid().lastVisibleColumn();
    w.grid().setCurrentIndex(w.model().index(0, last - 1));
    QTest::keyClick(&w.grid(), Qt::Key_Return);
    QCOMPARE(w.grid().currentIndex(), w.model().index(0, last));
    QTest::keyClick(&w.grid(), Qt::Key_Return);
    QCOMPARE(w.grid().currentIndex(), w.model().index(1, w.grid().firstVisibleColumn()));
    QCOMPARE(w.model().rowCount(), 23);

    // Typing and Enter in the editor move on the same way, and the typed value is written when
    // the row is left.
    w.type(1, "ChangDiMiaoShu", QStringLiteral("沙漠"));
    QCOMPARE(w.grid().currentIndex(), w.model().index(2, w.grid().firstVisibleColumn()));
    QCOMPARE(w.db.value("SELECT ChangDiMiaoShu FROM g_ZuanKong WHERE GongChengXuHao = 1 AND ZuanKongXuHao = 2"),
             std::string("沙漠"));
}

void CTQ_MainViewTest::enterAtLastCellAppendsRowWithDefaults()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    w.grid().setCurrentIndex(w.model().index(2, w.grid().lastVisibleColumn()));
    QTest::keyClick(&w.grid(), Qt::Key_Return);

    QCOMPARE(w.model().rowCount(), 4);
    QVERIFY(w.model().isNewRow(3));
    QCOMPARE(w.grid().currentIndex(), w.model().index(3, w.grid().firstVisibleColumn()));
    QCOMPARE(w.cell(3, "GongChengXuHao"), QStringLiteral("1"));
    QCOMPARE(w.cell(3, "BiaoZhunXuHao"), QStringLiteral("0"));
    QCOMPARE(w.cell(3, "ZuanKongBianHao"), QString());
    // Nothing is written before the row has values and is left.
    QCOMPARE(w.db.value("SELECT COUNT(*) FROM g_ZuanKong WHERE GongChengXuHao = 1"), std::string("3"));

    w.type(3, "ZuanKongXuHao", QStringLiteral("4"));
    w.type(3, "ZuanKongBianHao", QStringLiteral("ZK4"));
    w.grid().setCurrentIndex(w.index(0, "ZuanKongXuHao"));
    QCOMPARE(w.messages.shown().size(), size_t(0));
    QCOMPARE(w.db.value("SELECT GongChengXuHao || '/' || BiaoZhunXuHao || '/' || ZuanKongBianHao || '/' || ShiFouCanYu "
                        "FROM g_ZuanKong WHERE ZuanKongXuHao = 4"),
             std::string("1/0/ZK4/1"));
    QVERIFY(!w.model().isNewRow(3));
    // The database's defaults show in the saved row.
    QCOMPARE(w.cell(3, "ShiFouCanYu"), QStringLiteral("1"));
}

void CTQ_MainViewTest::escRemovesOnlyTheAppendedRow()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    w.grid().setCurrentIndex(w.model().index(2, w.grid().lastVisibleColumn()));
    QTest::keyClick(&w.grid(), Qt::Key_Return);
    QCOMPARE(w.model().rowCount(), 4);
    QVERIFY(w.model().setData(w.index(3, "ZuanKongBianHao"), QStringLiteral("ZK9")));
    QTest::keyClick(&w.grid(), Qt::Key_Escape);
    QCOMPARE(w.model().rowCount(), 3);
    QCOMPARE(w.grid().currentIndex().row(), 2);

    // Esc on a saved row drops its edit and keeps the row; a second Esc changes nothing.
    QVERIFY(w.model().setData(w.index(2, "ZuanKongBianHao"), QStringLiteral("ZK-X")));
    QTest::keyClick(&w.grid(), Qt::Key_Escape);
    QTest::keyClick(&w.grid(), Qt::Key_Escape);
    QCOMPARE(w.model().rowCount(), 3);
    QCOMPARE(w.cell(2, "ZuanKongBianHao"), QStringLiteral("ZK3"));
    QCOMPARE(w.db.value("SELECT COUNT(*) FROM g_ZuanKong WHERE GongChengXuHao = 1"), std::string("3"));
    QCOMPARE(w.messages.shown().size(), size_t(0));
}

void CTQ_MainViewTest::failedCommitOnRowChangeKeepsTheSavedRow()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    // ZK2 takes the number of ZK1: a duplicate key.
    w.grid().setCurrentIndex(w.index(1, "ZuanKongBianHao"));
    QVERIFY(w.model().setData(w.index(1, "ZuanKongXuHao"), QStringLiteral("1")));
    w.grid().setCurrentIndex(w.index(0, "ZuanKongBianHao"));

    QCOMPARE(w.messages.texts(), std::vector<std::string>{kDuplicateMessage});
    QCOMPARE(w.messages.shown().front().icon, IMessageService::Icon::Error);
    // The refused cell is current and in edit.
    QCOMPARE(w.grid().currentIndex(), w.index(1, "ZuanKongXuHao"));
    QCOMPARE(w.editorText(), QStringLiteral("1"));
    QCOMPARE(w.model().rowCount(), 3);
    QVERIFY(w.model().hasPendingEdit());
    QCOMPARE(w.db.value("SELECT ZuanKongXuHao FROM g_ZuanKong WHERE ZuanKongBianHao = 'ZK2'"), std::string("2"));

    QTest::keyClick(&w.grid(), Qt::Key_Escape);
    QCOMPARE(w.model().rowCount(), 3);
    QCOMPARE(w.cell(1, "ZuanKongXuHao"), QStringLiteral("2"));
    QCOMPARE(w.db.value("SELECT COUNT(*) FROM g_ZuanKong WHERE GongChengXuHao = 1"), std::string("3"));
}

void CTQ_MainViewTest::failedCommitWithEnterKeepsTheSavedRow()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    // A null in a key column, committed by Enter at the last column of a saved row.
    QVERIFY(w.model().setData(w.index(1, "ZuanKongXuHao"), QString()));
    w.grid().setCurrentIndex(w.model().index(1, w.grid().lastVisibleColumn()));
    QTest::keyClick(&w.grid(), Qt::Key_Return);

    // The edit stays for correction, its refused cell in edit (this test once expected the edit
    // dropped).
    QCOMPARE(w.messages.texts(), std::vector<std::string>{kNullKeyMessage});
    QCOMPARE(w.model().rowCount(), 3);
    QVERIFY(w.model().hasPendingEdit());
    QCOMPARE(w.grid().currentIndex(), w.index(1, "ZuanKongXuHao"));
    QVERIFY(w.grid().openEditor());
    QCOMPARE(w.cell(1, "ZuanKongBianHao"), QStringLiteral("ZK2"));
    QCOMPARE(w.db.value("SELECT COUNT(*) FROM g_ZuanKong WHERE GongChengXuHao = 1"), std::string("3"));
    QTest::keyClick(w.keyTarget(), Qt::Key_Escape);
    QVERIFY(!w.model().hasPendingEdit());
    QCOMPARE(w.cell(1, "ZuanKongXuHao"), QStringLiteral("2"));

    // The same at the last row does not append a row after the failure.
    w.messages.clear();
    QVERIFY(w.model().setData(w.index(2, "ZuanKongXuHao"), QStringLiteral("1")));
    w.grid().setCurrentIndex(w.model().index(2, w.grid().lastVisibleColumn()));
    QTest::keyClick(&w.grid(), Qt::Key_Return);
    QCOMPARE(w.messages.texts(), std::vector<std::string>{kDuplicateMessage});
    QCOMPARE(w.model().rowCount(), 3);
    QCOMPARE(w.db.value("SELECT COUNT(*) FROM g_ZuanKong WHERE GongChengXuHao = 1"), std::string("3"));
}

void CTQ_MainViewTest::missingRelatedRowIsNamed()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_YuanWeiMX1", "原位测试明细表1"));
    QCOMPARE(w.model().rowCount(), 1);
    QVERIFY(w.model().setData(w.index(0, "YuanWeiXuHao"), QStringLiteral("9")));
    w.grid().setCurrentIndex(w.model().index(0, w.grid().lastVisibleColumn()));
    QTest::keyClick(&w.grid(), Qt::Key_Return);
    QCOMPARE(w.messages.texts(),
             std::vector<std::string>{"由于在“原位测试表”中没有相关数据，所以不允许增加或修改当前数据。\n\n请修改输入的数据。"});
    QCOMPARE(w.db.value("SELECT YuanWeiXuHao FROM g_YuanWeiMX1"), std::string("1"));
}

void CTQ_MainViewTest::textInNumberColumnIsRefused()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QVERIFY(!w.model().setData(w.index(0, "ZuanKongXuHao"), QStringLiteral("三")));
    QVERIFY(!w.model().setData(w.index(0, "ZuanKongXuHao"), QStringLiteral("70000")));
    QVERIFY(!w.model().setData(w.index(0, "ShuiWeiShenDu"), QStringLiteral("1,5")));
    QVERIFY(w.model().setData(w.index(0, "ShuiWeiShenDu"), QStringLiteral(" 1.5 ")));
    QCOMPARE(w.messages.texts(),
             (std::vector<std::string>{"“钻孔序号”的数据必须是数值。", "“钻孔序号”的数据必须是整数，并且不超出范围。",
                                       "“水位深度(m)”的数据必须是数值。"}));
    QVERIFY(!w.model().hasPendingEdit() || w.cell(0, "ZuanKongXuHao") == QStringLiteral("1"));
}

void CTQ_MainViewTest::standardWindowKeepsTemplateRows()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("u_ZuanKongJJ", "标准钻孔基价表", 1, true));
    QCOMPARE(w.model().rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(w.cell(r, "GongChengXuHao"), QStringLiteral("-1"));
    QVERIFY(!w.view.GetButton(CTQ_MainView::IDC_BUTTON_DEFAULT)->isEnabled());

    QVERIFY(w.view.ReloadTable());
    QCOMPARE(w.model().rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(w.cell(r, "GongChengXuHao"), QStringLiteral("-1"));

    // A new row of the standard library is a template row.
    w.grid().setCurrentIndex(w.model().index(2, w.grid().lastVisibleColumn()));
    QTest::keyClick(&w.grid(), Qt::Key_Return);
    QCOMPARE(w.cell(3, "GongChengXuHao"), QStringLiteral("-1"));

    // The user's window of the same table shows the project's row.
    Window user;
    QVERIFY(user.ok);
    QVERIFY(user.load("u_ZuanKongJJ", "钻孔基价表", 1, false));
    QCOMPARE(user.model().rowCount(), 1);
    QCOMPARE(user.cell(0, "ShouFeiJiJia"), QStringLiteral("75"));
}

void CTQ_MainViewTest::buttonsFollowTheKindOfTable()
{
    struct Case
    {
        const char* table;
        bool statistics, result, defaults;
    };
    const Case cases[] = {
        {"g_ZuanKongTJ", true, true, false},
        {"g_ZuanKong", false, false, false},
        {"u_JiShuBL", false, false, true},
        // The configuration tables have no standard rows to restore.
        {"u_PeiZhi", false, false, false},
        {"g_ZiDuan", false, false, false},
        {"g_DuiZhao", false, false, false},
    };
    for (const Case& c : cases) {
        Window w;
        QVERIFY(w.ok);
        w.load(c.table, "表");
        QCOMPARE(w.view.GetButton(CTQ_MainView::IDC_BUTTON_STATISTICS)->isEnabled(), c.statistics);
        QCOMPARE(w.view.GetButton(CTQ_MainView::IDC_BUTTON_RESULT)->isEnabled(), c.result);
        QCOMPARE(w.view.GetButton(CTQ_MainView::IDC_BUTTON_DEFAULT)->isEnabled(), c.defaults);
        QVERIFY(w.view.GetButton(CTQ_MainView::IDC_BUTTON_BATCH)->isEnabled());
    }
    Window w;
    QCOMPARE(w.view.GetButton(CTQ_MainView::IDC_BUTTON_EXPORT)->text(), QStringLiteral("导出(&O)"));
    QCOMPARE(w.view.GetButton(CTQ_MainView::IDC_BUTTON_EXPORT)->toolTip(), QStringLiteral("导出数据表中的数据到外部文件中"));
    QColor blue;
    QCOMPARE(w.view.GetButton(CTQ_MainView::IDC_BUTTON_BATCH)->GetColor(CImageButton::BTNST_COLOR_FG_IN, blue), 0);
    QCOMPARE(blue, QColor(0, 0, 255));
    QCOMPARE(w.view.GetButton(1005), nullptr);
}

void CTQ_MainViewTest::statisticsWindowRecomputesAmountAsNumber()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKongTJ", "钻孔统计表"));
    w.grid().setCurrentIndex(w.index(0, "ShuLiang"));
    QVERIFY(w.model().setData(w.index(0, "ShuLiang"), QStringLiteral("2")));
    QVERIFY(w.model().setData(w.index(0, "DanJia"), QStringLiteral("3.5")));
    QVERIFY(w.model().setData(w.index(0, "XiShu"), QStringLiteral("1.2")));
    QCOMPARE(w.cell(0, "JinE"), QStringLiteral("8.4"));
    // An amount typed over is recomputed from its factors too.
    QVERIFY(w.model().setData(w.index(0, "JinE"), QStringLiteral("100")));
    QCOMPARE(w.cell(0, "JinE"), QStringLiteral("8.4"));
    w.grid().setCurrentIndex(w.index(1, "ShuLiang"));
    QCOMPARE(w.db.value("SELECT typeof(JinE) || ' ' || JinE FROM g_ZuanKongTJ WHERE ShunXuHao = 1"), std::string("real 8.4"));

    // The engine's rule: factors to 3 decimals, the amount to 1. 1.23456 -> 1.235; 1 x 117 x 1.235
    // = 144.495 -> 144.5 (the plain product 144.44352 rounded to 2 places gave 144.44).
    QVERIFY(w.model().setData(w.index(1, "XiShu"), QStringLiteral("1")));
    QVERIFY(w.model().setData(w.index(1, "DanJia"), QStringLiteral("117")));
    QVERIFY(w.model().setData(w.index(1, "ShuLiang"), QStringLiteral("1.23456")));
    QCOMPARE(w.cell(1, "JinE"), QStringLiteral("144.5"));
    w.grid().setCurrentIndex(w.index(0, "ShuLiang"));
    QCOMPARE(w.db.value("SELECT JinE FROM g_ZuanKongTJ WHERE ShunXuHao = 2"), std::string("144.5"));

    // A window whose title is not a statistics title leaves the amount alone.
    Window plain;
    QVERIFY(plain.ok);
    QVERIFY(plain.load("g_ZuanKongTJ", "钻孔表"));
    QVERIFY(plain.model().setData(plain.index(1, "ShuLiang"), QStringLiteral("5")));
    QCOMPARE(plain.cell(1, "JinE"), QStringLiteral("156"));
}

// The grid shows an amount as the fee tables print it, with two decimals ("8.40", not "8.4"),
// the stored ones and one just worked out from the factors the user typed; editing it starts
// from the stored number.
void CTQ_MainViewTest::amountsShowTwoDecimals()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKongTJ", "钻孔统计表"));
    QCOMPARE(w.shown(0, "JinE"), QStringLiteral("250.00"));
    QCOMPARE(w.shown(1, "JinE"), QStringLiteral("156.00"));
    w.type(0, "ShuLiang", QStringLiteral("2"));
    w.type(0, "DanJia", QStringLiteral("3.5"));
    w.type(0, "XiShu", QStringLiteral("1.2"));
    QCOMPARE(w.shown(0, "JinE"), QStringLiteral("8.40"));
    QCOMPARE(w.cell(0, "JinE"), QStringLiteral("8.4"));
    QCOMPARE(w.shown(0, "ShuLiang"), QStringLiteral("2")); // other numbers as they are
}

// Issue 11: a quantity of 1e308 at a price of 3.5 showed the amount "inf" and stored it. The value
// is refused with the conversion message of its column, the cell keeps what it held, and nothing
// is written.
void CTQ_MainViewTest::valueWhoseAmountIsNotFiniteIsRefused()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKongTJ", "钻孔统计表"));
    const std::string before = w.db.value("SELECT ShuLiang || ' ' || DanJia || ' ' || JinE FROM g_ZuanKongTJ WHERE ShunXuHao = 1");
    const QString quantity = w.cell(0, "ShuLiang");
    w.grid().setCurrentIndex(w.index(0, "ShuLiang"));
    QVERIFY(w.model().setData(w.index(0, "DanJia"), QStringLiteral("3.5")));
    w.model().setData(w.index(0, "ShuLiang"), QStringLiteral("1e308"));
    QCOMPARE(w.cell(0, "ShuLiang"), quantity);
    QVERIFY(w.cell(0, "JinE") != QStringLiteral("inf"));
    // Text and numbers beyond the doubles never get that far.
    QVERIFY(!w.model().setData(w.index(0, "XiShu"), QStringLiteral("1e309")));
    QVERIFY(!w.model().setData(w.index(0, "XiShu"), QStringLiteral("inf")));
    const auto texts = w.messages.texts();
    QCOMPARE(texts.size(), size_t(3));
    QVERIFY(texts[0].find("的数据超出范围：金额无法计算。") != std::string::npos);
    QVERIFY(texts[1].find("的数据必须是数值。") != std::string::npos);
    QVERIFY(texts[2].find("的数据必须是数值。") != std::string::npos);
    w.model().discardPendingEdit();
    w.grid().setCurrentIndex(w.index(1, "ShuLiang"));
    QCOMPARE(w.db.value("SELECT ShuLiang || ' ' || DanJia || ' ' || JinE FROM g_ZuanKongTJ WHERE ShunXuHao = 1"), before);
}

void CTQ_MainViewTest::columnResizeIsCheckedAndSaved()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    const int codeColumn = w.column("ZuanKongBianHao");
    QHeaderView* header = w.grid().horizontalHeader();
    const std::string before = w.db.value("SELECT KuanDu FROM u_PeiZhi WHERE BiaoMing = 'g_ZuanKong'");

    header->resizeSection(codeColumn, w.pixels(10));
    QTRY_COMPARE(w.messages.shown().size(), size_t(1));
    QCOMPARE(w.messages.shown().front().text, std::string("表格宽度太小。"));
    QCOMPARE(w.messages.shown().front().caption, std::string("提示"));
    QCOMPARE(w.messages.shown().front().icon, IMessageService::Icon::Warning);
    QCOMPARE(header->sectionSize(codeColumn), w.pixels(30));
    QCOMPARE(w.db.value("SELECT KuanDu FROM u_PeiZhi WHERE BiaoMing = 'g_ZuanKong'"), before);

    header->resizeSection(codeColumn, w.pixels(80));
    QTRY_VERIFY(w.db.value("SELECT KuanDu FROM u_PeiZhi WHERE BiaoMing = 'g_ZuanKong'") != before);
    const std::string saved = w.db.value("SELECT KuanDu FROM u_PeiZhi WHERE BiaoMing = 'g_ZuanKong'");
    const std::vector<std::string> pieces = ListSplitter::Split(saved);
    QCOMPARE(pieces.size(), size_t(15));
    QCOMPARE(pieces[size_t(codeColumn)], std::string("80"));
    // Hidden columns keep their widths; the list ends with a bar.
    QCOMPARE(pieces[0], std::string("48"));
    QCOMPARE(pieces[1], std::string("40"));
    QCOMPARE(pieces.back(), std::string());
    QCOMPARE(w.messages.shown().size(), size_t(1));
}

void CTQ_MainViewTest::tabWrapsFromSecondToLastColumn()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    const int count = w.model().columnCount();
    w.grid().setCurrentIndex(w.model().index(1, count - 3));
    QTest::keyClick(&w.grid(), Qt::Key_Tab);
    QCOMPARE(w.grid().currentIndex(), w.model().index(1, count - 2));
    QTest::keyClick(&w.grid(), Qt::Key_Tab);
    QCOMPARE(w.grid().currentIndex(), w.model().index(1, w.grid().firstVisibleColumn()));

    QTest::keyClick(&w.grid(), Qt::Key_End);
    QCOMPARE(w.grid().currentIndex().row(), 2);
    QTest::keyClick(&w.grid(), Qt::Key_Home);
    QCOMPARE(w.grid().currentIndex().row(), 0);
}

void CTQ_MainViewTest::shiftArrowsGrowAndShrinkRowSelection()
{
    Window w({"INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) VALUES (0, 1, 4, 'ZK4')"});
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    w.grid().setCurrentIndex(w.index(1, "ZuanKongBianHao"));
    QTest::keyClick(&w.grid(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&w.grid(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(w.grid().selectedRowList(), (std::vector<int>{1, 2, 3}));
    QCOMPARE(w.grid().currentIndex().row(), 1);
    QTest::keyClick(&w.grid(), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(w.grid().selectedRowList(), (std::vector<int>{1, 2}));
    QTest::keyClick(&w.grid(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&w.grid(), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(w.grid().selectedRowList(), (std::vector<int>{0, 1}));

    // Delete with rows selected asks the window to delete them; the window asks first.
    QSignalSpy deleteAsked(&w.grid(), &TableGridView::deleteSelectedRequested);
    w.messages.script({IMessageService::Answer::Cancel});
    QTest::keyClick(&w.grid(), Qt::Key_Delete);
    QCOMPARE(deleteAsked.count(), 1);
    QCOMPARE(w.messages.shown().size(), size_t(1));
    QVERIFY(w.messages.shown().front().text.find("你正准备删除2条记录。") == 0);
    QCOMPARE(w.model().rowCount(), 4);
}

void CTQ_MainViewTest::closeTableWritesPendingEdit()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QVERIFY(w.model().setData(w.index(2, "ChangDiMiaoShu"), QStringLiteral("泥石流")));
    w.view.CloseTable();
    QCOMPARE(w.model().rowCount(), 0);
    QCOMPARE(w.db.value("SELECT ChangDiMiaoShu FROM g_ZuanKong WHERE ZuanKongBianHao = 'ZK3'"), std::string("泥石流"));
}

void CTQ_MainViewTest::reloadShowsRowsWrittenElsewhere()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QVERIFY(w.db.exec("INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) VALUES (0, 1, 0, 'ZK0')"));
    QVERIFY(w.view.ReloadTable());
    QCOMPARE(w.model().rowCount(), 4);
    QCOMPARE(w.cell(0, "ZuanKongBianHao"), QStringLiteral("ZK0"));
    QVERIFY(w.grid().isColumnHidden(w.column("GongChengXuHao")));
}

void CTQ_MainViewTest::layoutPlacesButtonsAndPanes()
{
    Window w;
    w.view.resize(600, 500);
    QApplication::processEvents();
    CImageButton* first = w.view.GetButton(CTQ_MainView::IDC_BUTTON_BATCH);
    CImageButton* last = w.view.GetButton(CTQ_MainView::IDC_BUTTON_RESULT);
    QCOMPARE(first->geometry().topLeft(), QPoint(1, 400));
    QCOMPARE(first->width(), 100);
    QCOMPARE(last->x(), 501);
    QCOMPARE(w.grid().geometry().bottom(), 400 - 4 - 1);

    w.view.SetShowTableInfo(false);
    w.view.SetShowLookupInfo(false);
    QCOMPARE(first->y(), 500 - first->height());
    QCOMPARE(w.grid().geometry().bottom(), 500 - first->height() - 4 - 1);
}

void CTQ_MainViewTest::emptyTableTakesItsFirstRow()
{
    // A new project's tables are empty: Enter, a typed character or a click in the grid starts
    // the first row, as the grid's new-row line did.
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表", 7));
    QCOMPARE(w.model().rowCount(), 0);
    w.grid().setFocus();
    QTest::keyClick(&w.grid(), Qt::Key_Return);
    QCOMPARE(w.model().rowCount(), 1);
    QVERIFY(w.model().isNewRow(0));
    QCOMPARE(w.grid().currentIndex(), w.model().index(0, w.grid().firstVisibleColumn()));
    QCOMPARE(w.cell(0, "GongChengXuHao"), QStringLiteral("7"));
    w.type(0, "ZuanKongXuHao", QStringLiteral("1"));
    w.type(0, "ZuanKongBianHao", QStringLiteral("ZK1"));
    w.view.CloseTable();
    QCOMPARE(w.db.value("SELECT ZuanKongBianHao FROM g_ZuanKong WHERE GongChengXuHao = 7"), std::string("ZK1"));
    QCOMPARE(w.messages.shown().size(), size_t(0));

    Window typed;
    QVERIFY(typed.ok);
    QVERIFY(typed.load("g_ZuanKong", "钻孔表", 7));
    typed.grid().setFocus();
    QTest::keyClicks(&typed.grid(), QStringLiteral("5"));
    QCOMPARE(typed.model().rowCount(), 1);
    QCOMPARE(typed.grid().currentIndex(), typed.model().index(0, typed.grid().firstVisibleColumn()));
    // The character went into the cell's editor.
    QString editorText;
    for (QLineEdit* e : typed.grid().viewport()->findChildren<QLineEdit*>()) {
        if (e->isVisible())
            editorText = e->text();
    }
    QCOMPARE(editorText, QStringLiteral("5"));

    Window clicked;
    QVERIFY(clicked.ok);
    QVERIFY(clicked.load("g_ZuanKong", "钻孔表", 7));
    QTest::mouseClick(clicked.grid().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(clicked.model().rowCount(), 1);
    QVERIFY(clicked.model().isNewRow(0));
    // A row nobody typed into is not written.
    clicked.view.CloseTable();
    QCOMPARE(clicked.db.value("SELECT COUNT(*) FROM g_ZuanKong WHERE GongChengXuHao = 7"), std::string("0"));
}

void CTQ_MainViewTest::closeTableKeepsTheTextOfAnOpenEditor()
{
    // The window is closed (its close box, "关闭当前表格", the program's exit) while a cell is
    // still being typed into: the typed text is part of the row's edit and is written.
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    const QModelIndex target = w.index(2, "ChangDiMiaoShu");
    w.grid().setCurrentIndex(target);
    w.grid().edit(target);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : w.grid().viewport()->findChildren<QLineEdit*>()) {
        if (e->isVisible())
            editor = e;
    }
    QVERIFY(editor);
    editor->setText(QStringLiteral("冲沟"));
    w.view.CloseTable();
    QCOMPARE(w.db.value("SELECT ChangDiMiaoShu FROM g_ZuanKong WHERE ZuanKongBianHao = 'ZK3'"), std::string("冲沟"));
}


void CTQ_MainViewTest::emptyWidthListGivesTheFirstColumnTheNarrowestWidth()
{
    Window w({"UPDATE u_PeiZhi SET KuanDu = '', ShiFouXianShi = '' WHERE BiaoMing = 'g_ZuanKong'"});
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QCOMPARE(w.grid().columnWidth(0), w.pixels(20));
    QCOMPARE(w.grid().columnWidth(1), w.grid().horizontalHeader()->defaultSectionSize());
}

void CTQ_MainViewTest::enterOnTheLastPageAppendsFromAnyRow()
{
    // Three rows all lie on the last page: Enter at the last column of the first row appends.
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QVERIFY(0 >= w.model().rowCount() - w.grid().visibleRowCount());
    w.grid().setCurrentIndex(w.model().index(0, w.grid().lastVisibleColumn()));
    QTest::keyClick(&w.grid(), Qt::Key_Return);
    QCOMPARE(w.model().rowCount(), 4);
    QVERIFY(w.model().isNewRow(3));
    QCOMPARE(w.grid().currentIndex(), w.model().index(3, w.grid().firstVisibleColumn()));
}

void CTQ_MainViewTest::newRowTakesTheLastColumnFromTheRowItCameFrom()
{
    // The grid's last column (场地描述) is shown: the new row takes ZK2's value.
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QCOMPARE(w.grid().lastVisibleColumn(), w.model().columnCount() - 1);
    w.grid().setCurrentIndex(w.index(1, "ChangDiMiaoShu"));
    QTest::keyClick(&w.grid(), Qt::Key_Return);
    QCOMPARE(w.cell(3, "ChangDiMiaoShu"), QStringLiteral("岩溶"));
    QCOMPARE(w.cell(3, "ZuanKongBianHao"), QString());
    // Taken over, not typed: a new row nobody typed into is still not written.
    QVERIFY(!w.model().pendingEditedByUser());

    // With the grid's last column hidden nothing is carried.
    Window hidden({"UPDATE u_PeiZhi SET ShiFouXianShi = 'GongChengXuHao|BiaoZhunXuHao|ChangDiMiaoShu' "
                   "WHERE BiaoMing = 'g_ZuanKong'"});
    QVERIFY(hidden.ok);
    QVERIFY(hidden.load("g_ZuanKong", "钻孔表"));
    hidden.grid().setCurrentIndex(hidden.model().index(1, hidden.grid().lastVisibleColumn()));
    QTest::keyClick(&hidden.grid(), Qt::Key_Return);
    QVERIFY(hidden.model().isNewRow(3));
    QCOMPARE(hidden.cell(3, "ChangDiMiaoShu"), QString());
}

void CTQ_MainViewTest::deactivationStoresThePendingEdit()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QVERIFY(w.model().setData(w.index(0, "ChangDiMiaoShu"), QStringLiteral("洞穴")));
    QVERIFY(w.view.CanLeaveTable());
    QVERIFY(!w.model().hasPendingEdit());
    QCOMPARE(w.db.value("SELECT ChangDiMiaoShu FROM g_ZuanKong WHERE ZuanKongBianHao = 'ZK1'"), std::string("洞穴"));
}

void CTQ_MainViewTest::refusedNewRowStaysAsTyped_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter at the last column") << int(Qt::Key_Return);
    QTest::newRow("Up") << int(Qt::Key_Up);
}

void CTQ_MainViewTest::refusedNewRowStaysAsTyped()
{
    // Regression: Enter at the last column dropped a refused new row with all it held; Up kept it.
    QFETCH(int, key);
    Window w({"INSERT INTO g_ZuanKongMX (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, CengXuHao, KaiShiShenDu, "
              "JieShuShenDu) VALUES (0, 1, 1, 1, 0.0, 3.5)"});
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKongMX", "钻孔明细表"));
    QCOMPARE(w.model().rowCount(), 1);
    w.grid().setCurrentIndex(w.model().index(0, w.grid().lastVisibleColumn()));
    QTest::keyClick(&w.grid(), Qt::Key_Return);
    QVERIFY(w.model().isNewRow(1));
    // Hole 9 is not in the borehole table.
    const std::pair<const char*, QString> typed[] = {
        {"ZuanKongXuHao", QStringLiteral("9")},
        {"CengXuHao", QStringLiteral("2")},
        {"KaiShiShenDu", QStringLiteral("3.5")},
        {"JieShuShenDu", QStringLiteral("6.5")},
    };
    for (const auto& [field, text] : typed)
        QVERIFY(w.model().setData(w.index(1, field), text));
    w.grid().setCurrentIndex(w.model().index(1, w.grid().lastVisibleColumn()));
    QTest::keyClick(&w.grid(), Qt::Key(key));

    QCOMPARE(w.messages.shown().size(), size_t(1));
    QVERIFY(QString::fromStdString(w.messages.texts().front()).contains(QStringLiteral("没有相关数据")));
    QCOMPARE(w.model().rowCount(), 2);
    QVERIFY(w.model().isNewRow(1));
    QVERIFY(w.model().hasPendingEdit());
    QCOMPARE(w.grid().currentIndex().row(), 1);
    for (const auto& [field, text] : typed)
        QCOMPARE(w.cell(1, field), text);
    QCOMPARE(w.db.value("SELECT COUNT(*) FROM g_ZuanKongMX"), std::string("1"));

    // Corrected, the same key writes it.
    w.messages.clear();
    QVERIFY(w.model().setData(w.index(1, "ZuanKongXuHao"), QStringLiteral("1")));
    w.grid().setCurrentIndex(w.model().index(1, w.grid().lastVisibleColumn()));
    QTest::keyClick(&w.grid(), Qt::Key(key));
    QCOMPARE(w.messages.shown().size(), size_t(0));
    QCOMPARE(w.db.value("SELECT KaiShiShenDu || '-' || JieShuShenDu FROM g_ZuanKongMX WHERE CengXuHao = 2"),
             std::string("3.5-6.5"));
}

void CTQ_MainViewTest::aStaleWindowWritesNothingAndReadsTheTableAgain()
{
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKongTJ", "钻孔统计表"));
    QCOMPARE(w.model().rowCount(), 2);
    // Computed again elsewhere: the rowids are reused by other rows.
    QVERIFY(w.db.exec("DELETE FROM g_ZuanKongTJ; INSERT INTO g_ZuanKongTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, "
                      "ShuLiang, DanJia, XiShu, JinE) VALUES (1, 0, 1, 7.0, 40.0, 1.0, 280.0), "
                      "(1, 0, 2, 3.0, 50.0, 1.0, 150.0), (1, 0, 3, 2.0, 60.0, 1.0, 120.0)"));
    w.grid().setCurrentIndex(w.index(0, "ShuLiang"));
    QVERIFY(w.model().setData(w.index(0, "ShuLiang"), QStringLiteral("12")));
    w.grid().setCurrentIndex(w.index(1, "ShuLiang"));

    QCOMPARE(w.messages.texts(), std::vector<std::string>{"记录已被其他程序修改或删除，请刷新后重试。"});
    QCOMPARE(w.db.value("SELECT group_concat(ShuLiang || '/' || JinE, ' ') FROM g_ZuanKongTJ"),
             std::string("7.0/280.0 3.0/150.0 2.0/120.0"));
    // The window reads the table again.
    QTRY_COMPARE(w.model().rowCount(), 3);
    QVERIFY(!w.model().hasPendingEdit());
    QCOMPARE(w.cell(0, "ShuLiang"), QStringLiteral("7"));
    QCOMPARE(w.messages.shown().size(), size_t(1));
}

void CTQ_MainViewTest::upOrDownStoresTheRowWhenNoRowFollows_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Up") << int(Qt::Key_Up);
    QTest::newRow("Down") << int(Qt::Key_Down);
}

void CTQ_MainViewTest::upOrDownStoresTheRowWhenNoRowFollows()
{
    // Regression: the first row of a new table was only written when the window closed; Up and
    // Down had no row to go to and did nothing.
    QFETCH(int, key);
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表", 7));
    w.grid().setFocus();
    QTest::keyClick(&w.grid(), Qt::Key_Return);
    QVERIFY(w.model().isNewRow(0));
    w.type(0, "ZuanKongXuHao", QStringLiteral("1"));
    // The last value is still in its editor when the key comes.
    QLineEdit* editor = typeWithoutEnter(w, 0, "ZuanKongBianHao", QStringLiteral("ZK1"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key(key));
    QApplication::processEvents();
    QCOMPARE(w.db.value("SELECT ZuanKongXuHao || '/' || ZuanKongBianHao FROM g_ZuanKong WHERE GongChengXuHao = 7"),
             std::string("1/ZK1"));
    QVERIFY(!w.model().hasPendingEdit());
    QCOMPARE(w.model().rowCount(), 1);
    QCOMPARE(w.grid().currentIndex().row(), 0);

    // A row that cannot be stored stays in edit, with the caret on the cell it was refused for.
    QVERIFY(w.model().setData(w.index(0, "ZuanKongXuHao"), QString()));
    w.grid().setCurrentIndex(w.index(0, "ZuanKongBianHao"));
    QTest::keyClick(&w.grid(), Qt::Key(key));
    QCOMPARE(w.messages.texts(), std::vector<std::string>{kNullKeyMessage});
    QVERIFY(w.model().hasPendingEdit());
    QCOMPARE(w.grid().currentIndex(), w.index(0, "ZuanKongXuHao"));
    QVERIFY(w.grid().openEditor());
    QCOMPARE(w.db.value("SELECT ZuanKongXuHao FROM g_ZuanKong WHERE GongChengXuHao = 7"), std::string("1"));
}

void CTQ_MainViewTest::refusedValueKeepsTheCaretInItsRow_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("Tab") << int(Qt::Key_Tab);
}

void CTQ_MainViewTest::refusedValueKeepsTheCaretInItsRow()
{
    // Regression: after "必须是数值" the caret went on to the next cell or row as if the value had
    // been taken, and the row's other edit was written there. It stays on the refused cell, in
    // edit (this test once expected the row's first column).
    QFETCH(int, key);
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QVERIFY(w.model().setData(w.index(0, "ChangDiMiaoShu"), QStringLiteral("沙漠")));
    QLineEdit* editor = typeWithoutEnter(w, 0, "ShuiWeiShenDu", QStringLiteral("abc"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key(key));
    QApplication::processEvents();
    QCOMPARE(w.messages.texts(), std::vector<std::string>{"“水位深度(m)”的数据必须是数值。"});
    QCOMPARE(w.grid().currentIndex(), w.index(0, "ShuiWeiShenDu"));
    QCOMPARE(w.editorText(), QStringLiteral("abc"));
    QVERIFY(w.model().hasPendingEdit());
    QCOMPARE(w.cell(0, "ShuiWeiShenDu"), QStringLiteral("1.2"));
    QCOMPARE(w.db.value("SELECT ChangDiMiaoShu FROM g_ZuanKong WHERE ZuanKongBianHao = 'ZK1'"), std::string("平原"));
}

void CTQ_MainViewTest::ctrlVPastesIntoTheCurrentCellAsTyped_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("text, first line only") << "ChangDiMiaoShu" << QStringLiteral("沙漠\r\n第二行\n") << QStringLiteral("沙漠")
                                           << QString();
    QTest::newRow("number") << "ShuiWeiShenDu" << QStringLiteral("3.75") << QStringLiteral("3.75") << QString();
    QTest::newRow("coded entry stores its number")
        << "ShiFouChuiZhi" << QStringLiteral("0 水平孔或斜孔") << QStringLiteral("0") << QString();
    QTest::newRow("refused") << "ShuiWeiShenDu" << QStringLiteral("深") << QStringLiteral("1.2")
                             << QStringLiteral("“水位深度(m)”的数据必须是数值。");
}

void CTQ_MainViewTest::ctrlVPastesIntoTheCurrentCellAsTyped()
{
    QFETCH(QString, field);
    QFETCH(QString, clipboard);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    const QByteArray name = field.toUtf8();
    w.grid().setCurrentIndex(w.index(0, name.constData()));
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(&w.grid(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.cell(0, name.constData()), stored);
    if (message.isEmpty()) {
        QVERIFY(w.messages.shown().empty());
        // A typed edit: written when the row is left.
        w.grid().setCurrentIndex(w.index(1, name.constData()));
        const std::string sql = "SELECT " + field.toStdString() + " FROM g_ZuanKong WHERE ZuanKongBianHao = 'ZK1'";
        QCOMPARE(QString::fromStdString(w.db.value(sql)), stored);
    } else {
        QCOMPARE(w.messages.texts(), std::vector<std::string>{message.toStdString()});
        QCOMPARE(w.grid().currentIndex(), w.index(0, name.constData()));
        QCOMPARE(w.editorText(), clipboard);
    }
}

void CTQ_MainViewTest::negativeRatioIsRefusedByTheDatabaseNamingTheCaption()
{
    // Issue 40: a technical-work ratio of -1.2 was taken and the fee report printed a negative
    // fee. The database refuses it, and the window says so by the column's caption.
    Window w({"DELETE FROM u_JiShuBL WHERE GongChengXuHao = 1",
              "INSERT INTO u_JiShuBL (GongChengXuHao, BiaoZhunXuHao, XiangMu1, JiShuBiLi) VALUES (1, 0, '甲级', 0.3), "
              "(1, 0, '乙级', 0.25)"});
    QVERIFY(w.ok);
    QVERIFY(w.load("u_JiShuBL", "技术比例表"));
    w.arrowTo("JiShuBiLi");
    w.typeKeys(QStringLiteral("-1.2"));
    QTest::keyClick(w.keyTarget(), Qt::Key_Down);
    QApplication::processEvents();
    QCOMPARE(w.messages.texts(),
             std::vector<std::string>{"“技术工作比例”的数据不能为负数：价格、比例和系数不能小于 0。\n\n请修改输入的数据。"});
    QCOMPARE(w.db.value("SELECT min(JiShuBiLi) FROM u_JiShuBL WHERE GongChengXuHao = 1"), std::string("0.25"));

    // 0 may be meant, and is written.
    w.messages.clear();
    QCOMPARE(w.grid().currentIndex().row(), 0);
    w.arrowTo("JiShuBiLi");
    w.typeKeys(QStringLiteral("0"));
    QTest::keyClick(w.keyTarget(), Qt::Key_Down);
    QApplication::processEvents();
    QVERIFY(w.messages.shown().empty());
    QCOMPARE(w.db.value("SELECT min(JiShuBiLi) FROM u_JiShuBL WHERE GongChengXuHao = 1"), std::string("0.0"));
}

void CTQ_MainViewTest::refusedValueStopsTheClose()
{
    // Regression: 5.5 typed in 水位深度, Tab, "ZK99X" typed in 是否垂直孔, then the window (or the
    // program) closed: the message came and the window closed, losing what was typed.
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    w.arrowTo("ShuiWeiShenDu");
    w.typeKeys(QStringLiteral("5.5"));
    QTest::keyClick(w.keyTarget(), Qt::Key_Tab);
    QCOMPARE(w.grid().currentIndex(), w.index(0, "ShiFouChuiZhi"));
    w.typeKeys(QStringLiteral("ZK99X"));

    QVERIFY(!w.view.CanLeaveTable());
    QCOMPARE(w.messages.texts(), std::vector<std::string>{"“是否垂直孔”的数据必须是数值。"});
    // The cell is in edit again with the text as typed; the row keeps its other edit.
    QVERIFY(w.grid().openEditor());
    QCOMPARE(w.grid().currentIndex(), w.index(0, "ShiFouChuiZhi"));
    QCOMPARE(w.editorText(), QStringLiteral("ZK99X"));
    QCOMPARE(w.cell(0, "ShuiWeiShenDu"), QStringLiteral("5.5"));
    QCOMPARE(w.db.value("SELECT ShuiWeiShenDu FROM g_ZuanKong WHERE ZuanKongBianHao = 'ZK1'"), std::string("1.2"));

    // Corrected, the close goes on and writes the row.
    QTest::keyClick(w.keyTarget(), Qt::Key_A, Qt::ControlModifier);
    w.typeKeys(QStringLiteral("0"));
    QVERIFY(w.view.CanLeaveTable());
    w.view.CloseTable();
    QCOMPARE(w.messages.shown().size(), size_t(1));
    QCOMPARE(w.db.value("SELECT ShuiWeiShenDu || '/' || ShiFouChuiZhi FROM g_ZuanKong WHERE ZuanKongBianHao = 'ZK1'"),
             std::string("5.5/0"));
}

void CTQ_MainViewTest::refusedRowStopsTheClose()
{
    // A row the database refuses (ZK2 takes the number of ZK1) stops the close too, and stays in
    // edit; Esc gives it up and the close goes on.
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QTest::keyClick(&w.grid(), Qt::Key_Down);
    w.arrowTo("ZuanKongXuHao");
    w.typeKeys(QStringLiteral("1"));
    QTest::keyClick(w.keyTarget(), Qt::Key_Tab);
    QVERIFY(!w.view.CanLeaveTable());
    QCOMPARE(w.messages.texts(), std::vector<std::string>{kDuplicateMessage});
    QVERIFY(w.model().hasPendingEdit());
    QCOMPARE(w.cell(1, "ZuanKongXuHao"), QStringLiteral("1"));

    QTest::keyClick(&w.grid(), Qt::Key_Escape);
    QVERIFY(w.view.CanLeaveTable());
    w.view.CloseTable();
    QCOMPARE(w.db.value("SELECT ZuanKongXuHao FROM g_ZuanKong WHERE ZuanKongBianHao = 'ZK2'"), std::string("2"));
    QCOMPARE(w.messages.shown().size(), size_t(1));
}

void CTQ_MainViewTest::refusedCellStaysInEditForTheNextKeys_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QString>("stored");
    // The cell refuses what was typed: Enter leaves it.
    QTest::newRow("coded list") << "ShiFouJiuZK" << QStringLiteral("5") << int(Qt::Key_Return)
                                << QStringLiteral("“是否旧孔”的数据必须是下拉列表中的一项。") << QStringLiteral("1")
                                << QStringLiteral("1");
    QTest::newRow("number") << "ShuiWeiShenDu" << QStringLiteral("abc") << int(Qt::Key_Return)
                            << QStringLiteral("“水位深度(m)”的数据必须是数值。") << QStringLiteral("66")
                            << QStringLiteral("66.0");
    QTest::newRow("length") << "ZuanKongBianHao" << QString(51, QLatin1Char('K')) << int(Qt::Key_Return)
                            << QStringLiteral("“钻孔编号”的数据有51个字符，超过该字段可以保存的50个字符。")
                            << QStringLiteral("88") << QStringLiteral("88");
    // The database refuses the row's write: Down leaves the row.
    QTest::newRow("duplicate key") << "ZuanKongXuHao" << QStringLiteral("1") << int(Qt::Key_Down)
                                   << QString::fromUtf8(kDuplicateMessage) << QStringLiteral("8888")
                                   << QStringLiteral("8888");
    QTest::newRow("trigger") << "ShuiWeiShenDu" << QStringLiteral("150") << int(Qt::Key_Down)
                             << QStringLiteral("水位深度不能超过100米") << QStringLiteral("88") << QStringLiteral("88.0");
}

void CTQ_MainViewTest::refusedCellStaysInEditForTheNextKeys()
{
    // Regression: after the message the text was gone and the caret was on 钻孔序号 of the row; the
    // digits typed next renumbered the hole, whose detail rows followed.
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, message);
    QFETCH(QString, corrected);
    QFETCH(QString, stored);
    const QByteArray name = field.toUtf8();
    Window w({"CREATE TRIGGER deep BEFORE UPDATE OF ShuiWeiShenDu ON g_ZuanKong WHEN NEW.ShuiWeiShenDu > 100 "
              "BEGIN SELECT RAISE(ABORT, '水位深度不能超过100米'); END"});
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    const std::string table = "SELECT group_concat(ZuanKongXuHao || '/' || ZuanKongBianHao || '/' || "
                              "ifnull(ShuiWeiShenDu, '') || '/' || ShiFouJiuZK, ' ') FROM "
                              "(SELECT * FROM g_ZuanKong ORDER BY rowid)";
    const std::string before = w.db.value(table);
    // ZK2, from the first cell with the arrow keys.
    QTest::keyClick(&w.grid(), Qt::Key_Down);
    w.arrowTo(name.constData());
    const QModelIndex refused = w.index(1, name.constData());
    w.typeKeys(typed);
    QTest::keyClick(w.keyTarget(), Qt::Key(key));
    QApplication::processEvents();

    QCOMPARE(w.messages.texts(), std::vector<std::string>{message.toStdString()});
    QCOMPARE(w.grid().currentIndex(), refused);
    QVERIFY(w.grid().openEditor());
    QCOMPARE(w.editorText(), typed);
    // All of it selected: the next keys replace it.
    auto* line = qobject_cast<QLineEdit*>(w.keyTarget());
    QVERIFY(line);
    QCOMPARE(line->selectedText(), typed);
    QCOMPARE(w.db.value(table), before);

    w.typeKeys(corrected);
    QTest::keyClick(w.keyTarget(), Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(w.messages.shown().size(), size_t(1));
    QCOMPARE(w.grid().currentIndex().row(), 1);
    // The row is written when it is left; only the refused cell took the digits.
    QTest::keyClick(&w.grid(), Qt::Key_Down);
    QCOMPARE(w.messages.shown().size(), size_t(1));
    std::string expected = before;
    const std::string zk2 = w.db.value("SELECT ZuanKongXuHao || '/' || ZuanKongBianHao || '/' || "
                                       "ifnull(ShuiWeiShenDu, '') || '/' || ShiFouJiuZK FROM g_ZuanKong WHERE rowid = 3");
    const std::string wanted = field == "ZuanKongXuHao"     ? stored.toStdString() + "/ZK2//0"
                               : field == "ZuanKongBianHao" ? "2/" + stored.toStdString() + "//0"
                               : field == "ShuiWeiShenDu"   ? "2/ZK2/" + stored.toStdString() + "/0"
                                                            : "2/ZK2//" + stored.toStdString();
    QCOMPARE(zk2, wanted);
    expected.replace(expected.find("2/ZK2//0"), 8, wanted);
    QCOMPARE(w.db.value(table), expected);
}

void CTQ_MainViewTest::refusedCellIsTheOneShownCurrent_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // A key (with its modifiers), or "click" (a cell of ZK3), "same row" (another cell of ZK2),
    // "double-click" (a cell of ZK3), "header" (ZK3's row header), "column header" (钻孔编号's)
    // or "button" (the window's 导出 button).
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QString>("stored"); // ZK2's row afterwards (序号/编号/水位深度/是否旧孔)
    const QString coded = QStringLiteral("“是否旧孔”的数据必须是下拉列表中的一项。");
    const QString number = QStringLiteral("“水位深度(m)”的数据必须是数值。");
    const QString duplicate = QString::fromUtf8(kDuplicateMessage);
    auto codedRow = [&](const char* way) {
        QTest::addRow("coded list, %s", way) << "ShiFouJiuZK" << QStringLiteral("5") << way << coded
                                             << QStringLiteral("1") << QStringLiteral("2/ZK2//1");
    };
    auto numberRow = [&](const char* way) {
        QTest::addRow("number, %s", way) << "ShuiWeiShenDu" << QStringLiteral("abc") << way << number
                                         << QStringLiteral("66") << QStringLiteral("2/ZK2/66.0/0");
    };
    for (const char* way : {"Return", "Down", "Up", "PgDown", "Tab", "Shift+Tab", "Ctrl+Home", "Ctrl+PgDown",
                            "Alt+Left", "Meta+Down", "Ctrl+Shift+End", "click", "same row", "double-click", "header",
                            "column header", "button"}) {
        codedRow(way);
        numberRow(way);
    }
    // In a coded cell these open or walk its list.
    for (const char* way : {"Alt+Down", "Alt+Up", "Alt+PgDown"})
        numberRow(way);
    // The database refuses the row when it is left for another row.
    for (const char* way : {"Down", "Up", "Alt+Down", "Ctrl+End", "click", "double-click", "header", "button"})
        QTest::addRow("duplicate key, %s", way) << "ZuanKongXuHao" << QStringLiteral("1") << way << duplicate
                                                << QStringLiteral("8888") << QStringLiteral("8888/ZK2//0");
}

void CTQ_MainViewTest::refusedCellIsTheOneShownCurrent()
{
    // Regression: after a refusal by Down, Shift+Tab or a click into another cell, the refused
    // cell was in edit again, but the cell the user had gone to stayed shown as the current one
    // (its highlight and focus frame); after Esc the user saw the caret on ZK3 while the digits
    // they typed went into ZK2. And Up or Down from the cell's editor told the refusal twice, as
    // did Alt+Up, Alt+Left or Ctrl+Shift+End. Only the refused cell is shown current, before and
    // after Esc, the user is told once, and no command of the window runs.
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, way);
    QFETCH(QString, message);
    QFETCH(QString, corrected);
    QFETCH(QString, stored);
    const QByteArray name = field.toUtf8();
    Window w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    const std::string table = "SELECT group_concat(ZuanKongXuHao || '/' || ZuanKongBianHao || '/' || "
                              "ifnull(ShuiWeiShenDu, '') || '/' || ShiFouJiuZK, ' ') FROM "
                              "(SELECT * FROM g_ZuanKong ORDER BY rowid)";
    const std::string before = w.db.value(table);
    // The window active, so that the keys move the focus as they do in the program.
    w.view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.view));
    w.grid().setFocus();
    // ZK2, from the first cell with the arrow keys.
    QTest::keyClick(&w.grid(), Qt::Key_Down);
    w.arrowTo(name.constData());
    const QModelIndex refused = w.index(1, name.constData());
    w.typeKeys(typed);
    const QModelIndex elsewhere = w.index(2, "ZuanKongBianHao");
    int dialogs = 0;
    w.view.SetDialogRunner([&dialogs](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    if (way == "click" || way == "same row") {
        const QModelIndex target = way == "click" ? elsewhere : w.index(1, "ZuanKongBianHao");
        QTest::mouseClick(w.grid().viewport(), Qt::LeftButton, {}, w.grid().visualRect(target).center());
    } else if (way == "double-click") {
        QTest::mouseDClick(w.grid().viewport(), Qt::LeftButton, {}, w.grid().visualRect(elsewhere).center());
    } else if (way == "header") {
        QHeaderView* rows = w.grid().verticalHeader();
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                          QPoint(rows->width() / 2, rows->sectionViewportPosition(2) + rows->sectionSize(2) / 2));
    } else if (way == "column header") {
        QHeaderView* columns = w.grid().horizontalHeader();
        const int column = w.column("ZuanKongBianHao");
        QTest::mouseClick(columns->viewport(), Qt::LeftButton, {},
                          QPoint(columns->sectionViewportPosition(column) + columns->sectionSize(column) / 2,
                                 columns->height() / 2));
    } else if (way == "button") {
        QTest::mouseClick(w.view.GetButton(CTQ_MainView::IDC_BUTTON_EXPORT), Qt::LeftButton);
    } else if (way == "Shift+Tab") {
        QTest::keyClick(w.keyTarget(), Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
        const QKeyCombination key = QKeySequence::fromString(way)[0];
        QTest::keyClick(w.keyTarget(), key.key(), key.keyboardModifiers());
    }
    QApplication::processEvents();

    QCOMPARE(w.messages.texts(), std::vector<std::string>{message.toStdString()});
    QCOMPARE(dialogs, 0);
    QCOMPARE(w.grid().currentIndex(), refused);
    QCOMPARE(w.editorText(), typed);
    QCOMPARE(w.grid().selectionModel()->selectedIndexes(), QModelIndexList{refused});
    // Esc drops what was typed; the caret is still where it is shown.
    QTest::keyClick(w.keyTarget(), Qt::Key_Escape);
    QApplication::processEvents();
    QCOMPARE(w.grid().currentIndex(), refused);
    QCOMPARE(w.grid().selectionModel()->selectedIndexes(), QModelIndexList{refused});

    w.typeKeys(corrected);
    QTest::keyClick(w.keyTarget(), Qt::Key_Return);
    QApplication::processEvents();
    QTest::keyClick(&w.grid(), Qt::Key_Up);
    QApplication::processEvents();
    QCOMPARE(w.messages.shown().size(), size_t(1));
    std::string expected = before;
    expected.replace(expected.find("2/ZK2//0"), 8, stored.toStdString());
    QCOMPARE(w.db.value(table), expected);
}


QTEST_MAIN(CTQ_MainViewTest)
#include "CTQ_MainView_test.moc"
