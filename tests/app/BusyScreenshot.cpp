// Pictures of the boxes a table window's commands show (not a test), into the folder named by the
// first argument, each with the frame the window manager gives it:
//   import_value_out_of_range.png  导入 in 钻孔表 of a file whose 钻孔序号 is 40000
//   import_value_not_number.png    the same with "abc"
//   import_line_too_long.png       the same with a line of 3 MB
// and, while another program holds the fee database's write lock:
//   busy_statistics_one.png        数据统计 in 钻孔统计表
//   busy_workbook.png              成果表 of 钻孔统计表, which computes the table first
//   busy_import.png                导入 in 钻孔表
//   busy_restore.png               默认 in 钻孔基价表
// Run it under a display server with a window manager, e.g.
//   xvfb-run -a -s '-screen 0 1280x1024x24' bash -c 'openbox & sleep 1; shell_busy_screenshot DIR'

#include "RunningProgram.h"

#include "app/CChildFrame.h"
#include "app/CMakeTableDialog.h"
#include "app/CommandIds.h"
#include "db/GlobalConnections.h"
#include "editor/CImageButton.h"
#include "editor/CImportDialog.h"
#include "editor/CTQ_MainView.h"
#include "editor/QtMessageService.h"
#include "platform/GbkCodec.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fstream>

namespace
{
QString g_folder;

// Shows the last box the program recorded as the program shows it, and photographs it.
bool photographLast(RunningProgram& program, const QString& name)
{
    if (program.messages->shown().empty()) {
        std::printf("%s: nothing was said\n", qPrintable(name));
        return false;
    }
    const RecordingMessageService::Shown told = program.messages->shown().back();
    program.messages->clear();
    bool saved = false;
    QTimer::singleShot(600, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            saved = ShellTestSupport::SaveFramed(box, g_folder, name);
            box->close();
        }
    });
    QtMessageService(program.frame()).messageBox(told.text, told.caption, IMessageService::Buttons::Ok, told.icon,
                                                 IMessageService::Answer::Ok);
    return saved;
}

CTQ_MainView* openWindow(RunningProgram& program, int command)
{
    program.frame()->RunCommand(command);
    CChildFrame* child = program.frame()->ActiveChildFrame();
    return child ? child->View() : nullptr;
}

// 导入 in the window of the file at path, its caption line ticked, as the user imports.
void importFile(RunningProgram& program, CTQ_MainView* view, const std::string& path)
{
    program.dialogs.push(ScriptedDialogs::Accept<CImportDialog>([path](CImportDialog& d) {
        d.selectFile(QString::fromStdString(path));
        d.ColumnNamesCheck()->setChecked(true);
    }));
    view->GetButton(CTQ_MainView::IDC_BUTTON_IMPORT)->click();
}

std::string writeHoles(const QString& folder, const std::string& name, const std::string& utf8)
{
    std::string bytes;
    GbkCodec::fromUtf8(utf8, bytes).ok();
    const std::string path = QDir(folder).filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: shell_busy_screenshot OUTPUT_FOLDER\n");
        return 2;
    }
    CTQ_MainApp::InstallQtTranslations();
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);
    RunningProgram program;
    if (!program.openStatisticsProject() || !program.installReports()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    CMainFrame* frame = program.frame();
    frame->resize(1200, 800);
    frame->show();
    frame->SetStatusPaneText(1, program.app->Session().projectName);
    frame->SetStatusPaneText(2, program.app->Session().projectCode);
    frame->ShowWorkspaceBar(true);
    QTemporaryDir files;
    bool ok = true;

    CTQ_MainView* holes = openWindow(program, CommandId::DataFirst + 1);
    const struct
    {
        const char* line;
        const char* picture;
    } refused[] = {
        {"40000,ZK9", "import_value_out_of_range.png"},
        {"abc,ZK9", "import_value_not_number.png"},
    };
    for (const auto& r : refused) {
        importFile(program, holes, writeHoles(files.path(), "holes.txt", std::string("钻孔序号,钻孔编号\n8,ZK8\n") + r.line + "\n"));
        ok = photographLast(program, r.picture) && ok;
    }
    importFile(program, holes,
               writeHoles(files.path(), "long.txt", "钻孔序号,钻孔编号\n8,ZK8\n9," + std::string(3 << 20, 'x') + "\n"));
    ok = photographLast(program, "import_line_too_long.png") && ok;

    // Another program holds the write lock; each wait is a second.
    sqlite3* other = nullptr;
    sqlite3_open(program.database().c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    program.app->Session().fee.SetBusyTimeout(1000);
    g_EditorDatabase.SetBusyTimeout(1000);

    CTQ_MainView* summary = openWindow(program, CommandId::StatFirst + 1);
    summary->GetButton(CTQ_MainView::IDC_BUTTON_STATISTICS)->click();
    ok = photographLast(program, "busy_statistics_one.png") && ok;
    program.dialogs.push(ScriptedDialogs::Accept<CMakeTableDialog>());
    summary->GetButton(CTQ_MainView::IDC_BUTTON_RESULT)->click();
    ok = photographLast(program, "busy_workbook.png") && ok;

    holes = openWindow(program, CommandId::DataFirst + 1);
    importFile(program, holes, writeHoles(files.path(), "holes.txt", "钻孔序号,钻孔编号\n90,ZK90\n"));
    ok = photographLast(program, "busy_import.png") && ok;

    CTQ_MainView* prices = openWindow(program, CommandId::UserFirst + 17);
    program.messages->script({IMessageService::Answer::Yes});
    prices->GetButton(CTQ_MainView::IDC_BUTTON_DEFAULT)->click();
    ok = photographLast(program, "busy_restore.png") && ok;

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    program.app->Session().fee.SetBusyTimeout(5000);
    g_EditorDatabase.SetBusyTimeout(5000);
    return ok ? 0 : 1;
}
