// The New and Open project commands and the project dialog.

#include "ShellTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/CProjectInitDialog.h"
#include "app/CSelectProjectDialog.h"
#include "app/CTQ_MainApp.h"
#include "app/CommandIds.h"
#include "db/CADODataBase.h"
#include "editor/QtMessageService.h"
#include "support/FixtureDatabase.h"
#include "support/KeyOnNextBox.h"
#include "support/RecordingMessageService.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QRadioButton>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest>

using namespace ShellTestSupport;
using Answer = IMessageService::Answer;

namespace
{
struct NewProject
{
    QString code;
    QString name;
    int grade = 0;
    bool laboratory = true;
};

ScriptedDialogs::Step fillNew(const NewProject& p)
{
    return ScriptedDialogs::Accept<CProjectInitDialog>([p](CProjectInitDialog& d) {
        d.CodeEdit()->setText(p.code);
        d.NameEdit()->setText(p.name);
        d.GradeCombo()->setCurrentIndex(p.grade);
        d.CategoryCheck(1)->setChecked(p.laboratory);
    });
}

// The note of an import of the holes fixture, whose hole without a code has one layer.
const std::string kHoleWithoutCode =
    "导入勘察数据时，以下源数据没有导入或没有完整导入：\n\n钻孔表: 1 个钻孔没有编号(ZKBH)，"
    "导入时不带编号；没有编号的 1 条土层记录(z_g_TuCeng)没有导入";

std::string count(const std::filesystem::path& db, const std::string& sql)
{
    const auto rows = Rows(db, sql);
    return rows.empty() ? std::string("?") : rows[0];
}
}

class CProjectInitDialogTest : public QObject
{
    Q_OBJECT

private:
    TempDir m_dir;
    std::filesystem::path m_database;
    std::unique_ptr<RecordingMessageService> m_messages;
    std::unique_ptr<CTQ_MainApp> m_app;
    ScriptedDialogs m_dialogs;

    CMainFrame* frame() { return m_app->GetMainFrame(); }

    // Creates a project through the New command; true when it became the current project.
    bool createProject(const NewProject& p)
    {
        m_dialogs.push(fillNew(p));
        m_app->OnNewProject();
        return g_strCurProjectCode == p.code.toStdString();
    }

    // An investigation database file with two projects, and the dialogs of an import from it:
    // the New dialog (code P9, import box ticked, database file), the file and the first project.
    // sql changes the investigation database after its rows are in.
    void scriptImportingNewProject(const std::string& sql = {})
    {
        const std::filesystem::path source = m_dir / "勘察.db";
        // One test object runs every test: the file of an earlier test goes first.
        std::filesystem::remove(source);
        QVERIFY(FixtureDatabase::create(source, {std::filesystem::path(TQ_SOURCE_DIR) / "schema/source_schema.sql",
                                                 FixtureDatabase::fixture("import_source_holes.sql")}));
        QVERIFY(FixtureDatabase::exec(source, "INSERT INTO version VALUES ('QUIRN9.0(工勘版)');" + sql));
        m_dialogs.push(ScriptedDialogs::Accept<CProjectInitDialog>([](CProjectInitDialog& d) {
            d.CodeEdit()->setText("P9");
            d.NameEdit()->setText("九号工程");
            d.ImportCheck()->setChecked(true);
            d.SourceRadio(1)->setChecked(true);
        }));
        m_dialogs.push([source](QDialog& d) {
            auto& files = dynamic_cast<QFileDialog&>(d);
            files.selectFile(QString::fromStdString(source.string()));
            d.accept();
            return d.result();
        });
        m_dialogs.push([](QDialog& d) {
            auto& projects = dynamic_cast<CSelectProjectDialog&>(d);
            projects.OnInitDialog();
            if (projects.ProjectList()->rowCount() != 2)
                return int(QDialog::Rejected);
            projects.ProjectList()->selectRow(0);
            d.accept();
            return d.result();
        });
        // The user lets the new project take the investigation project's code and name.
        m_messages->script({Answer::Yes});
    }

    void checkImportedNewProject()
    {
        QVERIFY(!m_messages->texts().empty());
        QCOMPARE(m_messages->texts().back(), std::string("修改工程编号及工程名称使它和工程地质勘察对应的工程一致吗?"));
        QCOMPARE(g_strCurProjectCode, std::string("KC-2024-01"));
        QCOMPARE(g_strCurProjectName, std::string("滨江花园勘察"));
        QCOMPARE(g_nSourceProjectIndex, 1);
        QCOMPARE(frame()->StatusPane(2)->text(), QString("KC-2024-01"));
        QCOMPARE(count(m_database, "Select count(*) from g_ZuanKong Where GongChengXuHao=0"), std::string("8"));
        QCOMPARE(Rows(m_database, "Select DISTINCT GCBH, ZhongZhiGaoCheng from g_GongCheng Where GongChengXuHao=0"),
                 std::vector<std::string>{"KC-2024-01|101.235"});
        QVERIFY(frame()->WorkspaceBar()->isVisible());
    }

private slots:
    void init() { QVERIFY(StartProgram(m_dir.path(), m_database, m_messages, m_app, m_dialogs)); }
    void cleanup() { StopProgram(m_app); }

    void newProjectLeavesRecordsLibraryRowsAndStatus()
    {
        QVERIFY(createProject({"P2", "二号工程", 2}));
        QCOMPARE(m_messages->texts(), std::vector<std::string>{});
        QCOMPARE(g_nCurProjectNo, 0);
        QCOMPARE(g_strCurProjectName, std::string("二号工程"));
        QCOMPARE(g_nProjectGrade, 2);
        QCOMPARE(g_bStandardSelected[0], 1);
        QCOMPARE(g_bStandardSelected[1], 1);
        QCOMPARE(g_bStandardSelected[2], 0);
        const std::vector<std::string> records = {"0|0|P2|二号工程|20.0|200.0|2", "0|1|P2|二号工程|20.0|200.0|2"};
        QCOMPARE(Rows(m_database, "Select GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC, QiWen, TouZeE, YTDengJi from "
                                  "g_GongCheng Where GongChengXuHao=0 Order by BiaoZhunXuHao"),
                 records);
        QCOMPARE(Rows(m_database, "Select BiaoZhunXuHao from g_GongChengCommon Where GongChengXuHao=0 Order by 1"),
                 (std::vector<std::string>{"0", "1"}));
        for (const char* table : {"u_KanChaLX", "u_ShenDuHF", "u_ZuanKongJJ", "u_ShiNeiSYXM", "u_TuGongSYJJ", "u_JiShuBL"}) {
            const std::string t = table;
            QCOMPARE(count(m_database, "Select count(*) from " + t + " Where GongChengXuHao=0"),
                     count(m_database, "Select count(*) from " + t + " Where GongChengXuHao=-1 And BiaoZhunXuHao in (0,1)"));
        }
        QVERIFY(count(m_database, "Select count(*) from u_ShenDuHF Where GongChengXuHao=0") != "0");
        QCOMPARE(frame()->StatusPane(1)->text(), QString("二号工程"));
        QCOMPARE(frame()->StatusPane(2)->text(), QString("P2"));
        QVERIFY(frame()->StatusPane(1)->width() > 0);
        QVERIFY(frame()->WorkspaceBar()->isVisible());
    }

    void newProjectImportsTheChosenInvestigationProject()
    {
        scriptImportingNewProject();
        m_app->OnNewProject();
        QCOMPARE(m_messages->texts(),
                 (std::vector<std::string>{kHoleWithoutCode,
                                           "修改工程编号及工程名称使它和工程地质勘察对应的工程一致吗?"}));
        checkImportedNewProject();
    }

    // The project the import renamed is the program's session, which the globals mirror; the
    // source it came from stays open on the session, with its edition, for the next command.
    void theImportedProjectAndItsSourceAreTheSessions()
    {
        scriptImportingNewProject();
        m_app->OnNewProject();
        const FeeSession& session = m_app->Session();
        QCOMPARE(session.projectNo, 0);
        QCOMPARE(session.projectCode, std::string("KC-2024-01"));
        QCOMPARE(session.projectName, std::string("滨江花园勘察"));
        QCOMPARE(g_nCurProjectNo, session.projectNo);
        QCOMPARE(g_strCurProjectCode, session.projectCode);
        QCOMPARE(g_strCurProjectName, session.projectName);
        QVERIFY(session.source && session.source->IsOpen());
        QCOMPARE(session.sourceEdition, std::string("QUIRN9.0(工勘版)"));
    }

    // A refused import of a new project leaves it as the dialog made it: no rows, and no question
    // about taking the investigation project's code and name (which wrote the project record).
    void newProjectWithARefusedImportKeepsItsOwnRecord()
    {
        scriptImportingNewProject("UPDATE z_g_TuCeng SET TCCDSD = 'abc' WHERE ZKBH = 'ZK3';");
        m_app->OnNewProject();
        QCOMPARE(m_messages->texts().size(), size_t(1));
        const std::string text = m_messages->texts()[0];
        QVERIFY2(text.rfind("导入勘察数据失败，全部数据没有导入，工程的所有数据保持导入前的样子。", 0) == 0,
                 text.c_str());
        QVERIFY2(text.find("钻孔表: 勘察数据库中的数据有误") != std::string::npos, text.c_str());
        QCOMPARE(g_strCurProjectCode, std::string("P9"));
        QCOMPARE(frame()->StatusPane(2)->text(), QString("P9"));
        for (const char* table : {"g_TuCeng", "g_ZuanKong", "g_ZuanKongMX", "g_TanJing", "g_TanJingMX"})
            QCOMPARE(count(m_database, std::string("Select count(*) from ") + table + " Where GongChengXuHao=0"),
                     std::string("0"));
        QCOMPARE(Rows(m_database, "Select DISTINCT GCBH, GCMC from g_GongCheng Where GongChengXuHao=0"),
                 std::vector<std::string>{"P9|九号工程"});
        QCOMPARE(count(m_database, "Select count(*) from g_GongCheng Where ZhongZhiGaoCheng=101.235"), std::string("0"));
        QVERIFY(frame()->WorkspaceBar()->isVisible());
        // The scripted renaming answer was not asked for.
        m_messages->script({});
    }

    // Open with no project turns into New, whose import box imports as the New command does
    // (it used to create the project and import nothing).
    void openWithoutProjectsImportsWhenTheBoxIsTicked()
    {
        scriptImportingNewProject();
        m_app->OnOpenProject();
        QCOMPARE(m_messages->texts(),
                 (std::vector<std::string>{"没有可打开的工程！", kHoleWithoutCode,
                                           "修改工程编号及工程名称使它和工程地质勘察对应的工程一致吗?"}));
        checkImportedNewProject();
    }

    void cancelAndRefusedDuplicateLeaveThePreviousProject()
    {
        QVERIFY(createProject({"P1", "一号工程"}));
        QVERIFY(createProject({"P2", "二号工程"}));
        frame()->RunCommand(CommandId::DataFirst);
        QCOMPARE(frame()->MdiArea()->subWindowList().size(), qsizetype(1));

        m_dialogs.push(ScriptedDialogs::Cancel());
        m_app->OnNewProject();
        m_dialogs.push(ScriptedDialogs::Cancel());
        m_app->OnOpenProject();
        // The existing code P1, re-initialisation refused.
        m_messages->script({Answer::No});
        m_dialogs.push(fillNew({"P1", "别的名称", 1}));
        m_app->OnNewProject();

        QCOMPARE(m_messages->texts(), std::vector<std::string>{"该工程已存在，需要重新导入数据吗?"});
        QCOMPARE(m_messages->shown()[0].defaultButton, Answer::No);
        QCOMPARE(g_nCurProjectNo, 1);
        QCOMPARE(g_strCurProjectCode, std::string("P2"));
        QCOMPARE(g_strCurProjectName, std::string("二号工程"));
        QCOMPARE(frame()->StatusPane(2)->text(), QString("P2"));
        QCOMPARE(frame()->MdiArea()->subWindowList().size(), qsizetype(1));
        QCOMPARE(Rows(m_database, "Select GCMC from g_GongCheng Where GongChengXuHao=0 Order by BiaoZhunXuHao"),
                 (std::vector<std::string>{"一号工程", "一号工程"}));
    }

    void reinitialisingAnExistingCodeKeepsItsDataRows()
    {
        QVERIFY(createProject({"P1", "一号工程"}));
        const std::string insert = "Insert into g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao, TuCengBianHao) "
                                   "Values (0, 0, 1, '1')";
        {
            // Written beside the program's connection, as another window would.
            execSql(insert);
        }
        m_messages->script({Answer::Yes});
        QVERIFY(createProject({"P1", "一号工程新", 1}));
        QCOMPARE(g_nCurProjectNo, 0);
        QCOMPARE(Rows(m_database, "Select TuCengBianHao from g_TuCeng Where GongChengXuHao=0"),
                 std::vector<std::string>{"1"});
        QCOMPARE(Rows(m_database, "Select GCMC, YTDengJi from g_GongCheng Where GongChengXuHao=0 Order by BiaoZhunXuHao"),
                 (std::vector<std::string>{"一号工程新|1", "一号工程新|1"}));
        QCOMPARE(count(m_database, "Select count(*) from u_KanChaLX Where GongChengXuHao=0"),
                 count(m_database, "Select count(*) from u_KanChaLX Where GongChengXuHao=-1 And BiaoZhunXuHao=0"));
    }

    void openDialogDeleteRemovesEveryRowOfTheProject()
    {
        QVERIFY(createProject({"P1", "一号工程"}));
        execSql("Insert into g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao) Values (0, 0, 1)");
        QVERIFY(createProject({"P2", "二号工程"}));
        m_messages->clear();
        m_messages->script({Answer::Yes});
        m_dialogs.push([](QDialog& d) {
            auto& dialog = dynamic_cast<CProjectInitDialog&>(d);
            dialog.ProjectCombo()->setCurrentIndex(0);
            dialog.OnSelchangeProject(0);
            dialog.DeleteButton()->click();
            // The deleted project has left the list; P2 stays.
            return dialog.ProjectCombo()->count() == 1 ? ScriptedDialogs::Cancel()(d) : -5;
        });
        m_app->OnOpenProject();
        QCOMPARE(m_messages->texts(),
                 std::vector<std::string>{"删除工程将同时删除与该工程相关的所有信息!\n\n真的删除<P1>工程吗?"});
        for (const char* table : {"g_GongCheng", "g_GongChengCommon", "g_TuCeng", "u_KanChaLX", "u_ZuanKongJJ", "u_ShiNeiSYXM"})
            QCOMPARE(count(m_database, std::string("Select count(*) from ") + table + " Where GongChengXuHao=0"),
                     std::string("0"));
        QVERIFY(count(m_database, "Select count(*) from u_KanChaLX Where GongChengXuHao=1") != "0");
        QCOMPARE(g_nCurProjectNo, 1);
    }

    // The user picks another project in the Open dialog, clicks 删除 and presses Enter on the
    // question: Enter answers 否 and the project stays, with all its rows; only 是 deletes.
    void enterOnTheDeleteQuestionKeepsTheProject()
    {
        QVERIFY(createProject({"P1", "一号工程"}));
        QVERIFY(createProject({"P2", "二号工程"}));
        const std::string rows = count(m_database, "Select count(*) from u_KanChaLX Where GongChengXuHao=0");
        QtMessageService boxes;
        CProjectInitDialog dialog(CProjectInitDialog::OpenMode, boxes, m_app->Session(), frame());
        QVERIFY(dialog.OnInitDialog());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.ProjectCombo()->setCurrentIndex(0);
        QCOMPARE(dialog.ProjectCombo()->currentText(), QString("P1"));
        {
            KeyOnNextBox enter(Qt::Key_Return);
            QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
            QVERIFY(enter.pressed);
            QVERIFY2(enter.text.contains("真的删除<P1>工程吗?"), qPrintable(enter.text));
            QCOMPARE(enter.defaultButton, QMessageBox::No);
        }
        QCOMPARE(dialog.ProjectCombo()->count(), 2);
        QCOMPARE(count(m_database, "Select count(*) from g_GongCheng Where GongChengXuHao=0"), std::string("2"));
        QCOMPARE(count(m_database, "Select count(*) from u_KanChaLX Where GongChengXuHao=0"), rows);
        dialog.reject();
    }

    void currentProjectCannotBeDeleted()
    {
        QVERIFY(createProject({"P1", "一号工程"}));
        m_messages->clear();
        m_dialogs.push([](QDialog& d) {
            auto& dialog = dynamic_cast<CProjectInitDialog&>(d);
            dialog.DeleteButton()->click();
            return ScriptedDialogs::Cancel()(d);
        });
        m_app->OnOpenProject();
        QCOMPARE(m_messages->texts(), std::vector<std::string>{"不能删除当前工程!"});
        QCOMPARE(count(m_database, "Select count(*) from g_GongCheng Where GongChengXuHao=0"), std::string("2"));
    }

    void openWithoutProjectsTurnsIntoNew()
    {
        m_dialogs.push(fillNew({"P9", "九号"}));
        m_app->OnOpenProject();
        QCOMPARE(m_messages->texts(), std::vector<std::string>{"没有可打开的工程！"});
        QCOMPARE(m_dialogs.shown, std::vector<std::string>{"新建工程"});
        QCOMPARE(g_strCurProjectCode, std::string("P9"));
        QCOMPARE(g_nProjectOpenMode, 1);
    }

    // The dialog tells its caller that there is nothing to open; it does not run and leaves the
    // current project number alone.
    void openDialogWithoutProjectsAnswersNoProjectToOpen()
    {
        CProjectInitDialog::ProjectChoice current = m_app->CurrentProject();
        current.number = 5;
        m_app->SetCurrentProject(current);
        CProjectInitDialog dialog(CProjectInitDialog::OpenMode, *m_messages, m_app->Session());
        int runs = 0;
        const auto outcome = dialog.Run([&runs](QDialog&) { return ++runs, int(QDialog::Accepted); });
        QVERIFY(outcome == CProjectInitDialog::Outcome::NoProjectToOpen);
        QCOMPARE(runs, 0);
        QCOMPARE(m_app->Session().projectNo, 5);
        QCOMPARE(g_nCurProjectNo, 5);
        QCOMPARE(m_messages->texts(), std::vector<std::string>{"没有可打开的工程！"});
        current.number = -2;
        m_app->SetCurrentProject(current);
    }

    void openingKeepsTheProjectsCategories()
    {
        QVERIFY(createProject({"P1", "一号工程", 0, false}));
        QVERIFY(createProject({"P2", "二号工程", 0, true}));
        m_dialogs.push(ScriptedDialogs::Accept<CProjectInitDialog>([](CProjectInitDialog& d) {
            d.ProjectCombo()->setCurrentIndex(0);
            d.OnSelchangeProject(0);
        }));
        m_app->OnOpenProject();
        QCOMPARE(g_strCurProjectCode, std::string("P1"));
        QCOMPARE(g_bStandardSelected[1], 0);
        QCOMPARE(Rows(m_database, "Select BiaoZhunXuHao from g_GongCheng Where GongChengXuHao=0"),
                 std::vector<std::string>{"0"});
        QCOMPARE(Rows(m_database, "Select BiaoZhunXuHao from g_GongChengCommon Where GongChengXuHao=0"),
                 std::vector<std::string>{"0"});
    }

    void professionCategoriesOfAnOpenedProjectStayLocked()
    {
        // A project with a profession category (imported, say) shows it ticked, but as in every
        // project dialog only the field-work and laboratory boxes can be changed.
        QVERIFY(createProject({"P1", "一号工程"}));
        execSql("INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC) VALUES (0, 7, 'P1', '一号工程')");
        CProjectInitDialog dialog(CProjectInitDialog::OpenMode, *m_messages, m_app->Session());
        QVERIFY(dialog.OnInitDialog());
        QVERIFY(dialog.CategoryCheck(7)->isChecked());
        for (int category = 2; category <= 14; ++category)
            QVERIFY2(!dialog.CategoryCheck(category)->isEnabled(), qPrintable(QString::number(category)));
        QVERIFY(!dialog.ProfessionsCheck()->isEnabled());
        QVERIFY(dialog.CategoryCheck(0)->isEnabled() && dialog.CategoryCheck(1)->isEnabled());
    }

    void failedSaveOfAnOpenedProjectIsReported()
    {
        // The opened project's values cannot be written: the user is told once instead of
        // believing the new temperature and investment were kept.
        QVERIFY(createProject({"P1", "一号工程"}));
        execSql("CREATE TRIGGER refuse BEFORE UPDATE ON g_GongCheng BEGIN SELECT RAISE(ABORT, 'refused'); END");
        m_dialogs.push(ScriptedDialogs::Accept<CProjectInitDialog>(
            [](CProjectInitDialog& d) { d.TemperatureEdit()->setText("35"); }));
        m_app->OnOpenProject();
        QCOMPARE(m_messages->texts(), std::vector<std::string>{"保存工程信息失败!"});
        QCOMPARE(m_messages->shown()[0].caption, std::string("警告"));
        QCOMPARE(g_strCurProjectCode, std::string("P1"));
        QCOMPARE(Rows(m_database, "Select QiWen from g_GongCheng Where GongChengXuHao=0 Order by BiaoZhunXuHao"),
                 (std::vector<std::string>{"20.0", "20.0"}));
    }

    void failedCreationIsReportedOnceAndKeepsTheDialogOpen()
    {
        // The base prices cannot be written: nothing of the new project stays, the user reads
        // where and why, the dialog stays open and the project open before stays current.
        QVERIFY(createProject({"P1", "一号工程"}));
        m_messages->clear();
        execSql("CREATE TRIGGER refuse BEFORE INSERT ON u_TuGongSYJJ BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const std::string library = count(m_database, "Select count(*) from u_KanChaLX");
        bool stayedOpen = false;
        m_dialogs.push([&stayedOpen](QDialog& d) {
            auto& dialog = dynamic_cast<CProjectInitDialog&>(d);
            dialog.CodeEdit()->setText("P2");
            dialog.NameEdit()->setText("二号工程");
            // PressOk cancels a dialog that OK left open.
            stayedOpen = ScriptedDialogs::PressOk(d) == QDialog::Rejected;
            return int(QDialog::Rejected);
        });
        m_app->OnNewProject();
        QVERIFY(stayedOpen);
        QCOMPARE(m_messages->texts().size(), size_t(1));
        const std::string message = m_messages->texts()[0];
        QVERIFY2(message.find("没有写入任何数据") != std::string::npos, message.c_str());
        QVERIFY2(message.find("u_TuGongSYJJ") != std::string::npos, message.c_str());
        QVERIFY2(message.find("refused") != std::string::npos, message.c_str());
        QCOMPARE(g_nCurProjectNo, 0);
        QCOMPARE(g_strCurProjectCode, std::string("P1"));
        QCOMPARE(count(m_database, "Select count(*) from g_GongCheng Where GCBH='P2' Or GongChengXuHao=1"), std::string("0"));
        QCOMPARE(count(m_database, "Select count(*) from u_KanChaLX"), library);
    }

    void inputChecksKeepTheDialogOpen()
    {
        CProjectInitDialog dialog(CProjectInitDialog::NewMode, *m_messages, m_app->Session());
        dialog.m_strProjectCode = "工程编号1";
        dialog.m_strProjectName = "工程名称1";
        QVERIFY(dialog.OnInitDialog());
        QCOMPARE(dialog.windowTitle(), QString("新建工程"));
        QVERIFY(dialog.CategoryCheck(0)->isChecked() && dialog.CategoryCheck(1)->isChecked());
        QVERIFY(!dialog.CategoryCheck(2)->isEnabled());
        // The import box can be ticked; its source radios follow it.
        QVERIFY(dialog.ImportCheck()->isEnabled());
        QVERIFY(!dialog.ImportCheck()->isChecked());
        QVERIFY(!dialog.SourceRadio(0)->isEnabled());
        dialog.ImportCheck()->setChecked(true);
        QVERIFY(dialog.SourceRadio(0)->isEnabled() && dialog.SourceRadio(1)->isEnabled());
        dialog.ImportCheck()->setChecked(false);
        QCOMPARE(dialog.TemperatureEdit()->text(), QString("20"));
        QCOMPARE(dialog.InvestmentEdit()->text(), QString("200"));

        dialog.MinElevationEdit()->setText("10");
        dialog.MaxElevationEdit()->setText("40");
        dialog.MinElevationEdit()->selectAll();
        QTest::keyClicks(dialog.MinElevationEdit(), "20");
        QCOMPARE(dialog.AverageElevationEdit()->text(), QString("30"));
        // Regression: the mean of 100.5 and 105.46 showed as 102.97999999999999.
        dialog.MinElevationEdit()->setText("100.5");
        dialog.MaxElevationEdit()->selectAll();
        QTest::keyClicks(dialog.MaxElevationEdit(), "105.46");
        QCOMPARE(dialog.AverageElevationEdit()->text(), QString("102.98"));

        dialog.CategoryCheck(0)->setChecked(false);
        dialog.CategoryCheck(1)->setChecked(false);
        QCOMPARE(ScriptedDialogs::PressOk(dialog), int(QDialog::Rejected));
        dialog.CategoryCheck(0)->setChecked(true);
        dialog.CodeEdit()->setText("   ");
        QCOMPARE(ScriptedDialogs::PressOk(dialog), int(QDialog::Rejected));
        dialog.CodeEdit()->setText("P5");
        dialog.NameEdit()->clear();
        QCOMPARE(ScriptedDialogs::PressOk(dialog), int(QDialog::Rejected));
        QCOMPARE(m_messages->texts(), (std::vector<std::string>{"通用类型至少选中一个！", "工程编号不能为空", "没有工程可选!"}));
        QCOMPARE(g_nCurProjectNo, -2);
        QCOMPARE(count(m_database, "Select count(*) from g_GongCheng Where GongChengXuHao>=0"), std::string("0"));
    }

    // Codes that no report could take as its folder name are refused when the project is made,
    // by the reports' own rule: the message names the character, the dialog stays open and
    // nothing is written.
    void codesNoReportCanTakeAreRefusedNamingTheCharacter()
    {
        std::string ninetyChinese;
        for (int i = 0; i < 90; ++i)
            ninetyChinese += "勘";
        const struct
        {
            std::string code;
            const char* named;
        } cases[] = {
            {"a/b", "含有字符“/”"},
            {"..", "编号是 .."},
            {"C:\\x", "含有字符“\\”"},
            {"工程😀", "含有字符“😀”（U+1F600），GBK 编码中没有这个字符"},
            // Longer than a folder name may be (255 bytes): 270 bytes of UTF-8, or 300 letters.
            {ninetyChinese, "编号太长，有 270 字节，文件夹名最多 255 字节"},
            {std::string(300, 'A'), "编号太长，有 300 字节"},
            // Blanks only, full-width ones as Chinese input gives them.
            {"　　", "工程编号不能为空"},
        };
        for (const auto& c : cases) {
            CProjectInitDialog dialog(CProjectInitDialog::NewMode, *m_messages, m_app->Session());
            typeNewCode(dialog, QString::fromStdString(c.code));
            QCOMPARE(dialog.CodeEdit()->text(), QString::fromStdString(c.code));
            QCOMPARE(ScriptedDialogs::PressOk(dialog), int(QDialog::Rejected));
            QCOMPARE(m_messages->texts().size(), size_t(1));
            QVERIFY2(m_messages->texts()[0].find(c.named) != std::string::npos, m_messages->texts()[0].c_str());
        }
        QCOMPARE(g_nCurProjectNo, -2);
        QCOMPARE(count(m_database, "Select count(*) from g_GongCheng Where GongChengXuHao>=0"), std::string("0"));
    }

    // A code is kept without what shows nothing at its ends (a full-width blank of Chinese input,
    // a zero-width mark), and the code field shows it so: such a code is the project of the code
    // without them, not a second project with a folder of its own.
    void aCodeIsKeptAndShownWithoutTheBlanksAtItsEnds()
    {
        createProject({"\u200bKC-5\u3000", "一号"});
        QCOMPARE(g_strCurProjectCode, std::string("KC-5"));
        QCOMPARE(frame()->StatusPane(2)->text(), QString("KC-5"));
        QCOMPARE(Rows(m_database, "Select DISTINCT GCBH from g_GongCheng Where GongChengXuHao>=0"),
                 std::vector<std::string>{"KC-5"});

        CProjectInitDialog dialog(CProjectInitDialog::NewMode, *m_messages, m_app->Session());
        typeNewCode(dialog, QString::fromUtf8("kc-5\u3000"));
        QCOMPARE(dialog.CodeEdit()->text(), QString::fromUtf8("kc-5\u3000"));
        m_messages->script({Answer::No});
        QCOMPARE(ScriptedDialogs::PressOk(dialog), int(QDialog::Rejected));
        QCOMPARE(m_messages->texts(), std::vector<std::string>{"该工程已存在，需要重新导入数据吗?"});
        QCOMPARE(dialog.CodeEdit()->text(), QString("kc-5"));
        QCOMPARE(count(m_database, "Select count(DISTINCT GongChengXuHao) from g_GongCheng Where GongChengXuHao>=0"),
                 std::string("1"));
    }

private:
    void execSql(const std::string& sql);

    // Starts a New dialog as the command does and types code over its preset code, as the user
    // does: keys for what a keyboard types, the rest as an input method commits it.
    void typeNewCode(CProjectInitDialog& dialog, const QString& code)
    {
        dialog.m_strProjectCode = "工程编号1";
        dialog.m_strProjectName = "工程名称1";
        QVERIFY(dialog.OnInitDialog());
        m_messages->clear();
        dialog.CodeEdit()->setFocus();
        dialog.CodeEdit()->selectAll();
        int ascii = 0;
        while (ascii < code.size() && code[ascii].unicode() < 0x80)
            ++ascii;
        QTest::keyClicks(dialog.CodeEdit(), code.left(ascii));
        if (ascii < code.size()) {
            QInputMethodEvent committed;
            committed.setCommitString(code.mid(ascii));
            QApplication::sendEvent(dialog.CodeEdit(), &committed);
        }
    }
};

#include <sqlite3.h>

void CProjectInitDialogTest::execSql(const std::string& sql)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(m_database.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 2000);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    QVERIFY2(rc == SQLITE_OK, err ? err : "?");
    sqlite3_free(err);
    sqlite3_close(db);
}

QTEST_MAIN(CProjectInitDialogTest)
#include "CProjectInitDialog_test.moc"
