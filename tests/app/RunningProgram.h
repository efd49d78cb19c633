#pragma once
// The program started on a fresh fee database for one test and ended with it, whatever the test
// did; its messages are recorded and its modal dialogs answered from a script.

#include "ShellTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/CSelectProjectDialog.h"
#include "app/CTQ_MainApp.h"
#include "platform/RegistryStore.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingMessageService.h"
#include "support/TempDir.h"

#include <QFileDialog>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

// A click and a double click at a point of a view's viewport, as the user opens an entry.
inline void doubleClickAt(QWidget* viewport, const QPoint& at)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

class RunningProgram
{
public:
    RunningProgram() { m_started = ShellTestSupport::StartProgram(m_dir.path(), m_database, messages, app, dialogs); }
    ~RunningProgram() { ShellTestSupport::StopProgram(app); }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return m_started; }
    CMainFrame* frame() const { return app->GetMainFrame(); }
    const std::filesystem::path& database() const { return m_database; }
    std::vector<std::string> rows(const std::string& sql) const { return ShellTestSupport::Rows(m_database, sql); }
    // Runs SQL (or a script file of tests/fixtures) on the program's fee database.
    bool exec(const std::string& sql) const
    {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(m_database.c_str(), &db) == SQLITE_OK;
        char* error = nullptr;
        ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
        if (error)
            std::fprintf(stderr, "%s\n", error);
        sqlite3_free(error);
        sqlite3_close(db);
        return ok;
    }
    // Opens the hand-checked statistics project of tests/fixtures/stats_project.sql (number 1,
    // code P1, field work) as the current project.
    bool openStatisticsProject() const
    {
        if (!m_started || !execFixture("stats_project.sql"))
            return false;
        CProjectInitDialog::ProjectChoice project = app->CurrentProject();
        project.number = 1;
        project.code = "P1";
        project.name = "手算工程";
        app->SetCurrentProject(project);
        g_nProjectOpenMode = 2;
        return true;
    }
#if defined(TQ_TEMPLET_DIR) && defined(TQ_PORDEX_LIBRARY)
    // The report templates and the report component where the program finds them (the program
    // folder is the database's folder). For tests built with tq_add_report_qtest.
    bool installReports() const
    {
        std::error_code error;
        std::filesystem::copy(TQ_TEMPLET_DIR, m_database.parent_path() / "templet",
                              std::filesystem::copy_options::recursive, error);
        RegistryStore settings;
        return !error &&
               settings.SetValue("Software\\Varnholt\\Components", "Pordex.TQKCExcel", TQ_PORDEX_LIBRARY).ok();
    }
#endif
    // The investigation source of the re-import tests at path: the holes fixture of edition 9.0.
    static bool createImportSource(const std::filesystem::path& path)
    {
        return FixtureDatabase::create(path, {std::filesystem::path(TQ_SOURCE_DIR) / "schema/source_schema.sql",
                                              FixtureDatabase::fixture("import_source_holes.sql")}) &&
               FixtureDatabase::exec(path, "INSERT INTO version VALUES ('QUIRN9.0(工勘版)')");
    }
    // Answers the next re-import's source choice from a database file: that file, then its first project.
    void answerImportSource(const std::filesystem::path& source)
    {
        dialogs.push([source](QDialog& d) {
            dynamic_cast<QFileDialog&>(d).selectFile(QString::fromStdString(source.string()));
            d.accept();
            return d.result();
        });
        dialogs.push([](QDialog& d) {
            auto& projects = dynamic_cast<CSelectProjectDialog&>(d);
            projects.OnInitDialog();
            projects.ProjectList()->selectRow(0);
            d.accept();
            return d.result();
        });
    }
    // Rows of a project in a table.
    int count(const std::string& table, int project = 1) const
    {
        return std::stoi(rows("SELECT COUNT(*) FROM " + table + " WHERE GongChengXuHao=" + std::to_string(project))[0]);
    }
    bool execFixture(const std::string& name) const
    {
        std::ifstream in(std::filesystem::path(TQ_SOURCE_DIR) / "tests/fixtures" / name, std::ios::binary);
        return in && exec(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    std::unique_ptr<RecordingMessageService> messages;
    std::unique_ptr<CTQ_MainApp> app;
    ScriptedDialogs dialogs;

private:
    TempDir m_dir;
    std::filesystem::path m_database;
    bool m_started = false;
};
