// The price tables tab: the tree of groups and tables, and a double click that opens the user
// table of a caption (never the standard one) while a group only folds.

#include "RunningProgram.h"

#include "app/AppGlobals.h"
#include "app/CMoneyView.h"
#include "db/ProjectCatalogueLists.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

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
};

QTEST_MAIN(CMoneyViewTest)
#include "CMoneyView_test.moc"
