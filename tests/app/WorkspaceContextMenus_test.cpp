// Every command of the workspace tabs' pop-up menus, chosen as the user chooses it: a right click
// in the tab's list, a click on the entry (through the sub-menu for the styles). The menu deletes
// itself when it closes, and the commands show boxes and dialogs whose event loops carry that
// deletion out; a command run from inside the menu's handling of the click left the menu working
// on freed memory (the program aborted after "生成表格" on 标贯统计表 and 确定 on "没有生成Excel文件!").
// So every command must run only after the click is handled: it has done nothing when the click
// returns, and it is done once the events queued by then are handled. Under the sanitizer build a
// use of the freed menu stops the test.

#include "RunningProgram.h"

#include "app/CBaseDataView.h"
#include "app/CMakeTableDialog.h"
#include "app/CMoneyView.h"
#include "app/CSumView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace
{
// What a modal box or dialog does while it is up: it runs an event loop of its own, and a menu
// that closed with WA_DeleteOnClose is deleted there.
void runModalLoop()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

// The tab's pop-up menu, opened by a right click on the viewport of its list at a point.
QMenu* openContextMenu(QWidget* viewport, const QPoint& at)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* findAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

std::string joined(const std::vector<std::string>& texts)
{
    std::string out;
    for (const std::string& text : texts)
        out += "[" + text + "]";
    return out;
}

using Check = std::function<bool(RunningProgram&)>;

struct MenuCase
{
    const char* name;
    int tab;             // 0 基本数据, 2 统计
    int row;             // the list row right-clicked
    QStringList entries; // the entry, after the sub-menu that holds it
    Check done;          // true once the command has done its work
    std::function<void(RunningProgram&)> prepare = {};
};

Check style(int tab, WorkspaceListView::Style wanted)
{
    return [tab, wanted](RunningProgram& program) {
        auto* view = qobject_cast<WorkspaceListView*>(program.frame()->WorkspaceTabs()->widget(tab));
        return view->GetStyle() == wanted;
    };
}

Check activeWindow(const char* title)
{
    return [title](RunningProgram& program) {
        // The current window: a pop-up menu may have taken the activation from the main window.
        QMdiSubWindow* current = program.frame()->MdiArea()->currentSubWindow();
        return current && current->windowTitle() == QString(title);
    };
}

Check messageShown(const std::string& part)
{
    return [part](RunningProgram& program) {
        for (const std::string& text : program.messages->texts())
            if (text.find(part) != std::string::npos)
                return true;
        return false;
    };
}

// The source database file and the project in it, as the re-imports ask for them (a database
// file, as the main menu's "从Sorvig…" commands last chose).
void scriptImportSource(RunningProgram& program)
{
    static TempDir dir;
    const std::filesystem::path source = dir / "勘察.db";
    if (!std::filesystem::exists(source))
        QVERIFY(RunningProgram::createImportSource(source));
    program.frame()->BaseDataView()->m_nImportSource = 0;
    program.answerImportSource(source);
}

void acceptMakeTable(RunningProgram& program)
{
    program.dialogs.push(ScriptedDialogs::Accept<CMakeTableDialog>());
    program.messages->script({IMessageService::Answer::No}); // do not open the workbook now
}

using Style = WorkspaceListView::Style;
const QString kStyles = "显示方式(&F)";

const MenuCase kCases[] = {
    {"统计: 大图标", 2, 4, {kStyles, "大图标(&L)"}, style(2, Style::Icon)},
    {"统计: 小图标", 2, 4, {kStyles, "小图标(&S)"}, style(2, Style::SmallIcon)},
    {"统计: 列表", 2, 4, {kStyles, "列表(&T)"}, style(2, Style::List)},
    {"统计: 打开", 2, 4, {"打开(&O)"}, activeWindow("标贯统计表")},
    {"统计: 生成统计表", 2, 1, {"生成统计表(&C)"}, activeWindow("钻孔统计表")},
    {"统计: 生成表格, no rows to export", 2, 4, {"生成表格(&E)"}, messageShown("没有生成Excel文件!"),
     [](RunningProgram& program) {
         QVERIFY(program.exec("DELETE FROM g_YuanWeiMX1; DELETE FROM g_YuanWeiMX2; DELETE FROM g_YuanWeiCS;"));
         acceptMakeTable(program);
     }},
    {"统计: 生成表格, a workbook", 2, 1, {"生成表格(&E)"}, messageShown("文件名: "), acceptMakeTable},
    {"统计: 详细", 2, 4, {kStyles, "详细(&D)"}, style(2, Style::Report),
     [](RunningProgram& program) { program.frame()->SumView()->SetStyle(Style::List); }},
    {"基本数据: 大图标", 0, 1, {kStyles, "大图标(&L)"}, style(0, Style::Icon)},
    {"基本数据: 小图标", 0, 1, {kStyles, "小图标(&S)"}, style(0, Style::SmallIcon)},
    {"基本数据: 列表", 0, 1, {kStyles, "列表(&T)"}, style(0, Style::List)},
    {"基本数据: 从勘察中重新导入数据", 0, 1, {"从勘察中重新导入数据(&I)"},
     [](RunningProgram& program) { return program.count("g_ZuanKong") == 8; }, scriptImportSource},
    {"基本数据: 重新导入所有数据", 0, 0, {"重新导入所有数据(&A)"},
     [](RunningProgram& program) { return program.count("g_TuCeng") == 8; }, scriptImportSource},
    {"基本数据: 重新导入, no project", 0, 0, {"重新导入所有数据(&A)"}, messageShown("没有打开的工程，不能导入数据！"),
     [](RunningProgram& program) {
         CProjectInitDialog::ProjectChoice none = program.app->CurrentProject();
         none.number = -2;
         program.app->SetCurrentProject(none);
     }},
    {"基本数据: 详细", 0, 1, {kStyles, "详细(&D)"}, style(0, Style::Report),
     [](RunningProgram& program) { program.frame()->BaseDataView()->SetStyle(Style::List); }},
};
} // namespace

class WorkspaceContextMenusTest : public QObject
{
    Q_OBJECT

private slots:
    void everyCommandRunsAfterItsMenuHasClosed()
    {
        for (const MenuCase& c : kCases) {
            const QByteArray name = c.name;
            RunningProgram program;
            QVERIFY2(program.openStatisticsProject(), name);
            QVERIFY2(program.installReports(), name);
            // A command that ran inside the click would meet these loops before the click returned.
            bool inClick = false;
            bool shownInClick = false;
            program.messages->whileShown = [&] {
                shownInClick = shownInClick || inClick;
                runModalLoop();
            };
            program.dialogs.whileShown = program.messages->whileShown;
            if (c.prepare)
                c.prepare(program);

            CMainFrame* frame = program.frame();
            frame->ShowWorkspaceBar(true);
            frame->WorkspaceTabs()->setCurrentIndex(c.tab);
            auto* view = qobject_cast<WorkspaceListView*>(frame->WorkspaceTabs()->widget(c.tab));
            QVERIFY2(view, name);
            QListWidget* list = view->List();
            const QPoint at = list->visualItemRect(list->item(c.row)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QPointer<QMenu> menu = openContextMenu(list->viewport(), at);
            QVERIFY2(menu, name);
            QPointer<QMenu> target = menu;
            for (qsizetype i = 0; i + 1 < c.entries.size(); ++i) {
                QAction* holder = findAction(target, c.entries[i]);
                QVERIFY2(holder && holder->menu(), name);
                QTest::mouseClick(target, Qt::LeftButton, {}, target->actionGeometry(holder).center());
                QTRY_VERIFY2(holder->menu()->isVisible(), name);
                target = holder->menu();
            }
            QAction* action = findAction(target, c.entries.back());
            QVERIFY2(action && action->isEnabled(), name);
            QVERIFY2(!c.done(program), name);

            inClick = true;
            QTest::mouseClick(target, Qt::LeftButton, {}, target->actionGeometry(action).center());
            inClick = false;
            QVERIFY2(!c.done(program), name + ": the command ran inside the menu's click");
            QVERIFY2(!shownInClick, name);
            QTRY_VERIFY2(c.done(program), name + ": the command did not run; messages: " +
                                              QByteArray::fromStdString(joined(program.messages->texts())) +
                                              " dialogs: " + QByteArray::fromStdString(joined(program.dialogs.shown)));
            QTRY_VERIFY2(!menu, name + ": the menu was not deleted");
            QVERIFY2(!shownInClick, name);
        }
    }

    // The price tables tab has no pop-up menu: a right click opens none.
    void priceTablesTabOpensNoMenu()
    {
        RunningProgram program;
        QVERIFY(program.started());
        CMainFrame* frame = program.frame();
        frame->ShowWorkspaceBar(true);
        frame->WorkspaceTabs()->setCurrentIndex(1);
        CMoneyView* view = frame->MoneyView();
        QVERIFY(!openContextMenu(view->viewport(), view->visualItemRect(view->topLevelItem(0)).center()));
    }
};

QTEST_MAIN(WorkspaceContextMenusTest)
#include "WorkspaceContextMenus_test.moc"
