// Pictures of the windows that follow what the program just did and speak the user's language,
// into the folder named by the first argument (not a test):
//   message_long_summary.png      the import's summary of 400 unreadable samples, whole screen
//   source_file_chooser.png       the investigation database chooser (Chinese, columns whole)
//   work_folder_chooser.png       the work folder chooser
//   export_dialog.png             a table window's export dialog with its proposed name
//   source_without_projects.png   the box for a database without investigation projects
//   stat_window_after_all.png     钻孔单孔统计表, open before 全部数据统计, after it
//   detail_window_after_renumber.png  钻孔明细表 beside 钻孔表 after ZK3 was given the number 30
//   standard_window_locked.png    标准钻孔基价表 after 标准基价表加密, Del refused
//   fee_report_prompt.png         the pointer on Olvenar报告 and its prompt in the status bar
// Run it under a display server with a window manager, e.g.
//   xvfb-run -a -s '-screen 0 1280x1024x24' bash -c 'openbox & sleep 1; shell_windows_screenshot DIR'

#include "RunningProgram.h"

#include "app/CAdminLoginDialog.h"
#include "app/CBaseDataView.h"
#include "app/CChildFrame.h"
#include "app/CommandIds.h"
#include "app/QtFileChooser.h"
#include "app/QtFolderChooser.h"
#include "editor/CExportDialog.h"
#include "editor/CTQ_MainView.h"
#include "editor/QtMessageService.h"
#include "editor/TableGridView.h"
#include "support/FixtureDatabase.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fstream>

namespace
{
QString g_folder;

bool report(const QString& name, bool saved)
{
    std::printf("%s %s\n", qPrintable(name), saved ? "saved" : "NOT SAVED");
    return saved;
}

// The window with the frame the window manager gives it.
bool saveFramed(QWidget* widget, const QString& name)
{
    QTest::qWait(400);
    const QRect frame = widget->frameGeometry();
    QScreen* screen = widget->screen();
    return report(name, screen && screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                                     .save(QDir(g_folder).filePath(name), "PNG"));
}

// The whole screen: what lies off it, and whether the window fits on it, shows.
bool saveScreen(const QString& name)
{
    QTest::qWait(400);
    QScreen* screen = QGuiApplication::primaryScreen();
    return report(name, screen && screen->grabWindow(0).save(QDir(g_folder).filePath(name), "PNG"));
}

// Shows a message box as the program does and photographs it while it waits.
bool photographMessage(QWidget* owner, const std::string& text, const std::string& caption,
                       IMessageService::Icon icon, const QString& name, bool wholeScreen)
{
    bool saved = false;
    QTimer::singleShot(600, [&] {
        if (QWidget* shown = QApplication::activeModalWidget()) {
            saved = wholeScreen ? saveScreen(name) : saveFramed(shown, name);
            shown->close();
        }
    });
    QtMessageService(owner).messageBox(text, caption, IMessageService::Buttons::Ok, icon, IMessageService::Answer::Ok);
    return saved;
}

// A chooser's dialog photographed once it has read its folder, then cancelled.
DialogRunner photographDialog(const QString& name, bool& saved)
{
    return [name, &saved](QDialog& dialog) {
        dialog.show();
        QTest::qWait(800);
        saved = saveFramed(&dialog, name);
        dialog.reject();
        return int(QDialog::Rejected);
    };
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: shell_windows_screenshot OUTPUT_FOLDER\n");
        return 2;
    }
    CTQ_MainApp::InstallQtTranslations();
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);
    RunningProgram program;
    if (!program.openStatisticsProject()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    CMainFrame* frame = program.frame();
    frame->SetStatusPaneText(1, program.app->Session().projectName);
    frame->SetStatusPaneText(2, program.app->Session().projectCode);
    frame->ShowWorkspaceBar(true);
    bool ok = true;

    // The import's summary of 400 samples it could not read.
    std::string summary = "导入勘察数据时，以下源数据没有导入或没有完整导入：\n";
    for (int i = 1; i <= 400; ++i)
        summary += "\n取样表: 样品QY" + std::to_string(i) + "的取样深度“" + std::to_string(i) + ".5m”不是数值，没有导入";
    ok = photographMessage(frame, summary, "提示", IMessageService::Icon::Information, "message_long_summary.png", true) &&
         ok;

    // The choosers on a folder with an investigation database and a folder.
    QTemporaryDir temp;
    const QDir files(temp.path());
    files.mkpath(QStringLiteral("2024年第一期勘察资料"));
    std::ofstream(files.filePath(QStringLiteral("PXQUIRN1.mdb")).toStdString()) << std::string(123456, 'x');
    std::ofstream(files.filePath(QStringLiteral("南区勘察.db")).toStdString()) << std::string(2345678, 'x');
    {
        bool saved = false;
        const DialogRunner runner = photographDialog("source_file_chooser.png", saved);
        IFileChooser::Request request;
        request.title = "选择工程地质勘察数据库";
        request.folder = temp.path().toStdString();
        request.fileName = "PXQUIRN1.mdb";
        request.filter = "Sorvig数据库|*.mdb;*.db| 数据库文件 (*.mdb)|*.mdb| 数据库文件 (*.db)|*.db|All Files (*.*)|*.*||";
        std::string path;
        QtFileChooser(runner, frame).ChooseFile(request, path);
        ok = saved && ok;
    }
    {
        bool saved = false;
        const DialogRunner runner = photographDialog("work_folder_chooser.png", saved);
        IFolderChooser::Request request;
        request.title = "选择Sorvig9.0工作路径";
        request.startFolder = temp.path().toStdString();
        std::string folder;
        QtFolderChooser(runner, frame).ChooseFolder(request, folder);
        ok = saved && ok;
    }
    {
        CExportDialog exportDialog(QStringLiteral("导出表中所有数据"), frame);
        exportDialog.setDirectory(temp.path());
        exportDialog.show();
        ok = saveFramed(&exportDialog, "export_dialog.png") && ok;
        exportDialog.close();
    }

    // A database file without investigation projects, chosen for a re-import of all data.
    const std::filesystem::path empty = std::filesystem::path(temp.path().toStdString()) / "空库.db";
    ok = FixtureDatabase::create(empty, {std::filesystem::path(TQ_SOURCE_DIR) / "schema/source_schema.sql"}) && ok;
    program.dialogs.push([empty](QDialog& d) {
        dynamic_cast<QFileDialog&>(d).selectFile(QString::fromStdString(empty.string()));
        d.accept();
        return d.result();
    });
    program.messages->clear();
    frame->BaseDataView()->OnMainMenuReimport(CommandId::ReimportSorvigAll);
    for (const RecordingMessageService::Shown& box : program.messages->shown())
        ok = photographMessage(frame, box.text, box.caption, box.icon, "source_without_projects.png", false) && ok;

    // 钻孔单孔统计表 opened before 全部数据统计 shows what it computed.
    frame->show();
    frame->RunCommand(CommandId::StatFirst);
    frame->RunCommand(CommandId::StatAllTables);
    ok = saveFramed(frame, "stat_window_after_all.png") && ok;

    // ZK3 renumbered 30 by keys in 钻孔表: the open 钻孔明细表 beside it shows its rows moved.
    frame->RunCommand(CommandId::CloseAllTables);
    QApplication::processEvents();
    frame->RunCommand(CommandId::DataFirst + 5);
    frame->RunCommand(CommandId::DataFirst + 1);
    frame->RunCommand(CommandId::WindowTileVert);
    if (CChildFrame* child = frame->ActiveChildFrame(); child && child->View()) {
        TableGridView* grid = child->View()->GetGrid();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        for (const char* c = "30"; *c; ++c)
            QTest::keyClick(grid->openEditor() ? grid->openEditor() : static_cast<QWidget*>(grid), *c);
        if (QWidget* editor = grid->openEditor())
            QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Down);
    }
    ok = saveFramed(frame, "detail_window_after_renumber.png") && ok;

    // The standard window stays open after the lock, read-only.
    program.dialogs.push(ScriptedDialogs::Accept<CAdminLoginDialog>(
        [](CAdminLoginDialog& d) { d.PasswordEdit()->setText("k7w2qp"); }));
    frame->RunCommand(CommandId::AdminUnlock);
    frame->RunCommand(CommandId::StandardFirst + 17);
    frame->RunCommand(CommandId::AdminLock);
    // Del on its first row is refused with the lock's message, over the window with its writing
    // buttons disabled.
    if (CChildFrame* child = frame->ActiveChildFrame(); child && child->View()) {
        TableGridView* grid = child->View()->GetGrid();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        grid->selectRow(0);
        program.messages->clear();
        QTest::keyClick(grid, Qt::Key_Delete);
    }
    const std::vector<RecordingMessageService::Shown> refused = program.messages->shown();
    ok = refused.size() == 1 &&
         photographMessage(frame, refused.front().text, refused.front().caption, refused.front().icon,
                           "standard_window_locked.png", true) &&
         ok;

    // The pointer on Olvenar报告 in the open menu.
    QAction* report = frame->Action(CommandId::FeeReport);
    for (QAction* top : frame->menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (!menu || !menu->actions().contains(report))
            continue;
        frame->menuBar()->setActiveAction(top);
        QTest::qWait(300);
        QTest::mouseMove(menu, menu->actionGeometry(report).center());
        QTest::qWait(300);
        ok = saveFramed(frame, "fee_report_prompt.png") && ok;
        menu->close();
    }
    return ok ? 0 : 1;
}
