// The price tables tab: the tree of groups and tables, and a double click that opens the user
// table of a caption (never the standard one) while a group only folds.

#include "RunningProgram.h"

#include "app/AppGlobals.h"
#include "app/CChildFrame.h"
#include "app/CMoneyView.h"
#include "db/ProjectCatalogueLists.h"
#include "editor/CTQ_MainView.h"

#include <iterator>
#include <vector>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

namespace
{
struct PriceGroup
{
    const char* group;
    std::vector<std::pair<const char*, const char*>> tables; // title, the table its window shows
};

// The tree as the user sees it: four groups, each with its tables in order.
const PriceGroup kPriceTree[] = {
    {"系数表",
     {{"浮动系数表", "u_FuDongXS"}, {"技术比例表", "u_JiShuBL"}, {"气温调整系数表", "u_QiWenXS"},
      {"高程调整系数表", "u_GaoChengXS"}, {"各阶段比例系数表", "u_TiaoZhengSX"}, {"专业调整系数表", "u_ZhuanYeTZXS"},
      {"作业准备比例系数表", "u_ZhunBeiBL"}, {"岩土工程调整系数表", "u_YTKTYYWFJTZXS"}}},
    {"划分表",
     {{"土质复杂程度表", "u_TuZhiFZCD"}, {"石质复杂程度表", "u_YanShiFZCD"}, {"深度划分表", "u_ShenDuHF"},
      {"压力划分表", "u_YaLiHF"}, {"岩土工程勘察类型表", "u_KanChaLX"}, {"室内试验项目表", "u_ShiNeiSYXM"},
      {"阶段表", "u_JieDuan"}, {"专业表", "u_ZhuanYe"}, {"取样器表", "u_QuYangQi"}}},
    {"岩土工程基价表",
     {{"钻孔基价表", "u_ZuanKongJJ"}, {"探井基价表", "u_TanJingJJ"}, {"取样基价表", "u_QuYangJJ"},
      {"原位测试基价表", "u_YuanWeiCSJJ"}}},
    {"室内试验基价表",
     {{"室内试验项目增加基价表", "u_ShiNeiSYZJJJ"}, {"水质试验基价表", "u_ShuiZhiFXJJ"},
      {"土工试验基价表", "u_TuGongSYJJ"}, {"岩样加工基价表", "u_YanYangJGJJ"},
      {"岩石物理力学分析基价表", "u_YanShiWLFXJJ"}, {"岩石化学分析基价表", "u_YanShiHXFXJJ"}}},
};
} // namespace

class CMoneyViewTest : public QObject
{
    Q_OBJECT

private slots:
    void treeHoldsTheFourGroupsWithTheirTables()
    {
        CMoneyView view;
        const std::vector<std::pair<QString, int>> groups = {
            {"系数表", 8}, {"划分表", 9}, {"岩土工程基价表", 4}, {"室内试验基价表", 6}};
        QCOMPARE(view.topLevelItemCount(), 4);
        std::size_t id = 0;
        for (int g = 0; g < 4; ++g) {
            QTreeWidgetItem* group = view.topLevelItem(g);
            QCOMPARE(group->text(0), groups[static_cast<std::size_t>(g)].first);
            QCOMPARE(group->childCount(), groups[static_cast<std::size_t>(g)].second);
            QVERIFY(group->isExpanded());
            QVERIFY(!group->icon(0).isNull());
            // The tables in the order of the user table list, so each group holds its ids.
            for (int c = 0; c < group->childCount(); ++c, ++id) {
                QCOMPARE(group->child(c)->text(0), QString::fromStdString(g_UserTableItems[id].text));
                QVERIFY(!group->child(c)->icon(0).isNull());
            }
        }
        QCOMPARE(id, g_UserTableItems.size());
    }

    // Issue 26: the tree navigation was not built. Down and up walk the 31 nodes in the order the
    // tree shows them, and the last node is the last table of the last group.
    void navigationWalksEveryNodeInTreeOrder()
    {
        CMoneyView view;
        QStringList expected;
        for (const PriceGroup& group : kPriceTree) {
            expected << group.group;
            for (const auto& table : group.tables)
                expected << table.first;
        }
        QStringList down;
        for (QTreeWidgetItem* item = view.topLevelItem(0); item; item = view.GetNextItem(item))
            down << item->text(0);
        QCOMPARE(down, expected);
        QStringList up;
        for (QTreeWidgetItem* item = view.GetLastItem(); item; item = view.GetPrevItem(item))
            up.prepend(item->text(0));
        QCOMPARE(up, expected);
        QCOMPARE(view.GetLastItem(view.topLevelItem(0))->text(0), QString("岩土工程调整系数表"));
        // Collapsed groups are walked all the same.
        view.collapseAll();
        QCOMPARE(view.GetNextItem(view.topLevelItem(1))->text(0), QString("土质复杂程度表"));
    }

    void findItemSearchesFromTheStartAndWrapsRound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("downward");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("start"); // empty: the selected node (岩石化学分析基价表)
        QTest::addColumn<QString>("found"); // empty: nothing
        QTest::newRow("down from a group") << "系数" << false << true << false << "系数表" << "浮动系数表";
        QTest::newRow("up to the parent") << "系数表" << false << false << false << "浮动系数表" << "系数表";
        QTest::newRow("down wraps to the first node") << "系数" << false << true << false << "" << "系数表";
        QTest::newRow("up wraps to the last node") << "分析" << false << false << false << "系数表" << "岩石化学分析基价表";
        QTest::newRow("the start itself is never found") << "岩石化学" << false << true << false << "" << "";
        QTest::newRow("empty text finds nothing") << "" << false << true << false << "系数表" << "";
        QTest::newRow("case ignored") << "ab" << false << true << false << "系数表" << "Ab_c d";
        QTest::newRow("case counted") << "ab" << true << true << false << "系数表" << "";
        QTest::newRow("whole word beside a blank") << "d" << false << true << true << "系数表" << "Ab_c d";
        QTest::newRow("not a whole word beside _") << "c" << false << true << true << "系数表" << "";
        QTest::newRow("whole word among Chinese") << "基价" << false << true << true << "系数表" << "岩土工程基价表";
    }

    void findItemSearchesFromTheStartAndWrapsRound()
    {
        QFETCH(QString, text);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, downward);
        QFETCH(bool, wholeWord);
        QFETCH(QString, start);
        QFETCH(QString, found);
        CMoneyView view;
        // An extra root node of ASCII text, first in the tree, for letter case and whole words.
        view.insertTopLevelItem(0, new QTreeWidgetItem(QStringList{"Ab_c d"}));
        view.setCurrentItem(view.GetLastItem());
        QTreeWidgetItem* from = nullptr;
        if (!start.isEmpty()) {
            const QList<QTreeWidgetItem*> named = view.findItems(start, Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(named.size(), 1);
            from = named.front();
        }
        QTreeWidgetItem* hit = view.FindItem(text, caseSensitive, downward, wholeWord, from);
        QCOMPARE(hit ? hit->text(0) : QString(), found);
    }

    // Every table node opens the project's own copy of its table (user command 32795 + its place
    // in the tree), never the standard copy, and shows the right table.
    void everyTableNodeOpensItsUserTable()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        CMainFrame* frame = program.frame();
        frame->ShowWorkspaceBar(true);
        frame->WorkspaceTabs()->setCurrentIndex(1);
        CMoneyView* view = frame->MoneyView();
        QCOMPARE(view->topLevelItemCount(), int(std::size(kPriceTree)));
        std::size_t id = 0;
        for (int g = 0; g < view->topLevelItemCount(); ++g) {
            const PriceGroup& expected = kPriceTree[g];
            QTreeWidgetItem* group = view->topLevelItem(g);
            QCOMPARE(group->text(0), QString(expected.group));
            QCOMPARE(group->childCount(), int(expected.tables.size()));
            for (int c = 0; c < group->childCount(); ++c, ++id) {
                const auto& [title, table] = expected.tables[std::size_t(c)];
                QTreeWidgetItem* node = group->child(c);
                QCOMPARE(node->text(0), QString(title));
                view->scrollToItem(node);
                doubleClickAt(view->viewport(), view->visualItemRect(node).center());
                auto* window = qobject_cast<CChildFrame*>(frame->MdiArea()->activeSubWindow());
                QVERIFY2(window && window->View(), title);
                QCOMPARE(window->windowTitle(), QString(title));
                QCOMPARE(window->View()->GetTableRequest().tableName, std::string(table));
                QVERIFY(!window->View()->GetTableRequest().showTemplateRows);
                QCOMPARE(window->View()->GetTableRequest().projectNo, 1);
                QCOMPARE(g_bTableOpen.user[id], 1);
                QCOMPARE(g_bTableOpen.standard[id], 0);
            }
        }
        QCOMPARE(id, std::size_t(27));
        QCOMPARE(frame->MdiArea()->subWindowList().size(), 27);
        QVERIFY(program.messages->texts().empty());
    }

    void doubleClickOpensTheUserTableEvenWhileUnlocked()
    {
        RunningProgram program;
        QVERIFY(program.started());
        CMainFrame* frame = program.frame();
        frame->ShowWorkspaceBar(true);
        frame->WorkspaceTabs()->setCurrentIndex(1);
        CMoneyView* view = frame->MoneyView();
        g_bStandardUnlocked = 1;

        QTreeWidgetItem* divisions = view->topLevelItem(1);
        QTreeWidgetItem* depth = divisions->child(2);
        QCOMPARE(depth->text(0), QString("深度划分表"));
        doubleClickAt(view->viewport(), view->visualItemRect(depth).center());
        QMdiSubWindow* active = frame->MdiArea()->activeSubWindow();
        QVERIFY(active);
        QCOMPARE(active->windowTitle(), QString("深度划分表"));
        QCOMPARE(g_bTableOpen.user[10], 1);
        QCOMPARE(g_bTableOpen.standard[10], 0);

        // A group folds and unfolds, and opens nothing.
        doubleClickAt(view->viewport(), view->visualItemRect(divisions).center());
        QVERIFY(!divisions->isExpanded());
        QCOMPARE(frame->MdiArea()->subWindowList().size(), 1);
        view->OpenTableItem("划分表");
        QCOMPARE(frame->MdiArea()->subWindowList().size(), 1);
        QVERIFY(program.messages->texts().empty());
    }

    void enterOnATableOpensIt()
    {
        // Regression: only a double click opened a table; Enter on the current one did nothing.
        RunningProgram program;
        QVERIFY(program.started());
        CMainFrame* frame = program.frame();
        frame->ShowWorkspaceBar(true);
        frame->WorkspaceTabs()->setCurrentIndex(1);
        CMoneyView* view = frame->MoneyView();
        QTreeWidgetItem* divisions = view->topLevelItem(1);
        divisions->setExpanded(true);
        view->setCurrentItem(divisions->child(2));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(frame->MdiArea()->activeSubWindow());
        QCOMPARE(frame->MdiArea()->activeSubWindow()->windowTitle(), QString("深度划分表"));
        // On a group it opens nothing.
        view->setCurrentItem(divisions);
        QTest::keyClick(view, Qt::Key_Enter);
        QCOMPARE(frame->MdiArea()->subWindowList().size(), 1);
        QVERIFY(program.messages->texts().empty());
    }
};

QTEST_MAIN(CMoneyViewTest)
#include "CMoneyView_test.moc"
