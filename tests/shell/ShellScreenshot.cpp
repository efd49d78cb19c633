// Saves pictures of the program with a project open: the main window with each of the three
// workspace tabs in front (workspace_data.png, workspace_price.png, workspace_stat.png), the
// statistics tab's pop-up menu (workspace_stat_menu.png), the options dialog (options.png), the
// table-generation dialog (make_table.png) and the New project dialog with its investigation
// import ticked (new_project_import.png), into the folder named by the first argument. Run it
// under a display server (Xvfb).

#include "RunningProgram.h"

#include "app/AppGlobals.h"
#include "app/CBaseDataView.h"
#include "app/CMakeTableDialog.h"
#include "app/CProjectInitDialog.h"
#include "app/COptionsDialog.h"
#include "app/CSumView.h"
#include "app/StatisticsCommand.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

namespace
{
bool save(QWidget* widget, const QString& folder, const QString& name)
{
    QTest::qWait(300);
    const bool saved = widget->grab().save(QDir(folder).filePath(name), "PNG");
    std::printf("%s %s\n", qPrintable(name), saved ? "saved" : "NOT SAVED");
    return saved;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: shell_screenshot OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    RunningProgram program;
    if (!program.openStatisticsProject()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    CMainFrame* frame = program.frame();
    frame->SetStatusPaneText(1, g_strCurProjectName);
    frame->SetStatusPaneText(2, g_strCurProjectCode);
    frame->ShowWorkspaceBar(true);
    StatisticsCommand::ComputeOne("g_ZuanKongTJ", *program.messages, frame);
    frame->SumView()->OpenStatTable("钻孔统计表");

    bool ok = true;
    const char* names[] = {"workspace_data.png", "workspace_price.png", "workspace_stat.png"};
    for (int tab = 0; tab < 3; ++tab) {
        frame->WorkspaceTabs()->setCurrentIndex(tab);
        ok = save(frame, folder, names[tab]) && ok;
    }
    frame->SumView()->List()->setCurrentRow(1);
    QMenu* menu = frame->SumView()->CreateContextMenu();
    menu->popup(frame->SumView()->List()->mapToGlobal(QPoint(60, 40)));
    ok = save(menu, folder, "workspace_stat_menu.png") && ok;
    menu->close();
    delete menu;

    COptionsDialog options(frame);
    options.show();
    ok = save(&options, folder, "options.png") && ok;
    options.close();

    CMakeTableDialog makeTable("g_ZuanKongDKTJ", *program.messages, frame);
    makeTable.show();
    ok = save(&makeTable, folder, "make_table.png") && ok;
    makeTable.close();

    CProjectInitDialog newProject(CProjectInitDialog::NewMode, *program.messages, frame);
    newProject.m_strProjectCode = "工程编号1";
    newProject.m_strProjectName = "工程名称1";
    newProject.OnInitDialog();
    newProject.ImportCheck()->setChecked(true);
    newProject.SourceRadio(1)->setChecked(true);
    newProject.show();
    ok = save(&newProject, folder, "new_project_import.png") && ok;
    newProject.close();
    return ok ? 0 : 1;
}
