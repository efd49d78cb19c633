#pragma once
// CSumView: the third tab of the workspace bar, "统计". It lists the ten statistics tables, opens
// a table's window on a double click or "打开", computes the chosen statistics table ("生成统计表")
// and produces its workbook ("生成表格"). The chosen table is the selected row, else the last
// table activated when that is a statistics table.

#include "app/WorkspaceListView.h"

#include <memory>
#include <string>
#include <vector>

class CStatReportEngine;
class CTQ_MainApp;
class ReportEngineHolder;

class CSumView : public WorkspaceListView
{
    Q_OBJECT

public:
    // Pop-up menu commands.
    static constexpr int IdStyleIcon = 32874, IdStyleSmallIcon = 32875, IdStyleList = 32876, IdStyleReport = 32877;
    static constexpr int IdOpen = 32861;           // 打开(&O)
    static constexpr int IdMakeStatistics = 32862; // 生成统计表(&C)
    static constexpr int IdMakeTable = 32863;      // 生成表格(&E)

    explicit CSumView(QWidget* parent = nullptr);
    ~CSumView() override;

    // The application whose commands open the windows, and whose message service and desktop
    // serve the tab's report engine.
    void SetApplication(CTQ_MainApp* app);
    // The engine of the tab's last "生成表格", kept until the next one renews it (once that one's
    // dialog is confirmed and the project's records read): it holds that workbook's heading
    // values. Null before the first.
    CStatReportEngine* Engine() const;

    // Opens, or brings to the front and re-queries, the window of a statistics table by its
    // title; any other title does nothing.
    void OpenStatTable(const std::string& title);
    // True when the title equals one of the ten statistics titles (letter case ignored).
    static bool IsStatTitle(const std::string& title);

    void OnOpen();
    void OnMakeStatistics();
    void OnMakeTable();

protected:
    std::vector<int> StyleCommandIds() const override;
    void AddCommands(QMenu& menu) override;
    void OnDoubleClick() override { OnOpen(); }

private:
    // The database name of the chosen table (steps shared by both commands); empty: stop.
    std::string ChosenTableName();
    std::string LookupTableName(const std::string& title) const;

    CTQ_MainApp* m_pApp = nullptr;
    std::unique_ptr<ReportEngineHolder> m_engine;
};
