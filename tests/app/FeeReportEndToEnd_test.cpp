// From a new project to the fee report, as a user does it: the project dialog, rows typed into the
// layer, borehole, borehole-layer and sample windows and the floating coefficient typed into its
// price table (keys into the grids, Enter from cell to cell), "全部数据统计", then
// "Olvenar报告". The document's figures are the statistics amounts with the ratios applied.
//
// With TQ_SCREENSHOT_DIR set, the main window after the report (fee_report_main_window.png) and the
// document itself are saved there.

#include "RunningProgram.h"

#include "app/CChildFrame.h"
#include "app/CProjectInitDialog.h"
#include "app/CommandIds.h"
#include "editor/CTQ_MainView.h"
#include "editor/RecordsetTableModel.h"
#include "editor/TableGridView.h"
#include "export/CStatReportEngine.h"
#include "ooxml/DocxDocument.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QtTest>

namespace
{
namespace fs = std::filesystem;
using Answer = IMessageService::Answer;

// Sends text as typed keys: a letter, digit or sign with its key, any other character (Chinese,
// as an input method commits it) as a key event carrying the text.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The field's text replaced by typed text: select all, then type.
void retype(QLineEdit* edit, const QString& text)
{
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    typeText(edit, text);
}

// The cell editor the grid has open, or null.
QWidget* openEditor(TableGridView& grid)
{
    for (QWidget* editor : grid.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!editor->isVisible())
            continue;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            return combo->lineEdit();
        return editor;
    }
    return nullptr;
}

// Types one cell as the user does in the grid: the first key opens the cell's editor (a text
// field, or a pick list that can be typed into), the rest goes into it, and Enter ends the cell
// and moves on; an empty text is just Enter. True when the grid moved on.
bool typeCell(TableGridView& grid, const QString& text)
{
    const QModelIndex before = grid.currentIndex();
    if (text.isEmpty()) {
        QTest::keyClick(&grid, Qt::Key_Return);
    } else {
        typeText(&grid, text.left(1));
        QWidget* editor = openEditor(grid);
        if (!editor)
            return false;
        typeText(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QApplication::processEvents();
    return grid.currentIndex() != before && !openEditor(grid);
}

// Types whole rows from the current cell on, one text per visible column ("" keeps the cell as
// it is); Enter in a row's last column writes the row and starts the next.
bool typeRows(TableGridView& grid, const std::vector<std::vector<QString>>& rows)
{
    for (const auto& row : rows) {
        if (grid.currentIndex().column() != grid.firstVisibleColumn())
            return false;
        for (const QString& text : row)
            if (!typeCell(grid, text))
                return false;
    }
    return true;
}

// The grid of the table window the menu command opens.
TableGridView* openTable(CMainFrame* frame, int command)
{
    frame->Action(command)->trigger();
    QApplication::processEvents();
    CChildFrame* child = frame->ActiveChildFrame();
    return child && child->View() ? child->View()->GetGrid() : nullptr;
}

// Clicks into an empty grid: the first row starts at its first cell.
void startFirstRow(TableGridView& grid)
{
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(20, 10));
}
}

class FeeReportEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void newProjectTypedRowsAllStatisticsThenTheFeeReport()
    {
        RunningProgram program;
        QVERIFY(program.started());
        QVERIFY(program.installReports());
        CMainFrame* frame = program.frame();
        frame->resize(1280, 900);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));

        // New project: code, name and investment typed; grade 甲级 and the two categories (field
        // work and laboratory) as the dialog offers them; temperature 20 °C and elevation 0 m give
        // the coefficient 1.0.
        program.dialogs.push([](QDialog& d) {
            auto& dialog = dynamic_cast<CProjectInitDialog&>(d);
            retype(dialog.CodeEdit(), "BJ-2024");
            retype(dialog.NameEdit(), "滨江路勘察");
            retype(dialog.InvestmentEdit(), "350");
            if (dialog.GradeCombo()->currentText() != "甲级" || !dialog.CategoryCheck(0)->isChecked() ||
                !dialog.CategoryCheck(1)->isChecked())
                return int(QDialog::Rejected);
            return ScriptedDialogs::PressOk(d);
        });
        frame->Action(CommandId::NewProject)->trigger();
        QCOMPARE(g_strCurProjectCode, std::string("BJ-2024"));
        QCOMPARE(g_nProjectGrade, 0);
        const int project = g_nCurProjectNo;
        QVERIFY(project >= 0);
        const std::string where = " WHERE GongChengXuHao=" + std::to_string(project);

        // 土层表: number, soil (1) or rock (0), code, four descriptions, grade.
        TableGridView* grid = openTable(frame, CommandId::DataFirst + 0);
        QVERIFY(grid);
        startFirstRow(*grid);
        QVERIFY(typeRows(*grid, {{"1", "1", "1", "", "", "", "", "1"}, {"2", "1", "2", "", "", "", "", "2"}}));
        QCOMPARE(program.rows("SELECT TuCengLeiXingXuHao, TuShiLeiXing, JiBieXuHao FROM g_TuCeng" + where +
                              " ORDER BY 1"),
                 (std::vector<std::string>{"1|1|1", "2|1|2"}));

        // 钻孔表: number, code, water depth, vertical, existing hole, takes part, then the
        // defaults. ZK1 is an existing hole, ZK2 a new one.
        grid = openTable(frame, CommandId::DataFirst + 1);
        QVERIFY(grid);
        startFirstRow(*grid);
        QVERIFY(typeRows(*grid, {{"1", "ZK1", "", "1", "1", "1", "", "", "", "", "", ""},
                                 {"2", "ZK2", "", "1", "0", "1", "", "", "", "", "", ""}}));
        QCOMPARE(program.rows("SELECT ZuanKongBianHao, ShiFouChuiZhi, ShiFouJiuZK, ShiFouCanYu FROM g_ZuanKong" + where +
                              " ORDER BY ZuanKongXuHao"),
                 (std::vector<std::string>{"ZK1|1|1|1", "ZK2|1|0|1"}));

        // 钻孔明细表: hole, layer number, from, to, layer type.
        grid = openTable(frame, CommandId::DataFirst + 5);
        QVERIFY(grid);
        startFirstRow(*grid);
        QVERIFY(typeRows(*grid, {{"1", "1", "0", "10", "1", "", "", ""},
                                 {"2", "1", "0", "4", "1", "", "", ""},
                                 {"2", "2", "4", "10", "2", "", "", ""}}));
        QCOMPARE(program.rows("SELECT ZuanKongXuHao, KaiShiShenDu, JieShuShenDu, TuCengLeiXingXuHao FROM g_ZuanKongMX" +
                              where + " ORDER BY ZuanKongXuHao, CengXuHao"),
                 (std::vector<std::string>{"1|0.0|10.0|1", "2|0.0|4.0|1", "2|4.0|10.0|2"}));

        // 取样表: number, code (naming its hole), water depth, depth, sampler, takes part, defaults.
        // Sampler 2 锤击法厚壁取土器 by depth, sampler 1 扰动取土 at any depth.
        grid = openTable(frame, CommandId::DataFirst + 3);
        QVERIFY(grid);
        startFirstRow(*grid);
        QVERIFY(typeRows(*grid, {{"1", "ZK1-1", "", "5", "2", "1", "", "", "", "", ""},
                                 {"2", "ZK2-1", "", "3", "2", "1", "", "", "", "", ""},
                                 {"3", "ZK2-2", "", "8", "1", "1", "", "", "", "", ""}}));
        QCOMPARE(program.rows("SELECT TuYangBianHao, QuYangShenDu, QuYangQiXuHao FROM g_QuYang" + where +
                              " ORDER BY TuYangXuHao"),
                 (std::vector<std::string>{"ZK1-1|5.0|2", "ZK2-1|3.0|2", "ZK2-2|8.0|1"}));

        // 浮动系数表 (the project's copy of the library): its one row, every investment, gets the
        // coefficient 0.1.
        grid = openTable(frame, CommandId::UserFirst + 0);
        QVERIFY(grid);
        QCOMPARE(grid->model()->rowCount(), 1);
        grid->setCurrentIndex(grid->model()->index(0, grid->firstVisibleColumn()));
        QVERIFY(typeRows(*grid, {{"", "", "0.1", ""}}));
        QCOMPARE(program.rows("SELECT TouZiQiShiZhi, TouZiZhongZhiZhi, FuDongXiShu, FuDongXiShu2 FROM u_FuDongXS" +
                              where),
                 std::vector<std::string>{"0.0|-1.0|0.1|0.0"});
        QVERIFY(program.messages->texts().empty());

        frame->Action(CommandId::StatAllTables)->trigger();
        QCOMPARE(program.messages->texts(), std::vector<std::string>{"全部数据统计完成，10个统计表均已统计。"});

        // The statistics, by hand. Drilling, band 0..10 m, soil Ⅰ at 46 and Ⅱ at 71 yuan/m:
        //   ZK1 (existing) 10 m × 46 = 460.0; ZK2 4 m × 46 = 184.0 and 6 m × 71 = 426.0.
        //   All holes 1070.00, new holes only 610.00.
        // Samples, 锤击法厚壁取土器 at 0..30 m 40 yuan, 扰动取土 15 yuan:
        //   ZK1-1 (of the existing hole) 40, ZK2-1 40, ZK2-2 15: all 95.00, new holes 55.00.
        const auto sum = [&](const char* table, int pass) {
            const auto rows = program.rows("SELECT printf('%.2f', SUM(dSum)) FROM g_TJResult" + where + " AND TableName='" +
                                           table + "' AND HaveJiuZuanKong=" + std::to_string(pass));
            return rows.empty() ? std::string() : rows[0];
        };
        QCOMPARE(sum("g_ZuanKongDKTJ", 1), std::string("1070.00"));
        QCOMPARE(sum("g_ZuanKongDKTJ", 0), std::string("610.00"));
        QCOMPARE(sum("g_QuYangTJ", 1), std::string("95.00"));
        QCOMPARE(sum("g_QuYangTJ", 0), std::string("55.00"));
        // The amounts of the statistics tables (all holes) add up to the same sums.
        QCOMPARE(program.rows("SELECT printf('%.2f', SUM(JinE)) FROM g_ZuanKongDKTJ" + where),
                 std::vector<std::string>{"1070.00"});
        QCOMPARE(program.rows("SELECT printf('%.2f', SUM(JinE)) FROM g_QuYangTJ" + where),
                 std::vector<std::string>{"95.00"});

        program.messages->clear();
        program.messages->script({Answer::No}); // open the document later
        frame->Action(CommandId::FeeReport)->trigger();
        const fs::path result = program.database().parent_path() / "Output" / "BJ-2024" / "ResTQ_Report.docx";
        QCOMPARE(program.messages->texts(), std::vector<std::string>{"文件名: " + result.string() + " 现在打开吗?"});

        DocxDocument doc;
        QVERIFY(doc.Open(result).ok());
        const std::string text = doc.Text();
        // The fee, by hand: all holes 1070 + 95 = 1165.00, new holes 610 + 55 = 665.00, no
        // laboratory. Technical work 甲级 1.20: (1165.00 − 0.00) × 1.20 = 1398.00. Base price: the
        // new holes' physical work plus the technical work, 665.00 + 1398.00 = 2063.00. Floating
        // coefficient (1 + 0.1) × (1 + 0) = 1.10: the fee 2063.00 × 1.10 = 2269.30.
        for (const char* figure :
             {"工程名称：滨江路勘察", "工程编号：BJ-2024", "(1)钻孔概算小计：1070.00 (元)", "钻孔(仅新孔)概算小计：610.00 (元)",
              "取样概算小计：95.00 (元)", "取样(仅新孔)概算小计：55.00 (元)", "(1)所有合计：1165.00 (元)",
              "所有合计(仅新孔)：665.00 (元)", "岩土勘察技术比例系数：120.00％",
              "岩土勘察技术费用 = (1165.00 - 0.00) × 1.20 = 1398.00(元)", "总计工程勘察实物工作收费 = 665.00(元)",
              "总计工程勘察收费基准价 = 665.00 + 1398.00 = 2063.00 (元)", "该工程浮动系数为 = 10.00％",
              "总计工程勘察收费 = 2063.00 × 1.10 = 2269.30(元)"})
            QVERIFY2(text.find(figure) != std::string::npos, (std::string(figure) + "\n" + text).c_str());

        const QString keep = qEnvironmentVariable("TQ_SCREENSHOT_DIR");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            QTest::qWait(300);
            QVERIFY(frame->grab().save(QDir(keep).filePath("fee_report_main_window.png"), "PNG"));
            std::error_code error;
            fs::copy_file(result, fs::path(keep.toStdString()) / "fee_report_e2e.docx",
                          fs::copy_options::overwrite_existing, error);
            QVERIFY(!error);
        }
    }
};

QTEST_MAIN(FeeReportEndToEndTest)
#include "FeeReportEndToEnd_test.moc"
