#pragma once
// WorkspaceListView: the list of table titles that the data tables tab and the statistics tab of
// the workspace bar show. One column of rows ("  " + title, one image each) in one of four styles
// (large icons, small icons, list, or a report with the column caption above it), a pop-up menu
// whose first entry is the style sub-menu "显示方式(&F)", and the title of the selected row.
// The two tabs add their own pop-up commands and what a double click does.

#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QHeaderView;
class QListWidget;
class QMenu;
class QStandardItemModel;

class WorkspaceListView : public QWidget
{
    Q_OBJECT

public:
    // The list styles, numbered as the old program's list view kept them.
    enum class Style { Icon = 0, Report = 1, SmallIcon = 2, List = 3 };

    // caption and width: the report style's one column. style: the style value that every view
    // of the tab shares for the whole run (the tab's own static value).
    WorkspaceListView(const QString& caption, int columnWidth, Style& style, QWidget* parent = nullptr);
    ~WorkspaceListView() override;

    // The rows: a title and the resource name of its image each; the row text is "  " + title.
    void SetRows(const std::vector<std::pair<std::string, QString>>& rows);
    void SetStyle(Style style);
    Style GetStyle() const { return m_style; }

    // The text of the first selected row, from after the marker "●:" when it holds one, trimmed;
    // empty when no row is selected.
    std::string GetSelectedTitle() const;
    // True once any click has landed in the list (on a row or on empty space).
    bool WasClicked() const { return m_bClicked; }

    // The pop-up menu as the user gets it: "显示方式(&F)" with the four styles (ids in the order
    // large icons, small icons, list, report; the current one checked), then the tab's commands.
    // The caller owns the menu.
    QMenu* CreateContextMenu();

    QListWidget* List() const { return m_list; }
    QHeaderView* Header() const { return m_header; }

protected:
    // The ids of the four style commands: large icons, small icons, list, report.
    virtual std::vector<int> StyleCommandIds() const = 0;
    // Adds the tab's own commands after the style sub-menu (with AddCommand).
    virtual void AddCommands(QMenu& menu) = 0;
    // Adds a command to the menu. It runs once the menu has closed and its click or key is fully
    // handled: commands show message boxes and process events, and the menu deletes itself when
    // it closes, so a command run from inside the menu's own handling left it working on freed
    // memory.
    QAction* AddCommand(QMenu& menu, const QString& text, int id, std::function<void()> command);
    // A double click on a row (not on empty space), or Enter on the selected row.
    virtual void OnDoubleClick() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowContextMenu(const QPoint& globalPos);

    Style& m_style;
    QListWidget* m_list = nullptr;
    QHeaderView* m_header = nullptr;
    QStandardItemModel* m_headerModel = nullptr;
    bool m_bClicked = false;
};
