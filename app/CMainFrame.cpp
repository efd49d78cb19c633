#include "app/CMainFrame.h"

#include "app/AppGlobals.h"
#include "app/CBaseDataView.h"
#include "app/CChildFrame.h"
#include "app/CMoneyView.h"
#include "app/COptionsDialog.h"
#include "app/CSumView.h"
#include "app/CommandIds.h"
#include "editor/CTQ_MainView.h"
#include "platform/IniFile.h"
#include "res/AppIcons.h"
#include "platform/ProgramTitle.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <algorithm>

namespace
{
const char* const kDataTableMenuTexts[] = {
    "土层表(T)",        "钻孔表(&Z)",       "探井表(&J)",       "取样表(&Q)",       "原位测试表(&Y)",
    "钻孔明细表(&K)",   "探井明细表(&X)",   "原位测试明细表1(&W)", "原位测试明细表2(&C)", "室内试验表(&S)",
};

const char* const kStatTableMenuTexts[] = {
    "钻孔单孔统计表(&D)", "钻孔统计表(&Z)", "探井单孔统计表(&K)", "探井统计表(&T)", "标贯统计表(&B)",
    "动探统计表(&Y)",     "静探统计表(&J)", "十字板剪切统计表(&S)", "取样统计表(&Q)", "室内试验统计表(&N)",
};

// The price-table entries from id 32795 on; the standard menu repeats them with ids + 39.
const char* const kPriceTableMenuTexts[] = {
    "浮动系数表(&F)",       "技术比例表(&J)",       "气温调整系数表(&W)",     "高程调整系数表(&G)",
    "各阶段比例系数表(&D)", "专业调整系数表(&Y)",   "作业准备比例系数表(&B)", "岩土工程调整系数表(&U)",
    "土质复杂程度表(&T)",   "石质复杂程度表(&S)",   "深度划分表(&H)",         "压力划分表(&L)",
    "岩土工程勘察类型表(&K)", "室内试验项目表(&N)", "阶段表(&B)",             "专业表(&Z)",
    "取样器表(&Q)",         "钻孔基价表(&Z)",       "探井基价表(&T)",         "取样基价表(&Q)",
    "原位测试基价表(&Y)",   "室内试验项目增加基价表(&J)", "水质试验基价表(&S)", "土工试验基价表",
    "岩样加工基价表(&G)",   "岩石物理力学分析基价表(&W)", "岩石化学分析基价表(&C)",
};
constexpr int kSoilTestEntry = 23; // "土工试验基价表": the standard menu adds "(&B)"

// Status pane texts: message pane, 工程名称, 工程编号, maker line.
const char* const kPaneTexts[] = {"", "工程名称", "工程编号", "Varnholt"};

QString q(const std::string& s) { return QString::fromStdString(s); }
}

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("DremorKanChaAppClass");
}

CMainFrame::~CMainFrame()
{
    // The table windows close as the frame's widgets go: none of them is asked or activated then.
    if (m_mdiArea)
        disconnect(m_mdiArea, nullptr, this, nullptr);
}

bool CMainFrame::OnCreate()
{
    setWindowTitle(kProgramTitle);
    // The frame covers the screen even where no window manager maximises it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        auto* activated = qobject_cast<CChildFrame*>(window);
        // Another table window takes over (Ctrl+Tab, a click, a table command): what was typed in
        // the one the user leaves is stored first. (None active means only that the program lost
        // the focus, to a message box, say.)
        if (window && m_lastActiveChild && m_lastActiveChild != activated) {
            // The message about a refused value makes windows come and go meanwhile.
            if (m_bLeavingChild)
                return;
            m_bLeavingChild = true;
            const bool left = m_lastActiveChild->OnDeactivateFrame();
            m_bLeavingChild = false;
            // A way that eventFilter did not stop: the refused value's window is made the active
            // one again, on top.
            if (!left) {
                if (CChildFrame* back = m_lastActiveChild) {
                    m_mdiArea->setActiveSubWindow(back);
                    back->raise();
                }
                return;
            }
        }
        if (window)
            m_lastActiveChild = activated;
        if (auto* child = activated) {
            setWindowTitle(QString(kProgramTitle) + " - [" + child->windowTitle() + "]");
            child->OnActivateFrame();
        } else {
            setWindowTitle(kProgramTitle);
        }
        UpdateCommandUI();
    });

    CreateMenus();
    menuBar()->installEventFilter(this);
    // Ctrl+Tab and clicks are looked at before they reach the table windows, whose area would
    // switch windows (WayToAnotherTableWindow).
    qApp->installEventFilter(this);
    CreateToolBar();
    CreateStatusBar();
    SetStatusPaneText(1, g_strCurProjectName);
    SetStatusPaneText(2, g_strCurProjectCode);
    CreateWorkspaceBar();
    ShowWorkspaceBar(false);
    UpdateCommandUI();
    return true;
}

CTQ_MainView* CMainFrame::FocusedTableView() const
{
    CChildFrame* child = ActiveChildFrame();
    QWidget* focus = QApplication::focusWidget();
    if (!child || !focus || (focus != child && !child->isAncestorOf(focus)))
        return nullptr;
    return child->View();
}

bool CMainFrame::WayToAnotherTableWindow(QObject* watched, QEvent* event) const
{
    CChildFrame* active = ActiveChildFrame();
    if (!active)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return watched->isWidgetType() && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
               (key->modifiers() & Qt::ControlModifier) && active->isAncestorOf(static_cast<QWidget*>(watched)) &&
               m_mdiArea->subWindowList().size() > 1;
    }
    // A click is looked at as the window system hands it to the frame's window, before the widget
    // under it takes the focus (which activates its table window).
    if ((event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) ||
        watched != static_cast<QObject*>(windowHandle()))
        return false;
    const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    for (QWidget* w = QApplication::widgetAt(at); w; w = w->parentWidget()) {
        if (auto* child = qobject_cast<CChildFrame*>(w))
            return child != active && child->mdiArea() == m_mdiArea;
    }
    return false;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Mend: a refused value keeps its window the active one, the value in edit in its cell; the
    // other window came anyway after the message, and the value was lost. The way to the other
    // window is stopped before the area changes anything.
    if (WayToAnotherTableWindow(watched, event) && !CanLeaveTables())
        return true;
    // A menu letter that a button of the focused table window has too (基本数据 and 批量处理
    // share B): the window's own button goes first, as in a form; the menu opens only when the
    // window has no enabled button of that letter. The view does the same when the turn is its.
    if (watched == menuBar() && event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (shortcut->isAmbiguous())
            if (CTQ_MainView* view = FocusedTableView(); view && view->PressMnemonic(shortcut->key()))
                return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QMenu* CMainFrame::AddPopup(const QString& text)
{
    QMenu* menu = menuBar()->addMenu(text);
    // A disabled command tells in its tip why.
    menu->setToolTipsVisible(true);
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    return menu;
}

QAction* CMainFrame::AddCommand(QMenu* menu, int id, const QString& text)
{
    auto* action = new QAction(text, this);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    if (menu)
        menu->addAction(action);
    m_actions[id] = action;
    return action;
}

void CMainFrame::AddPriceTableMenus(QMenu* menu, int firstId)
{
    const bool standard = firstId == CommandId::StandardFirst;
    auto add = [&](QMenu* target, int entry) {
        QString text = kPriceTableMenuTexts[entry];
        if (standard && entry == kSoilTestEntry)
            text += "(&B)";
        AddCommand(target, firstId + entry, text);
    };
    QMenu* coefficients = menu->addMenu("系数表(&X)");
    for (int entry = 0; entry <= 7; ++entry)
        add(coefficients, entry);
    menu->addSeparator();
    QMenu* divisions = menu->addMenu("划分表(&H)");
    for (int entry = 8; entry <= 16; ++entry)
        add(divisions, entry);
    menu->addSeparator();
    for (int entry = 17; entry <= 20; ++entry)
        add(menu, entry);
    menu->addSeparator();
    for (int entry = 21; entry <= 26; ++entry)
        add(menu, entry);
    connect(coefficients, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    connect(divisions, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::CreateMenus()
{
    using namespace CommandId;
    QMenu* file = AddPopup("文件(&F)");
    AddCommand(file, NewProject, "新建工程(&N)\tCtrl+N");
    AddCommand(file, OpenProject, "打开工程(&O)\tCtrl+O");
    AddCommand(file, FileClose, "关闭当前表格(&C)");
    file->addSeparator();
    AddCommand(file, ReimportBremikTable, "从Bremik重新导入单表数据");
    AddCommand(file, ReimportBremikAll, "从Bremik重新导入所有数据");
    AddCommand(file, ReimportSorvigTable, "从Sorvig重新导入单表数据");
    AddCommand(file, ReimportSorvigAll, "从Sorvig重新导入所有数据");
    file->addSeparator();
    AddCommand(file, Options, "选项");
    file->addSeparator();
    AddCommand(file, AppExit, "退出(&X)");

    QMenu* view = AddPopup("查看(&V)");
    AddCommand(view, ViewToolbar, "工具栏(&T)")->setCheckable(true);
    AddCommand(view, ViewStatusBar, "状态栏(&S)")->setCheckable(true);
    view->addSeparator();
    // The workspace command is added with the bar (it is the bar's own show/hide action).
    m_actions[ViewWorkspace] = nullptr;
    AddCommand(view, ViewTableInfo, "表信息(&D)")->setCheckable(true);
    AddCommand(view, ViewLookupInfo, "选择信息(&X)")->setCheckable(true);

    QMenu* dataMenu = AddPopup("基本数据(&B)");
    for (int i = 0; i < 10; ++i)
        AddCommand(dataMenu, DataFirst + i, kDataTableMenuTexts[i]);

    AddPriceTableMenus(AddPopup("用户基价库(&Y)"), UserFirst);

    QMenu* stat = AddPopup("数据统计(&S)");
    for (int i = 0; i < 10; ++i)
        AddCommand(stat, StatFirst + i, kStatTableMenuTexts[i]);
    stat->addSeparator();
    AddCommand(stat, StatAllTables, "全部数据统计(&A)")->setStatusTip("统计全部数据");
    stat->addSeparator();
    AddCommand(stat, FeeReport, "Olvenar报告(&C)")->setStatusTip("Olvenar报告");

    QMenu* standard = AddPopup("标准基价库(&M)");
    AddCommand(standard, AdminUnlock, "标准基价表解密(&A)");
    AddCommand(standard, AdminLock, "标准基价表加密(&D)");
    standard->addSeparator();
    AddPriceTableMenus(standard, StandardFirst);

    QMenu* window = AddPopup("窗口(&W)");
    AddCommand(window, WindowCascade, "层叠(&C)");
    AddCommand(window, WindowTileHorz, "水平平铺(&T)");
    AddCommand(window, WindowTileVert, "垂直平铺(&V)");
    window->addSeparator();
    AddCommand(window, CloseAllTables, "关闭所有表格(&G)");

    QMenu* help = AddPopup("帮助(&H)");
    AddCommand(help, AppAbout, "关于(&A)...");

    // Commands without a menu entry: the child frame's info toggles and its no-op command.
    AddCommand(nullptr, TableInfoToggle, "表信息");
    AddCommand(nullptr, LookupInfoToggle, "选择信息");
    AddCommand(nullptr, ChildNoAction, QString());
    m_actions[NewProject]->setShortcut(QKeySequence("Ctrl+N"));
    m_actions[OpenProject]->setShortcut(QKeySequence("Ctrl+O"));
    addAction(m_actions[NewProject]);
    addAction(m_actions[OpenProject]);
}

void CMainFrame::CreateToolBar()
{
    using namespace CommandId;
    m_toolBar = addToolBar("工具栏");
    m_toolBar->setObjectName("ToolBar");
    m_toolBar->setIconSize(QSize(24, 22));
    const std::pair<int, const char*> images[] = {
        {NewProject, "new-project"}, {OpenProject, "open-project"}, {FileClose, "close-table"},
        {StatAllTables, "stat-all"},  {FeeReport, "fee-report"},     {Options, "options"},
        {AppAbout, "about"},
    };
    for (const auto& [id, image] : images)
        m_actions[id]->setIcon(AppIcons::Get(image));
    for (int id : {NewProject, OpenProject, FileClose})
        m_toolBar->addAction(m_actions[id]);
    m_toolBar->addSeparator();
    for (int id : {StatAllTables, FeeReport})
        m_toolBar->addAction(m_actions[id]);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_actions[Options]);
    m_toolBar->addAction(m_actions[AppAbout]);
    for (int id : {NewProject, OpenProject, FileClose, StatAllTables, FeeReport, Options, AppAbout})
        m_actions[id]->setToolTip(m_actions[id]->text().remove(QRegularExpression("\\(&.\\)|\\t.*")));
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    m_progressText = new QLabel("正在进行统计...", bar);
    m_progressText->setObjectName("ProgressText");
    m_progressBar = new QProgressBar(bar);
    m_progressBar->setObjectName("ProgressBar");
    m_progressBar->setTextVisible(false);
    bar->addWidget(m_progressText);
    bar->addWidget(m_progressBar, 1);
    m_progressText->hide();
    m_progressBar->hide();
    m_progressHiding = new QTimer(this);
    m_progressHiding->setSingleShot(true);
    m_progressHiding->setInterval(0);
    connect(m_progressHiding, &QTimer::timeout, this, &CMainFrame::HideProgressNow);
    for (int pane = 1; pane <= 3; ++pane) {
        m_panes[pane] = new QLabel(kPaneTexts[pane], bar);
        m_panes[pane]->setObjectName(QString("StatusPane%1").arg(pane));
        bar->addPermanentWidget(m_panes[pane]);
    }
}

void CMainFrame::CreateWorkspaceBar()
{
    m_workspaceBar = new QDockWidget("工作区", this);
    m_workspaceBar->setObjectName("WorkspaceBar");
    m_workspaceTabs = new QTabWidget(m_workspaceBar);
    m_workspaceTabs->setObjectName("WorkspaceTabs");
    m_workspaceTabs->setTabPosition(QTabWidget::South);
    m_baseDataView = new CBaseDataView(m_workspaceTabs);
    m_moneyView = new CMoneyView(m_workspaceTabs);
    m_sumView = new CSumView(m_workspaceTabs);
    m_workspaceTabs->addTab(m_baseDataView, AppIcons::Get("tab-data"), "基本数据");
    m_workspaceTabs->addTab(m_moneyView, AppIcons::Get("tab-price"), "基价表");
    m_workspaceTabs->addTab(m_sumView, AppIcons::Get("tab-stat"), "统计");
    m_workspaceBar->setWidget(m_workspaceTabs);
    m_workspaceBar->resize(260, 200);
    addDockWidget(Qt::LeftDockWidgetArea, m_workspaceBar);
    QAction* toggle = m_workspaceBar->toggleViewAction();
    toggle->setText("工作区(&W)");
    toggle->setStatusTip("显示、隐藏工作区");
    toggle->setData(CommandId::ViewWorkspace);
    m_actions[CommandId::ViewWorkspace] = toggle;
    // Insert it where the view menu keeps its place, before 表信息.
    QAction* tableInfo = m_actions[CommandId::ViewTableInfo];
    for (QAction* menuAction : menuBar()->actions()) {
        if (QMenu* menu = menuAction->menu(); menu && menu->actions().contains(tableInfo)) {
            menu->insertAction(tableInfo, toggle);
            break;
        }
    }
}

QAction* CMainFrame::Action(int id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QLabel* CMainFrame::StatusPane(int pane) const
{
    return pane >= 1 && pane <= 3 ? m_panes[pane] : nullptr;
}

CChildFrame* CMainFrame::ActiveChildFrame() const
{
    return m_mdiArea ? qobject_cast<CChildFrame*>(m_mdiArea->activeSubWindow()) : nullptr;
}

void CMainFrame::RunCommand(int id)
{
    if (QAction* action = Action(id); action && action->isCheckable()) {
        action->trigger();
        return;
    }
    OnCommand(id);
}

void CMainFrame::OnCommand(int id)
{
    using namespace CommandId;
    // Mend: a command stores what was typed in the table windows first, and a refused value
    // cancels it (its cell stays in edit); the re-imports and the other commands went on after
    // the message, and the value was lost. Only the commands that change what is shown leave a
    // cell in edit as it is.
    const bool showsOnly = id == ViewToolbar || id == ViewStatusBar || id == ViewTableInfo || id == ViewLookupInfo ||
                           id == TableInfoToggle || id == LookupInfoToggle || id == ChildNoAction ||
                           id == WindowCascade || id == WindowTileHorz || id == WindowTileVert || id == AppAbout;
    if (!showsOnly && !CanLeaveTables())
        return;
    switch (id) {
    case Options: OnOptions(); break;
    case AppExit: close(); break;
    case FileClose:
        if (QMdiSubWindow* window = m_mdiArea->activeSubWindow())
            window->close();
        break;
    case ViewToolbar: m_toolBar->setVisible(!m_toolBar->isVisible()); break;
    case ViewStatusBar: statusBar()->setVisible(!statusBar()->isVisible()); break;
    case ViewTableInfo:
    case ViewLookupInfo:
    case TableInfoToggle:
    case LookupInfoToggle: OnChildInfoCommand(id); break;
    case ChildNoAction: break;
    case WindowCascade: m_mdiArea->cascadeSubWindows(); break;
    case WindowTileHorz: TileWindows(Qt::Horizontal); break;
    case WindowTileVert: TileWindows(Qt::Vertical); break;
    default:
        if (m_commandHandler)
            m_commandHandler(id);
        break;
    }
    UpdateCommandUI();
}

void CMainFrame::OnChildInfoCommand(int id)
{
    if (CChildFrame* child = ActiveChildFrame()) {
        if (id == CommandId::ViewTableInfo || id == CommandId::TableInfoToggle)
            child->OnTableInfo();
        else
            child->OnLookupInfo();
    }
}

void CMainFrame::TileWindows(Qt::Orientation orientation)
{
    // "水平平铺" stacks the windows one above the other, "垂直平铺" sets them side by side.
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* w : windows)
        if (!w->isMinimized())
            shown.push_back(w);
    if (shown.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int n = int(shown.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = shown[i];
        w->showNormal();
        if (orientation == Qt::Horizontal) {
            const int h = area.height() / n;
            w->setGeometry(0, i * h, area.width(), h);
        } else {
            const int wd = area.width() / n;
            w->setGeometry(i * wd, 0, wd, area.height());
        }
    }
}

void CMainFrame::UpdateCommandUI()
{
    using namespace CommandId;
    for (auto& [id, action] : m_actions) {
        if (!action)
            continue;
        std::optional<bool> enabled;
        if (m_enablingRule)
            enabled = m_enablingRule(id);
        action->setEnabled(enabled.value_or(true));
    }
    CChildFrame* child = ActiveChildFrame();
    for (int id : {ViewTableInfo, ViewLookupInfo, TableInfoToggle, LookupInfoToggle}) {
        m_actions[id]->setEnabled(child != nullptr);
    }
    m_actions[FileClose]->setEnabled(child != nullptr);
    m_actions[ViewTableInfo]->setChecked(child && child->ShowTableInfo());
    m_actions[ViewLookupInfo]->setChecked(child && child->ShowLookupInfo());
    m_actions[ViewToolbar]->setChecked(m_toolBar && m_toolBar->isVisible());
    m_actions[ViewStatusBar]->setChecked(statusBar()->isVisible());
    const bool anyWindow = !m_mdiArea->subWindowList().isEmpty();
    for (int id : {WindowCascade, WindowTileHorz, WindowTileVert})
        m_actions[id]->setEnabled(anyWindow);
}

void CMainFrame::OnOptions()
{
    COptionsDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const StatOptions options = dialog.Options();
    if (m_optionsHandler)
        m_optionsHandler(options);
    // Mend: a failed write is reported; the options still hold for this run.
    const Status written = options.WriteToIni();
    if (!written.ok() && m_messages)
        m_messages->messageBox(written.message(), "警告", IMessageService::Buttons::Ok, IMessageService::Icon::Warning);
}

// Mend: the frame repainted itself whole for every progress call, and on a real display each
// repaint of the whole window waits for the display server; only the progress controls change,
// so only they are painted (the status bar under them once more when they are shown, where
// their place changes), in one paint of the window.
void CMainFrame::RepaintProgressControls(bool shownOrHidden)
{
    QStatusBar* bar = statusBar();
    // Their place in the status bar now, not when the event loop next lays it out.
    if (QLayout* layout = bar->layout())
        layout->activate();
    if (shownOrHidden) {
        bar->update();
    } else {
        m_progressText->update();
        m_progressBar->update();
    }
    // The paint itself, with what the display asks for meanwhile (exposed parts of the window);
    // the user's input waits for the end of the work, so no command starts while it runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Mend: every progress call repainted the whole frame at once (about 2 ms under X), so work that
// set a position per row, or a text per short pass, spent far longer painting than working. The
// calls now change the controls at once but repaint the frame at most ten times a second; what a
// call changes between two repaints is painted by the next one, or when the work returns to the
// event loop.
bool CMainFrame::ProgressRepaintDue() const
{
    return !m_progressPainted.isValid() || m_progressPainted.elapsed() >= 100;
}

void CMainFrame::RepaintProgress(bool shownOrHidden)
{
    if (!ProgressRepaintDue())
        return;
    m_progressPainted.start();
    RepaintProgressControls(shownOrHidden);
}

void CMainFrame::WaitForDatabase()
{
    if (m_waitingForDatabase)
        return;
    m_waitingForDatabase = true;
    // Said while the wait lasts: the message goes a moment after the wait's last step, and the
    // progress display, which it covers meanwhile, shows again. A wait that begins is said and
    // painted at once, however recently the progress was; then as often as the progress is.
    const QString waiting = QString::fromUtf8(kWaitingForDatabaseText);
    const bool begins = statusBar()->currentMessage() != waiting;
    statusBar()->showMessage(waiting, 500);
    if (begins) {
        m_progressPainted.start();
        RepaintProgressControls(true);
    } else {
        RepaintProgress(true);
    }
    m_waitingForDatabase = false;
}

// The progress bar paints itself at once when its value changes visibly, or when a new range
// resets it; on a real display each such paint waits for the display server. Its changes are
// painted with the rest of the progress instead.
void CMainFrame::ChangeProgressBar(const std::function<void()>& change)
{
    m_progressBar->setUpdatesEnabled(false);
    change();
    m_progressBar->setUpdatesEnabled(true); // paints it with the next repaint
}

void CMainFrame::HideProgressNow()
{
    m_progressText->hide();
    m_progressBar->hide();
}

void CMainFrame::ShowProgress()
{
    m_progressHiding->stop();
    // Showing a hidden control asks the display server where the pointer is: only at the start of
    // the work, when the controls are painted at once.
    const bool hidden = m_progressBar->isHidden();
    if (hidden) {
        m_progressText->show();
        m_progressBar->show();
        m_progressPainted.invalidate();
    }
    RepaintProgress(hidden);
}

// Mend: the controls were hidden at once, though the next pass of the same work shows them again
// before the window is painted, and each show of a control asks the display server where the
// pointer is. They are hidden when the work returns to the event loop (a message box at its end
// is one), unless it has shown them again by then.
void CMainFrame::HideProgress()
{
    m_progressHiding->start();
}

void CMainFrame::SetProgressRange(int16_t lower, int16_t upper)
{
    // A new range starts a new job: its bar starts empty, not where the last job left it, until
    // its first position is painted.
    ChangeProgressBar([&] {
        m_progressBar->setRange(lower, upper);
        m_progressBar->setValue(lower);
    });
}

bool CMainFrame::ProgressShown() const
{
    return !m_progressBar->isHidden() && !m_progressHiding->isActive();
}

void CMainFrame::SetProgressPos(int position)
{
    // A position past the end shows the end, as the bar always did.
    const int value = std::clamp(position, m_progressBar->minimum(), m_progressBar->maximum());
    if (value != m_progressBar->value())
        ChangeProgressBar([&] { m_progressBar->setValue(value); });
    // Nothing to paint while the controls are hidden, or wait to be.
    if (ProgressShown())
        RepaintProgress();
}

void CMainFrame::SetProgressText(const std::string& text)
{
    m_progressText->setText(q(text));
    if (ProgressShown())
        RepaintProgress();
}

void CMainFrame::LayoutProgressBar()
{
    // The bar takes what the panes and the step text leave, less a margin of 60 pixels; never less than nothing.
    const int statusWidth = statusBar()->width();
    const int textWidth = m_progressText->fontMetrics().horizontalAdvance(m_progressText->text());
    int paneWidths = 0;
    for (int pane = 1; pane <= 3; ++pane)
        paneWidths += m_panes[pane]->width();
    m_progressText->setFixedWidth(textWidth);
    m_progressBar->setMaximumWidth(std::max(0, statusWidth - textWidth - paneWidths - 60));
}

void CMainFrame::SetStatusPaneText(int pane, const std::string& text)
{
    QLabel* label = StatusPane(pane);
    if (!label)
        return;
    label->setText(q(text));
    label->setFixedWidth(text.empty() ? 0 : label->fontMetrics().horizontalAdvance(label->text()) + 8);
    label->repaint();
}

void CMainFrame::ShowWorkspaceBar(bool show)
{
    m_workspaceBar->setVisible(show);
}

void CMainFrame::RefreshWorkspaceBar()
{
    m_workspaceTabs->updateGeometry();
    m_workspaceBar->update();
}

bool CMainFrame::ActivateTableWindow(const std::string& title, bool standardTitles)
{
    const QString wanted = q(title);
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        QString text = window->windowTitle();
        if (standardTitles) {
            if (!text.contains("标准"))
                continue;
            text = "标准" + text.mid(2);
        }
        if (text != wanted)
            continue;
        m_mdiArea->setActiveSubWindow(window);
        g_CurrentTableTitle = title;
        if (g_bWaitBeforeActivate == 1) {
            if (g_nActivateWaitMs > 0)
                QThread::msleep(g_nActivateWaitMs);
            g_bWaitBeforeActivate = 0;
        }
        if (auto* child = ActiveChildFrame())
            if (CTQ_MainView* view = child->View())
                view->ReloadTable();
        return true;
    }
    return false;
}

bool CMainFrame::CanLeaveTables()
{
    QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    std::reverse(windows.begin(), windows.end());
    for (QMdiSubWindow* window : windows) {
        auto* child = qobject_cast<CChildFrame*>(window);
        if (child && child->View() && !child->View()->CanLeaveTable())
            return false;
    }
    return true;
}

void CMainFrame::DiscardTableEdits()
{
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        auto* child = qobject_cast<CChildFrame*>(window);
        if (child && child->View())
            child->View()->DiscardPendingEdit();
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The program stays while a table window holds a value it refused, and while a statement
    // waits for the database (the work that waits is still running).
    if (m_waitingForDatabase || !CanLeaveTables()) {
        event->ignore();
        return;
    }
    m_mdiArea->closeAllSubWindows();
    QMainWindow::closeEvent(event);
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RefreshWorkspaceBar();
}
