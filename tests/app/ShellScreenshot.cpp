// Saves pictures of the program with a project open: the main window with each of the three
// workspace tabs in front (workspace_data.png, workspace_price.png, workspace_stat.png), the
// statistics tab's pop-up menu (workspace_stat_menu.png), the options dialog (options.png), the
// table-generation dialog (make_table.png) and the New project dialog with its investigation
// import ticked (new_project_import.png), the table-generation dialog with a long project name
// (make_table_long_name.png) and with a name of 13 characters (make_table_project_name.png), the
// investigation project list with no row chosen (select_project_no_choice.png) and the box of OK
// without a row (message_no_row_chosen.png), the question before a project is deleted
// (delete_project_question.png), the question after a workbook was produced
// (open_workbook_question.png), a message under the program's title (message_program_title.png),
// and the data tab's re-import of all data from an
// investigation database: its project list (import_select_project.png) and the one summary at
// its end (import_summary.png), into the folder named by the first argument. Run it under a
// display server (Xvfb).

#include "RunningProgram.h"

#include "app/AppGlobals.h"
#include "app/CBaseDataView.h"
#include "app/CMakeTableDialog.h"
#include "app/CProjectInitDialog.h"
#include "app/COptionsDialog.h"
#include "app/CSumView.h"
#include "app/CSelectProjectDialog.h"
#include "app/CommandIds.h"
#include "app/StatisticsCommand.h"
#include "editor/QtMessageService.h"
#include "platform/ProgramTitle.h"
#include "support/FixtureDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QScreen>
#include <QDir>
#include <QFileDialog>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

using ShellTestSupport::SaveFramed;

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
    StatisticsCommand::ComputeOne(program.app->Session(), "g_ZuanKongTJ", *program.messages, frame);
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

    // A long project name shows whole; the question that follows a produced workbook keeps its
    // words whole and carries the program's title in its frame.
    const CProjectInitDialog::ProjectChoice project = program.app->CurrentProject();
    CProjectInitDialog::ProjectChoice renamed = project;
    renamed.name = "某某市某某区某某路东侧某某花园二期住宅小区及地下车库岩土工程详细勘察";
    program.app->SetCurrentProject(renamed);
    CMakeTableDialog longName("g_BiaoGuanTJ", *program.messages, frame);
    longName.show();
    ok = SaveFramed(&longName, folder, "make_table_long_name.png") && ok;
    longName.close();
    renamed.name = "东湖路跨线桥工程地质勘察";
    program.app->SetCurrentProject(renamed);
    CMakeTableDialog projectName13("g_ZuanKongTJ", *program.messages, frame);
    projectName13.show();
    ok = SaveFramed(&projectName13, folder, "make_table_project_name.png") && ok;
    projectName13.close();
    program.app->SetCurrentProject(project);
    bool asked = false;
    QTimer::singleShot(500, [&] {
        if (QWidget* shown = QApplication::activeModalWidget()) {
            asked = SaveFramed(shown, folder, "open_workbook_question.png");
            shown->close();
        }
    });
    QtMessageService(frame).messageBox(
        "文件名: " + QDir::homePath().toStdString() + "/Olvenar/program/Output/" + g_strCurProjectCode +
            "/ResTQTJ_BG.xlsx 现在打开吗?",
        "提示", IMessageService::Buttons::YesNo, IMessageService::Icon::Question, IMessageService::Answer::Yes);
    ok = asked && ok;
    bool titled = false;
    QTimer::singleShot(500, [&] {
        if (QWidget* shown = QApplication::activeModalWidget()) {
            titled = SaveFramed(shown, folder, "message_program_title.png");
            shown->close();
        }
    });
    QtMessageService(frame).messageBox("当前记录存在着重复数据, 当前数据表不允许存在重复的数据。\n\n请修改输入的数据。",
                                       kProgramTitle, IMessageService::Buttons::Ok, IMessageService::Icon::Error,
                                       IMessageService::Answer::Ok);
    ok = titled && ok;

    // The investigation project list with no row chosen (the list has the focus), and the box
    // that OK then gives.
    {
        CSelectProjectDialog projects(*program.messages, frame);
        projects.m_arrProjectCodes = {"KC-2024-01", "KC-2024-02", "KC-2023-11"};
        projects.m_arrProjectNames = {"东湖路跨线桥工程", "其他工程", "滨江综合楼"};
        projects.m_arrSourceIndexes = {1, 2, 3};
        projects.m_arrStandards = {0, 1, 0};
        projects.show();
        projects.activateWindow();
        projects.ProjectList()->setFocus();
        ok = SaveFramed(&projects, folder, "select_project_no_choice.png") && ok;
        bool refused = false;
        QTimer::singleShot(500, [&] {
            if (QWidget* shown = QApplication::activeModalWidget()) {
                refused = SaveFramed(shown, folder, "message_no_row_chosen.png");
                shown->close();
            }
        });
        QtMessageService(&projects).messageBox("没有选中一条!", kProgramTitle, IMessageService::Buttons::Ok,
                                               IMessageService::Icon::None, IMessageService::Answer::Ok);
        ok = refused && ok;
        projects.close();
    }
    // The question before a project is deleted: 否 is the default button.
    {
        bool deleting = false;
        QTimer::singleShot(500, [&] {
            if (QWidget* shown = QApplication::activeModalWidget()) {
                deleting = SaveFramed(shown, folder, "delete_project_question.png");
                shown->close();
            }
        });
        QtMessageService(frame).messageBox("删除工程将同时删除与该工程相关的所有信息!\n\n真的删除<P1>工程吗?", "警告",
                                           IMessageService::Buttons::YesNo, IMessageService::Icon::Error,
                                           IMessageService::Answer::No);
        ok = deleting && ok;
    }

    CProjectInitDialog newProject(CProjectInitDialog::NewMode, *program.messages, program.app->Session(), frame);
    newProject.m_strProjectCode = "工程编号1";
    newProject.m_strProjectName = "工程名称1";
    newProject.OnInitDialog();
    newProject.ImportCheck()->setChecked(true);
    newProject.SourceRadio(1)->setChecked(true);
    newProject.show();
    ok = save(&newProject, folder, "new_project_import.png") && ok;
    newProject.close();

    // Re-import all data from an investigation database of edition 9.0 whose project lacks the
    // heavy dynamic cone type in its library: the list of the database's projects, then the summary.
    QTemporaryDir temp;
    const std::filesystem::path source = std::filesystem::path(temp.path().toStdString()) / "勘察.db";
    const std::filesystem::path fixtures = std::filesystem::path(TQ_SOURCE_DIR);
    ok = FixtureDatabase::create(source, {fixtures / "schema/source_schema.sql",
                                          FixtureDatabase::fixture("import_source_holes.sql"),
                                          FixtureDatabase::fixture("import_source_samples.sql"),
                                          FixtureDatabase::fixture("import_source_samples_v9.sql"),
                                          FixtureDatabase::fixture("import_source_insitu.sql"),
                                          FixtureDatabase::fixture("import_source_insitu_v9.sql")}) &&
         FixtureDatabase::exec(source, "INSERT INTO version VALUES ('QUIRN9.0(工勘版)')") &&
         // A project whose number the import cannot hold: listed greyed, with why.
         FixtureDatabase::exec(source, "INSERT INTO x_GongCheng VALUES ('KC-2024-09', '超长序号工程', 4294967303, 0)") &&
         program.exec("DELETE FROM u_KanChaLX WHERE GongChengXuHao=1 AND LeiXingMiaoShu2='重型'") && ok;
    program.dialogs.push([source](QDialog& d) {
        dynamic_cast<QFileDialog&>(d).selectFile(QString::fromStdString(source.string()));
        d.accept();
        return d.result();
    });
    program.dialogs.push([&](QDialog& d) {
        // Shown as the program shows it: the list is filled when the dialog appears.
        auto& projects = dynamic_cast<CSelectProjectDialog&>(d);
        projects.show();
        projects.ProjectList()->selectRow(0);
        ok = save(&projects, folder, "import_select_project.png") && ok;
        d.accept();
        return d.result();
    });
    frame->WorkspaceTabs()->setCurrentIndex(0);
    program.messages->clear();
    frame->BaseDataView()->OnMainMenuReimport(CommandId::ReimportSorvigAll);
    bool summary = false;
    for (const RecordingMessageService::Shown& box : program.messages->shown()) {
        if (box.text.rfind("导入勘察数据", 0) != 0)
            continue;
        // The box as the program shows it, photographed while it waits for its OK.
        QTimer::singleShot(500, [&] {
            if (QWidget* shown = QApplication::activeModalWidget()) {
                summary = save(shown, folder, "import_summary.png");
                shown->close();
            }
        });
        QtMessageService(frame).messageBox(box.text, box.caption, box.buttons, box.icon, box.defaultButton);
    }
    ok = summary && ok;
    return ok ? 0 : 1;
}
