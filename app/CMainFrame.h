#pragma once
// CMainFrame: the program's main window. A multiple-document frame (QMdiArea) that hosts the
// table windows, with the main menu and toolbar, a status bar whose panes 1 and 2 name the current
// project, a progress bar with its step text inside the status bar (the one progress display of
// every long operation: it implements IProgress), and the docking "工作区" bar with the three
// workspace tabs "基本数据", "基价表" and "统计".
//
// Commands of the menus and toolbar are sent to the command handler (the application object);
// the frame itself handles the options command, the bars' show and hide commands, the window
// arrangement and closing the active table window. Before a menu shows, every action asks the
// enabling rule whether it is enabled.
//
// A table window is left only once what was typed in it is stored (CanLeaveTables): before a
// command runs (all but those that only change what is shown), before another table window
// becomes active, and before the windows close. A refused value cancels the command, keeps its
// window the active one or keeps the windows open, and stays in edit in its cell.

#include "db/StatOptions.h"
#include "platform/IMessageService.h"
#include "platform/IProgress.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <string>

class CBaseDataView;
class CChildFrame;
class CTQ_MainView;
class CMoneyView;
class CSumView;
class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QTimer;
class QTabWidget;
class QToolBar;

class CMainFrame : public QMainWindow, public IProgress
{
    Q_OBJECT

public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the menus, toolbar, status bar, progress controls and the workspace bar (hidden).
    // False when any of them could not be made.
    bool OnCreate();

    // Where the commands that the frame does not handle itself go, and the rule that says whether
    // a command is enabled (no answer: enabled).
    void SetCommandHandler(std::function<void(int)> handler) { m_commandHandler = std::move(handler); }
    void SetEnablingRule(std::function<std::optional<bool>(int)> rule) { m_enablingRule = std::move(rule); }
    // Who puts options chosen in the options dialog in force (the application's session); without
    // one they are only written to the file.
    void SetOptionsHandler(std::function<void(const StatOptions&)> handler) { m_optionsHandler = std::move(handler); }
    // Where the frame's own commands report a failure (not owned; null shows nothing).
    void SetMessageService(IMessageService* messages) { m_messages = messages; }

    // IProgress: the step text and bar inside the status bar. The work runs on this thread, so the
    // calls repaint the frame themselves, as often as a person can see the bar move.
    void ShowProgress() override;
    void HideProgress() override;
    void SetProgressRange(int16_t lower, int16_t upper) override;
    void SetProgressPos(int position) override;
    void SetProgressText(const std::string& text) override;
    void LayoutProgressBar() override;

    // Runs while a statement waits for another program's lock on the fee database (the
    // connections' wait handler): the status bar says so (kWaitingForDatabaseText), the frame is
    // repainted as a progress step is, and a close of the window meanwhile is refused, so no other
    // work starts inside the wait.
    void WaitForDatabase();
    static constexpr const char* kWaitingForDatabaseText = "数据库正被其他程序写入，正在等待……";

    // Sets status pane 1 (project name), 2 (project code) or 3 and sizes the pane to its text;
    // an empty text gives the pane no width.
    void SetStatusPaneText(int pane, const std::string& text);
    void ShowWorkspaceBar(bool show);
    void RefreshWorkspaceBar();

    // Brings the open window of a table to the front and re-queries it. For a standard command
    // (standardTitles) only windows whose title holds "标准" can match. False when no window matches.
    bool ActivateTableWindow(const std::string& title, bool standardTitles);

    // Whether the user may leave every table window (CTQ_MainView::CanLeaveTable), the active
    // one first; stops at the first that refuses, which then keeps its refused value in edit.
    bool CanLeaveTables();
    // Drops what every table window holds unwritten (the text of an open cell, the row being
    // edited), so that the windows close without writing it: their project is gone.
    void DiscardTableEdits();

    // Re-evaluates the enabled and checked state of every action.
    void UpdateCommandUI();
    // Runs a command as if chosen from the menu.
    void RunCommand(int id);

    QMdiArea* MdiArea() const { return m_mdiArea; }
    CChildFrame* ActiveChildFrame() const;
    QAction* Action(int id) const;
    QLabel* StatusPane(int pane) const;
    QLabel* ProgressTextLabel() const { return m_progressText; }
    QProgressBar* ProgressBar() const { return m_progressBar; }
    QDockWidget* WorkspaceBar() const { return m_workspaceBar; }
    QTabWidget* WorkspaceTabs() const { return m_workspaceTabs; }
    QToolBar* ToolBar() const { return m_toolBar; }
    CBaseDataView* BaseDataView() const { return m_baseDataView; }
    CMoneyView* MoneyView() const { return m_moneyView; }
    CSumView* SumView() const { return m_sumView; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenus();
    QMenu* AddPopup(const QString& text);
    QAction* AddCommand(QMenu* menu, int id, const QString& text);
    void AddPriceTableMenus(QMenu* menu, int firstId);
    void CreateToolBar();
    void CreateStatusBar();
    void CreateWorkspaceBar();
    void OnCommand(int id);
    void OnOptions();
    void OnChildInfoCommand(int id);
    void TileWindows(Qt::Orientation orientation);
    // The view of the table window that holds the focus (null when the focus is elsewhere).
    CTQ_MainView* FocusedTableView() const;
    // Whether event would make another table window the active one: Ctrl+Tab (or Ctrl+Shift+Tab)
    // in the active one, a click in another.
    bool WayToAnotherTableWindow(QObject* watched, QEvent* event) const;
    // Paints the progress text and bar at once; shownOrHidden: the status bar they sit in too.
    void RepaintProgressControls(bool shownOrHidden);
    bool ProgressRepaintDue() const;
    // Repaints the progress controls when a progress repaint is due.
    void RepaintProgress(bool shownOrHidden = false);
    // Changes the progress bar without it painting itself at once.
    void ChangeProgressBar(const std::function<void()>& change);
    void HideProgressNow();
    // The progress controls are shown and not waiting to be hidden.
    bool ProgressShown() const;

    std::map<int, QAction*> m_actions;
    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_panes[4] = {};
    QDockWidget* m_workspaceBar = nullptr;
    QTabWidget* m_workspaceTabs = nullptr;
    CBaseDataView* m_baseDataView = nullptr;
    CMoneyView* m_moneyView = nullptr;
    CSumView* m_sumView = nullptr;
    std::function<void(int)> m_commandHandler;
    std::function<std::optional<bool>(int)> m_enablingRule;
    std::function<void(const StatOptions&)> m_optionsHandler;
    IMessageService* m_messages = nullptr;
    // Since the progress display was last repainted (invalid: never).
    QElapsedTimer m_progressPainted;
    // A statement is waiting for another program's lock (WaitForDatabase is repainting).
    bool m_waitingForDatabase = false;
    // Hides the progress controls when the event loop runs, unless they are shown again first.
    QTimer* m_progressHiding = nullptr;
    // The table window that was active last (null once it closed).
    QPointer<CChildFrame> m_lastActiveChild;
    // Set while the window the user is leaving stores what was typed in it.
    bool m_bLeavingChild = false;
};
