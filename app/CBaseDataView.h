#pragma once
// CBaseDataView: the first tab of the workspace bar, "基本数据". It lists the ten data tables of
// the current project, opens a table's window on a double click, and carries the re-import
// commands that overwrite one data table (with the tables imported together with it) or all of
// them with an investigation project, through the source and import parts (InvestigationSource,
// InvestigationImport) on the application's session.
//
// The main menu's four re-import commands reach it through the application object; its pop-up
// menu commands are its own.

#include "app/WorkspaceListView.h"

#include <optional>
#include <string>
#include <vector>

struct FeeSession;
class InvestigationSource;
class CTQ_MainApp;

class CBaseDataView : public WorkspaceListView
{
    Q_OBJECT

public:
    // Pop-up menu commands (the four style commands and the two re-imports).
    static constexpr int IdStyleIcon = 42000, IdStyleSmallIcon = 42001, IdStyleList = 59410, IdStyleReport = 59411;
    static constexpr int IdReimportTable = 32887; // 从勘察中重新导入数据(&I)
    static constexpr int IdReimportAll = 32888;   // 重新导入所有数据(&A)

    explicit CBaseDataView(QWidget* parent = nullptr);

    // The application whose table commands open the windows; null leaves every command without effect.
    void SetApplication(CTQ_MainApp* app) { m_pApp = app; }

    // Opens, or brings to the front and re-queries, the window of a data table by its title;
    // any other title does nothing.
    void OpenTableView(const std::string& title);
    std::string GetSelectedTableName() const { return GetSelectedTitle(); }

    // Re-imports the selected table's group of tables, or all data tables, from the source that
    // m_nImportSource names (1 a work folder, 0 a database file).
    void OnReimportTable();
    void OnReimportAll();
    // The main menu's commands: 32892 / 32893 from a work folder, 32896 / 32897 from a database
    // file (one table / all tables); the choice stays for the pop-up menu's commands.
    void OnMainMenuReimport(int commandId);

    // True while the investigation import can run; until then every re-import command is shown
    // disabled with ImportMissingText() as its tip.
    static bool ImportAvailable();
    static const char* ImportMissingText();

    // Which source chooser a re-import uses: 1 the work-folder chooser, 0 the database-file chooser.
    int m_nImportSource = 1;

protected:
    std::vector<int> StyleCommandIds() const override;
    void AddCommands(QMenu& menu) override;
    void OnDoubleClick() override;

private:
    // The database name of a data table title; "%s打开失败!" when the title map lacks it. Empty for
    // any other title.
    std::string LookupTableName(const std::string& title) const;
    // The source and project choice before a re-import; false when the re-import must stop. The
    // source opens on the source part's session.
    bool ChooseSource(InvestigationSource& source);
    // The session of one re-import: the application's (ImportSession); null without an application
    // or when the project's records cannot be read.
    FeeSession* ImportSession() const;
    // How the source part chooses the source: this tab's choice of a work folder or a database file.
    void SetImportSource(InvestigationSource& source) const;
    // The re-import's sequence (the one table's, or all data when title is null) on the source
    // chosen, behind the wait cursor.
    void RunReimport(FeeSession& session, InvestigationSource& source, const std::string* title);
    // Refuses with a message while no project is open.
    bool RefuseWithoutProject() const;
    void FinishReimport(const std::string& title);

    CTQ_MainApp* m_pApp = nullptr;
};
