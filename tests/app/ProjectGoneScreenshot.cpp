// Saves pictures of the program whose open project another program replaced: the main window
// with a table window of the project (project_gone_before.png), the message the program shows
// when the next command (全部数据统计) finds the project gone (project_gone_message.png: its text
// as the program said it, in the program's message box) and the main window after it closed the
// project (project_gone_closed.png), into the folder named by the first argument. Run it under a
// display server (Xvfb) with a window manager.

#include "RunningProgram.h"

#include "app/CommandIds.h"
#include "editor/QtMessageService.h"
#include "support/AnotherProgram.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

using ShellTestSupport::SaveFramed;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: shell_project_gone_screenshot OUTPUT_FOLDER\n");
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
    frame->resize(1200, 800);
    frame->show();
    frame->SetStatusPaneText(1, g_strCurProjectName);
    frame->SetStatusPaneText(2, g_strCurProjectCode);
    frame->ShowWorkspaceBar(true);
    frame->RunCommand(CommandId::DataFirst + 1); // 钻孔表
    bool ok = SaveFramed(frame, folder, "project_gone_before.png");

    // Another program deletes P1 and makes XY, which takes its number.
    if (!AnotherProgram::DeleteProject(program.database(), 1) ||
        !program.exec("INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC) VALUES "
                      "(1, 0, 'XY', '丙'), (1, 1, 'XY', '丙');")) {
        std::fprintf(stderr, "the project could not be replaced\n");
        return 1;
    }
    frame->Action(CommandId::StatAllTables)->trigger();
    if (program.messages->texts().size() != 1) {
        std::fprintf(stderr, "the command said %zu things\n", program.messages->texts().size());
        return 1;
    }
    bool shown = false;
    QTimer::singleShot(500, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shown = SaveFramed(box, folder, "project_gone_message.png");
            box->close();
        }
    });
    const RecordingMessageService::Shown& told = program.messages->shown().front();
    QtMessageService(frame).messageBox(told.text, told.caption, told.buttons, told.icon, told.defaultButton);
    ok = shown && ok;
    ok = SaveFramed(frame, folder, "project_gone_closed.png") && ok;
    return ok ? 0 : 1;
}
