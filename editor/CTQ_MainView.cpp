/*
 * Builds the table window's widgets and carries events between them, the controller and the
 * program's commands. Loading goes through the controller, which fills a Layout; the view then
 * applies widths, captions, hidden columns and value lists in that order. Edits come back as
 * signals of the model: a changed cell recomputes its amount, a written row is announced and
 * refreshes the lists, a refused row is reported. Two flags steer the timing: m_bRowsStale puts
 * off a re-read while the user is editing, and m_bApplyingLayout keeps the program's own width
 * changes from being taken for a user's drag.
 */
#include "editor/CTQ_MainView.h"

#include "editor/CColorLabel.h"
#include "editor/CImageButton.h"
#include "editor/CValueListBox.h"
#include "editor/ITableCommands.h"
#include "editor/QtMessageService.h"
#include "editor/RecordsetTableModel.h"
#include "editor/TableGridView.h"
#include "editor/ValueListDelegate.h"
#include "editor/WaitCursor.h"
#include "platform/ListSplitter.h"

#include <QDialog>
#include <QFocusEvent>
#include <QHeaderView>
#include <QStringList>
#include <QResizeEvent>
#include <QShortcutEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace
{
// Height of the information and coded-value panes below the buttons, in pixels.
constexpr int kPaneHeight = 109;

// The strings are UTF-8 literals, converted when the button is made. A button's index in kButtons
// is also its index in m_buttons; GetButton relies on this.
struct ButtonInfo
{
    int id;
    const char* caption;
    int icon;
    const char* tooltip;
};

// In their order on the button row (ids ascending; there is no 1005).
const ButtonInfo kButtons[6] = {
    {CTQ_MainView::IDC_BUTTON_BATCH, "批量处理(&B)", 159, "执行数据批处理功能"},
    {CTQ_MainView::IDC_BUTTON_STATISTICS, "数据统计(&T)", 165, "对当前数据表统计"},
    {CTQ_MainView::IDC_BUTTON_DEFAULT, "默认(&D)", 167, "导入标准基价库原始数据"},
    {CTQ_MainView::IDC_BUTTON_IMPORT, "导入(&I)", 161, "导入外部数据到当前数据表"},
    {CTQ_MainView::IDC_BUTTON_EXPORT, "导出(&O)", 163, "导出数据表中的数据到外部文件中"},
    {CTQ_MainView::IDC_BUTTON_RESULT, "成果表(&X)", 148, "根据计算分析结果生成Excel表"},
};
} // namespace

// The order of construction matters. The controller takes a reference to the model, ConnectGrid
// needs the selection model that setModel creates, and LayoutControls takes the row height from
// the first button, so it comes after CreateButtons.
CTQ_MainView::CTQ_MainView(CADODataBase& editor, FeeSession& fee, QWidget* parent) : QWidget(parent)
{
    m_valueList = new CValueListBox(this);
    m_valueList->SetFontSize(9);
    m_valueList->SetFontBold(true);
    m_valueList->ClearEntries();
    m_valueList->installEventFilter(this);
    connect(m_valueList, &QListWidget::itemDoubleClicked, this, [this] { OnValueListDblClk(); });

    m_infoLabel = new CColorLabel(this);
    m_infoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_infoLabel->setWordWrap(true);
    m_infoLabel->setFrameShape(QFrame::StyledPanel);

    m_grid = new TableGridView(this);
    m_model = new RecordsetTableModel(this);
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new ValueListDelegate(m_grid));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Owned by the view so that SetMessageService(nullptr) has something to go back to.
    m_defaultMessages = std::make_unique<QtMessageService>(this);
    m_controller = std::make_unique<TableWindowController>(*m_model, editor, fee);
    m_controller->SetMessageService(m_defaultMessages.get());
    // Text still in a cell editor belongs to the row being written.
    m_controller->SetEditorFlush([this] { m_grid->commitOpenEditor(); });

    m_resizeTimer = new QTimer(this);
    m_resizeTimer->setSingleShot(true);
    // The header reports every step of a drag; the widths are checked and saved once it rests.
    m_resizeTimer->setInterval(250);
    connect(m_resizeTimer, &QTimer::timeout, this, &CTQ_MainView::FlushColumnResizes);

    CreateButtons();
    ConnectGrid();
    LayoutControls();
}

void CTQ_MainView::CreateButtons()
{
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonInfo& info = kButtons[i];
        auto* button = new CImageButton(QString::fromUtf8(info.caption), this);
        button->setObjectName(QStringLiteral("button%1").arg(info.id));
        button->SetIcon(info.icon);
        button->SetColor(CImageButton::BTNST_COLOR_FG_IN, QColor(0, 0, 255));
        button->SetTooltipText(QString::fromUtf8(info.tooltip));
        // Lets eventFilter see an ambiguous mnemonic before the button does.
        button->installEventFilter(this);
        m_buttons[i] = button;
    }
    connect(GetButton(IDC_BUTTON_BATCH), &QPushButton::clicked, this, &CTQ_MainView::OnButtonBatch);
    connect(GetButton(IDC_BUTTON_STATISTICS), &QPushButton::clicked, this, &CTQ_MainView::OnButtonStatistics);
    connect(GetButton(IDC_BUTTON_DEFAULT), &QPushButton::clicked, this, &CTQ_MainView::OnButtonDefault);
    connect(GetButton(IDC_BUTTON_IMPORT), &QPushButton::clicked, this, &CTQ_MainView::OnButtonImport);
    connect(GetButton(IDC_BUTTON_EXPORT), &QPushButton::clicked, this, &CTQ_MainView::OnButtonExport);
    connect(GetButton(IDC_BUTTON_RESULT), &QPushButton::clicked, this, &CTQ_MainView::OnButtonResultTable);
}

void CTQ_MainView::ConnectGrid()
{
    // A scroll area reports this point in viewport coordinates, so the viewport, not the grid,
    // maps it to the screen.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { OnContextMenu(m_grid->viewport()->mapToGlobal(at)); });
    // An invalid index has row and column -1, so the first cell to become current counts as a
    // move. The connection is to the selection model made by setModel; setting another model would
    // need it made again.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (current.isValid() && (current.row() != previous.row() || current.column() != previous.column()))
                    OnGridRowColChange(current.row(), current.column());
            });
    connect(m_grid, &TableGridView::deleteSelectedRequested, this, &CTQ_MainView::DeleteSelectedRecords);
    connect(m_grid, &TableGridView::selectAllRequested, this, &CTQ_MainView::OnSelectAll);
    connect(m_grid, &TableGridView::batchEditRequested, this, &CTQ_MainView::OnButtonBatch);
    connect(m_grid, &TableGridView::exportRequested, this, &CTQ_MainView::OnButtonExport);
    connect(m_grid, &TableGridView::importRequested, this, [this] { OnButtonImport(); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, &CTQ_MainView::OnSectionResized);

    connect(m_model, &RecordsetTableModel::commitFailed, this, &CTQ_MainView::OnCommitFailed);
    connect(m_model, &RecordsetTableModel::dataError, this, &CTQ_MainView::OnDataError);
    connect(m_model, &RecordsetTableModel::cellEdited, this, &CTQ_MainView::OnGridAfterEdit);
    // A row of a classification table written: its list in g_DuiZhao follows.
    connect(m_model, &RecordsetTableModel::rowCommitted, this, [this](int, const QStringList& changedFields) {
        AnnounceRowChange(changedFields);
        // Rebuilt before the pane is filled below, so that the pane shows the new entries.
        RefreshValueLists();
        if (m_nCurrentColumn >= 0)
            ShowValueListPopup(m_nCurrentColumn);
        // Rows that changed while this one was in edit are read once the grid is done with it.
        if (m_bRowsStale)
            QTimer::singleShot(0, this, &CTQ_MainView::ReadStaleRows);
    });
}

// Defaulted here because unique_ptr needs the complete IMessageService, which the header only
// declares. Members go in reverse order, the controller before the default messages it was given;
// the widgets and the model, children of the view, are deleted after both by the base class.
CTQ_MainView::~CTQ_MainView() = default;

void CTQ_MainView::SetMessageService(IMessageService* messages)
{
    m_controller->SetMessageService(messages ? messages : m_defaultMessages.get());
}

void CTQ_MainView::SetCommands(ITableCommands* commands)
{
    m_commands = commands;
    // A project found gone is the program's to close; without it the window only says so.
    if (commands)
        m_controller->SetProjectGoneHandler([commands](const std::string& why) { commands->ProjectGone(why); });
    else
        m_controller->SetProjectGoneHandler({});
    // Before the first load there is no table to judge by; LoadTable sets the buttons itself.
    if (m_bLoaded)
        EnableButtonsForTable();
}

void CTQ_MainView::SetDialogRunner(DialogRunner runner)
{
    m_runDialog = std::move(runner);
}

void CTQ_MainView::SetMenuRunner(MenuRunner runner)
{
    m_runMenu = std::move(runner);
}

int CTQ_MainView::RunDialog(QDialog& dialog)
{
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

int CTQ_MainView::IsLabTestTable(const std::string& table)
{
    return TableWindowController::IsLabTestTable(table);
}

// The steps after Load run whether or not it succeeded, so that info text, buttons and columns
// follow the new table either way. Widths and hidden columns count the model's columns and so come
// after Load. The current cell is set last: it has to know which columns are hidden, and setting
// it runs OnGridRowColChange.
bool CTQ_MainView::LoadTable(const TableRequest& table)
{
    CommitPendingEdit();
    WaitCursor wait;
    m_valueList->ClearEntries();
    Layout layout;
    const bool opened = m_controller->Load(table, layout);
    SetInfoText(layout);
    EnableButtonsForTable();
    ApplyColumnWidths(layout);
    SetupGridAppearance();
    ApplyTableLayout(layout);
    ApplyAllValueLists();
    // The first row is current, on its first shown column.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, std::max(m_grid->firstVisibleColumn(), 0)));
    m_bLoaded = true;
    return opened;
}

bool CTQ_MainView::ReloadTable()
{
    CommitPendingEdit();
    // The query below covers changes noted so far, so no later re-read is needed for them.
    m_bRowsStale = false;
    WaitCursor wait;
    Layout layout;
    const bool opened = m_controller->Requery(layout);
    SetInfoText(layout);
    if (!opened)
        return false;
    ApplyColumnWidths(layout);
    ApplyTableLayout(layout);
    ApplyAllValueLists();
    // Unlike LoadTable, this keeps a current cell that survived the query and picks the first one
    // only when there is none.
    if (m_model->rowCount() > 0 && !m_grid->currentIndex().isValid())
        m_grid->setCurrentIndex(m_model->index(0, std::max(m_grid->firstVisibleColumn(), 0)));
    return true;
}

void CTQ_MainView::OnTablesChanged(const QStringList& tables)
{
    if (!tables.contains(QString::fromStdString(m_controller->Table().tableName), Qt::CaseInsensitive))
        return;
    // What the user is typing, a refused value included, is not the program's to write or drop.
    if (IsEditing()) {
        // Picked up by ReadStaleRows after the row is written, or cleared by ReloadTable.
        m_bRowsStale = true;
        return;
    }
    RequeryKeepingPlace();
}

// Both tests are needed: text in an open editor is not in the model yet, and a changed row can
// wait for its write after its editor has closed.
bool CTQ_MainView::IsEditing() const
{
    return m_grid->openEditor() != nullptr || m_model->hasPendingEdit();
}

// The state is tested again because the call can come from a zero timer: if the user has begun
// another edit by then, the flag stays set for the next written row.
void CTQ_MainView::ReadStaleRows()
{
    if (m_bRowsStale && !IsEditing())
        RequeryKeepingPlace();
}

void CTQ_MainView::AnnounceTableChange()
{
    // With the program attached, this window's own re-read comes back through OnTablesChanged;
    // reading here as well would query twice.
    if (m_commands)
        m_commands->TablesChanged(m_controller->ChangedTables());
    else
        RequeryKeepingPlace();
}

// The controller works out which tables follow the changed fields. An empty answer sends no
// notice, so that an edit without followers makes no window query again.
void CTQ_MainView::AnnounceRowChange(const QStringList& changedFields)
{
    if (!m_commands || changedFields.isEmpty())
        return;
    std::vector<std::string> fields;
    for (const QString& field : changedFields)
        fields.push_back(field.toStdString());
    const std::vector<std::string> following = m_controller->TablesFollowingRow(fields);
    if (!following.empty())
        m_commands->TablesChanged(following);
}

void CTQ_MainView::SetReadOnly(bool readOnly)
{
    m_controller->SetReadOnly(readOnly);
    EnableButtonsForTable();
}

bool CTQ_MainView::IsReadOnly() const
{
    return m_controller->IsReadOnly();
}

// Works in two stages: the open cell's text goes to the model, then the model's row to the
// database. The other way round, the write would miss the text still on screen.
bool CTQ_MainView::CanLeaveTable()
{
    // Mend: a refused value stops the close, the change of window or the command; it was shown
    // and then lost with the window, or dropped as the other window came.
    if (!m_grid->storeOpenEditor())
        return false;
    if (m_controller->WritePendingEdit())
        return true;
    m_grid->editRefusedRow();
    return false;
}

void CTQ_MainView::DiscardPendingEdit()
{
    // The editor goes before the row, or its text would outlive the row it belongs to.
    m_grid->discardOpenEditor();
    m_model->discardPendingEdit();
}

void CTQ_MainView::CloseTable()
{
    // A width change still waiting for its timer is saved now. This must come before Close, since
    // the flush counts the model's columns and saves through the controller.
    if (m_resizeTimer->isActive()) {
        m_resizeTimer->stop();
        FlushColumnResizes();
    }
    m_controller->Close();
}

void CTQ_MainView::CommitPendingEdit()
{
    m_controller->CommitPendingEdit();
}

// Pieces A and B become "\nA\nB", so the label's first line stays blank.
void CTQ_MainView::SetInfoText(const Layout& layout)
{
    m_strInfo.clear();
    for (const std::string& piece : ListSplitter::Split(layout.info))
        m_strInfo += QStringLiteral("\n") + QString::fromStdString(piece);
    m_infoLabel->setText(m_strInfo);
}

// A point is 1/72 inch: at 96 dpi, 100 pixels are 75 points. The floor of 1 keeps the division
// from failing on a dpi of 0.
double CTQ_MainView::PixelsToPoints(int pixels) const
{
    const int dpi = std::max(m_grid->logicalDpiX(), 1);
    return pixels * 72.0 / dpi;
}

// Rounds to whole pixels, so a round trip can shift a width slightly: at 96 dpi, 20 points become
// 27 pixels, which read back as 20.25 points.
int CTQ_MainView::PointsToPixels(double points) const
{
    return int(std::lround(points * m_grid->logicalDpiX() / 72.0));
}

void CTQ_MainView::ApplyColumnWidths(const Layout& layout)
{
    // resizeSection emits sectionResized; without the flag, loading a table would start the timer
    // and save the widths just read.
    m_bApplyingLayout = true;
    QHeaderView* header = m_grid->horizontalHeader();
    const int columns = m_model->columnCount();
    // Columns without a stored width keep this default in m_widthPoints.
    m_widthPoints.assign(size_t(columns), PixelsToPoints(header->defaultSectionSize()));
    const std::vector<double> stored = TableWindowController::StoredWidths(layout.widths, columns);
    for (size_t i = 0; i < stored.size(); ++i) {
        m_widthPoints[i] = stored[i];
        header->resizeSection(int(i), PointsToPixels(stored[i]));
    }
    m_bApplyingLayout = false;
}

// Hiding or showing a section also emits sectionResized, so the flag is needed here too. Shown
// columns are set as well, so that one hidden by an earlier layout comes back.
void CTQ_MainView::ApplyTableLayout(const Layout& layout)
{
    m_bApplyingLayout = true;
    m_controller->ApplyTableLayout(layout);
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_grid->setColumnHidden(column, m_controller->IsColumnHidden(column));
    m_bApplyingLayout = false;
}

void CTQ_MainView::SetupGridAppearance()
{
    QFont headerFont = m_grid->horizontalHeader()->font();
    headerFont.setBold(true);
    m_grid->horizontalHeader()->setFont(headerFont);
    m_grid->setAlternatingRowColors(true);
    QPalette pal = m_grid->palette();
    pal.setColor(QPalette::AlternateBase, QColor(225, 225, 225));
    // The current row keeps the grid's background and shows its text in purple.
    pal.setColor(QPalette::Highlight, pal.color(QPalette::Base));
    pal.setColor(QPalette::HighlightedText, QColor(80, 30, 180));
    m_grid->setPalette(pal);
    // The keyboard works on the rows at once, without a click into the grid.
    m_grid->setFocus();
}

// Has to run after a change of anything it reads: the table, the commands or the read-only state.
// Export is not touched, since a locked window may still export.
void CTQ_MainView::EnableButtonsForTable()
{
    // The statistics and the workbook are the program's commands; a window without them (a
    // test, a tool) shows the buttons disabled.
    const bool statistics = m_controller->IsStatisticsTable() && m_commands;
    GetButton(IDC_BUTTON_STATISTICS)->setEnabled(statistics);
    GetButton(IDC_BUTTON_RESULT)->setEnabled(statistics);
    GetButton(IDC_BUTTON_DEFAULT)->setEnabled(m_controller->CanRestoreStandardRows() && !m_controller->IsReadOnly());
    // A locked standard-library window changes no row.
    GetButton(IDC_BUTTON_BATCH)->setEnabled(!m_controller->IsReadOnly());
    GetButton(IDC_BUTTON_IMPORT)->setEnabled(!m_controller->IsReadOnly());
}

// The ids have a gap, so the index is searched and not computed from the id: 1006 is found at
// index 3.
CImageButton* CTQ_MainView::GetButton(int id) const
{
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        if (kButtons[i].id == id)
            return m_buttons[i];
    }
    return nullptr;
}

QString CTQ_MainView::GetInfoText() const
{
    return m_strInfo;
}

std::string CTQ_MainView::TranslateDbError(const std::string& error) const
{
    return m_controller->TranslateDbError(error);
}

void CTQ_MainView::OnCommitFailed(const QString& error)
{
    // Remembered to recognise the rows the failure belongs to; the address is only compared later,
    // not followed.
    CADORecordset* rows = m_model->recordset();
    if (m_controller->ShowCommitFailure(error.toStdString())) {
        // The window shows rows the table no longer holds: the edit has nowhere to go, and the
        // rows are read again once the grid is done with the failed write.
        QTimer::singleShot(0, this, [this, rows] {
            // Other rows may have been loaded before the timer fires, and their edit must not be
            // dropped.
            if (m_model->recordset() != rows)
                return;
            m_model->discardPendingEdit();
            RequeryKeepingPlace();
        });
    }
    m_grid->setFocus();
}

void CTQ_MainView::OnDataError(const QString& message)
{
    m_controller->ShowStop(message.toStdString());
    m_grid->setFocus();
}

void CTQ_MainView::OnGridAfterEdit(int row, int column)
{
    m_controller->RecomputeAmount(row, column);
}

// Ignores the program's own changes and the size 0 that hiding a column reports. A column is noted
// once, however many steps its drag has.
void CTQ_MainView::OnSectionResized(int column, int, int newSize)
{
    if (m_bApplyingLayout || newSize <= 0 || m_grid->isColumnHidden(column))
        return;
    if (std::find(m_resizedColumns.begin(), m_resizedColumns.end(), column) == m_resizedColumns.end())
        m_resizedColumns.push_back(column);
    // Starting a running timer begins its interval again: steps 50 ms apart give one flush, 250 ms
    // after the last.
    m_resizeTimer->start();
}

// The list is swapped out before the loop because a refused width shows a message box, whose event
// loop can deliver further resizes. Those go into the emptied member and not into the list being
// walked.
void CTQ_MainView::FlushColumnResizes()
{
    std::vector<int> columns;
    columns.swap(m_resizedColumns);
    for (int column : columns)
        OnGridColumnResize(column);
}

void CTQ_MainView::OnGridColumnResize(int column)
{
    // The column was noted some time ago and may be hidden or gone by now.
    if (column < 0 || column >= m_model->columnCount() || m_grid->isColumnHidden(column))
        return;
    const double points = PixelsToPoints(m_grid->horizontalHeader()->sectionSize(column));
    // At 96 dpi a drag to 26 pixels is 19.5 points and is refused, the column going to 40 pixels
    // (30 points); 27 pixels are 20.25 points and are kept.
    if (points < TableWindowController::kMinColumnWidth) {
        m_controller->ShowNote("表格宽度太小。");
        m_bApplyingLayout = true;
        m_grid->horizontalHeader()->resizeSection(column, PointsToPixels(TableWindowController::kRefusedColumnWidth));
        m_bApplyingLayout = false;
        // Not written to the database here; the next accepted change saves the whole list, this
        // column included.
        m_widthPoints[size_t(column)] = TableWindowController::kRefusedColumnWidth;
        return;
    }
    m_widthPoints[size_t(column)] = points;
    SaveColumnWidths(BuildColumnWidthList());
}

// A shown column is measured in the header. A hidden one is taken from m_widthPoints, because the
// header gives 0 for it and its width would be lost.
std::string CTQ_MainView::BuildColumnWidthList() const
{
    std::vector<double> points;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        // A column past the end of m_widthPoints gets the minimum width, shown or not.
        const bool kept = column < int(m_widthPoints.size());
        points.push_back(m_grid->isColumnHidden(column) || !kept
                             ? (kept ? m_widthPoints[size_t(column)] : TableWindowController::kMinColumnWidth)
                             : PixelsToPoints(m_grid->horizontalHeader()->sectionSize(column)));
    }
    return TableWindowController::WidthList(points);
}

bool CTQ_MainView::SaveColumnWidths(const std::string& list)
{
    return m_controller->SaveColumnWidths(list);
}

void CTQ_MainView::SetShowTableInfo(bool show)
{
    m_bShowTableInfo = show;
    LayoutControls();
}

void CTQ_MainView::SetShowLookupInfo(bool show)
{
    m_bShowLookupInfo = show;
    LayoutControls();
}

// The first match in row order wins. A button in a hidden window is not visible either, so such a
// window does not take the key.
bool CTQ_MainView::PressMnemonic(const QKeySequence& key)
{
    for (CImageButton* button : m_buttons) {
        if (button->isEnabled() && button->isVisible() && button->shortcut() == key) {
            // What Qt does for a button's own, unambiguous mnemonic.
            button->animateClick();
            return true;
        }
    }
    return false;
}

// An unambiguous shortcut is left to the button itself. Focus lost to a popup does not empty the
// pane, since it returns when the popup closes.
bool CTQ_MainView::eventFilter(QObject* watched, QEvent* event)
{
    // A button's letter that the main menu has too (批量处理 and 基本数据 share B) reaches its
    // owners in turn, as an ambiguous shortcut; in the window holding the focus its own button
    // goes first, so the button is pressed whichever turn this is. The main frame does the same
    // when the turn is the menu's.
    if (event->type() == QEvent::Shortcut && std::find(m_buttons.begin(), m_buttons.end(), watched) != m_buttons.end()) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (shortcut->isAmbiguous() && PressMnemonic(shortcut->key()))
            return true;
    }
    // The value list pane empties when it loses the focus; the next cell move fills it again.
    if (watched == m_valueList && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        m_valueList->ClearEntries();
    // A FocusOut is passed on, so the pane still handles it after being emptied.
    return QWidget::eventFilter(watched, event);
}

void CTQ_MainView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

// Runs on every resize and after a pane is toggled. With a pane shown, the button row starts at
// four fifths of the height; otherwise it sits at the bottom edge.
void CTQ_MainView::LayoutControls()
{
    const int W = width();
    const int H = height();
    const int h = m_buttons[0]->sizeHint().height();
    const bool anyPane = m_bShowTableInfo || m_bShowLookupInfo;
    // For H = 800 and h = 30 the row is at 640 with a pane (the pane then starts at 672) and at
    // 770 without.
    const int rowTop = anyPane ? 4 * H / 5 : H - h;

    // Integer division: for W = 1000 each button is 166 wide and the last ends at 997.
    int x = 1;
    for (CImageButton* button : m_buttons) {
        button->setGeometry(x, rowTop, W / 6, h);
        x += W / 6;
    }

    const int paneTop = rowTop + h + 2;
    const int P = kPaneHeight;
    if (m_bShowTableInfo && m_bShowLookupInfo) {
        // For W = 1000, x1 is 499: the info pane covers -1 to 499 and the value list 499 to 1002,
        // so that they meet without a gap and their outer borders fall outside the window.
        const int x1 = int(W / 2.0 - 1);
        m_infoLabel->setGeometry(-1, paneTop, x1 + 1, P);
        m_valueList->setGeometry(x1, paneTop, int(W / 2.0 + x1 + 3) - x1, P);
        m_infoLabel->show();
        m_valueList->show();
    } else if (m_bShowTableInfo) {
        m_infoLabel->setGeometry(1, paneTop, W, P);
        m_infoLabel->show();
        m_valueList->hide();
    } else if (m_bShowLookupInfo) {
        m_valueList->setGeometry(1, paneTop, W + 4, P);
        m_valueList->show();
        m_infoLabel->hide();
    } else {
        m_infoLabel->hide();
        m_valueList->hide();
    }

    // Leaves 4 pixels above the button row: 636 for H = 800 with a pane.
    const int gridBottom = anyPane ? 4 * H / 5 - 4 : H - h - 4;
    // Starts at -2 so that the grid's left and top borders are out of sight; the 2 added to the
    // height makes up for that. In a very low window the height would be negative and is held at
    // 0.
    m_grid->setGeometry(-2, -2, W + 3, std::max(gridBottom + 2, 0));
}
