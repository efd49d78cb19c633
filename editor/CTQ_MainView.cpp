#include "editor/CTQ_MainView.h"

#include "db/BatchEditFields.h"
#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/CProjectDataTool.h"
#include "db/GlobalConnections.h"
#include "db/RecordsetData.h"
#include "db/TableLayoutStore.h"
#include "db/ScopedTransaction.h"
#include "db/TableCatalogue.h"
#include "db/TableNameMap.h"
#include "db/TableRowBatch.h"
#include "db/TableTextImport.h"
#include "editor/CBatchEditDialog.h"
#include "editor/CColorLabel.h"
#include "editor/CExportDialog.h"
#include "editor/CImageButton.h"
#include "editor/CImportDialog.h"
#include "editor/CValueListBox.h"
#include "editor/ITableCommands.h"
#include "editor/ValueListDelegate.h"
#include "db/DbErrorTranslator.h"
#include "platform/ListSplitter.h"
#include "editor/RecordsetTableModel.h"
#include "editor/QtMessageService.h"
#include "editor/TableGridView.h"
#include "editor/WaitCursor.h"
#include "stats/CStatCalculator.h"
#include "db/TableQuery.h"
#include "platform/DelimitedText.h"
#include "platform/FileErrorText.h"
#include "platform/IMessageService.h"
#include "platform/NumberFormat.h"
#include "platform/TextFile.h"
#include "stats/StatTableRegistry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace
{
// Narrowest column, in points.
constexpr double kMinColumnWidth = 20.0;
// Width a column gets when the user makes it narrower than that.
constexpr double kRefusedColumnWidth = 30.0;
// Height of the information and coded-value panes below the buttons, in pixels.
constexpr int kPaneHeight = 109;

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

CTQ_MainView::CTQ_MainView(QWidget* parent) : QWidget(parent), m_database(&g_EditorDatabase)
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
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { OnContextMenu(m_grid->viewport()->mapToGlobal(at)); });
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

    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonInfo& info = kButtons[i];
        auto* button = new CImageButton(QString::fromUtf8(info.caption), this);
        button->setObjectName(QStringLiteral("button%1").arg(info.id));
        button->SetIcon(info.icon);
        button->SetColor(CImageButton::BTNST_COLOR_FG_IN, QColor(0, 0, 255));
        button->SetTooltipText(QString::fromUtf8(info.tooltip));
        m_buttons[i] = button;
    }
    connect(GetButton(IDC_BUTTON_BATCH), &QPushButton::clicked, this, &CTQ_MainView::OnButtonBatch);
    connect(GetButton(IDC_BUTTON_STATISTICS), &QPushButton::clicked, this, &CTQ_MainView::OnButtonStatistics);
    connect(GetButton(IDC_BUTTON_DEFAULT), &QPushButton::clicked, this, &CTQ_MainView::OnButtonDefault);
    connect(GetButton(IDC_BUTTON_IMPORT), &QPushButton::clicked, this, &CTQ_MainView::OnButtonImport);
    connect(GetButton(IDC_BUTTON_EXPORT), &QPushButton::clicked, this, &CTQ_MainView::OnButtonExport);
    connect(GetButton(IDC_BUTTON_RESULT), &QPushButton::clicked, this, &CTQ_MainView::OnButtonResultTable);

    m_resizeTimer = new QTimer(this);
    m_resizeTimer->setSingleShot(true);
    // The header reports every step of a drag; the widths are checked and saved once it rests.
    m_resizeTimer->setInterval(250);
    connect(m_resizeTimer, &QTimer::timeout, this, &CTQ_MainView::FlushColumnResizes);

    connect(m_model, &RecordsetTableModel::commitFailed, this, &CTQ_MainView::OnCommitFailed);
    connect(m_model, &RecordsetTableModel::dataError, this, &CTQ_MainView::OnDataError);
    connect(m_model, &RecordsetTableModel::cellEdited, this, &CTQ_MainView::OnGridAfterEdit);
    // A row of a classification table written: its list in g_DuiZhao follows.
    connect(m_model, &RecordsetTableModel::rowCommitted, this, [this] {
        RefreshValueLists();
        if (m_nCurrentColumn >= 0)
            ShowValueListPopup(m_nCurrentColumn);
    });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, &CTQ_MainView::OnSectionResized);

    LayoutControls();
}

CTQ_MainView::~CTQ_MainView()
{
    // The model must let go of the recordset before the recordset goes.
    m_model->setRecordset(nullptr);
}

void CTQ_MainView::SetMessageService(IMessageService* messages)
{
    m_messages = messages;
}

void CTQ_MainView::SetDatabase(CADODataBase* database)
{
    m_database = database ? database : &g_EditorDatabase;
}

void CTQ_MainView::SetCommands(ITableCommands* commands)
{
    m_commands = commands;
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

IMessageService& CTQ_MainView::Messages() const
{
    if (m_messages)
        return *m_messages;
    auto* self = const_cast<CTQ_MainView*>(this);
    if (!self->m_defaultMessages)
        self->m_defaultMessages = std::make_unique<QtMessageService>(self);
    return *self->m_defaultMessages;
}

void CTQ_MainView::ShowStop(const std::string& text)
{
    Messages().messageBox(text, kAppTitle, IMessageService::Buttons::Ok, IMessageService::Icon::Error);
}

void CTQ_MainView::ShowNote(const std::string& text)
{
    Messages().messageBox(text, "提示", IMessageService::Buttons::Ok, IMessageService::Icon::Warning);
}

std::string CTQ_MainView::ConfigTableName() const
{
    return g_strConfigTableName.empty() ? std::string("u_PeiZhi") : g_strConfigTableName;
}

std::string CTQ_MainView::FieldTableName() const
{
    return g_strFieldTableName.empty() ? std::string("g_ZiDuan") : g_strFieldTableName;
}

int CTQ_MainView::IsLabTestTable(const std::string& table)
{
    return TableCatalogue::IsLaboratoryTable(table) ? 1 : 0;
}

bool CTQ_MainView::LoadTable(const TableRequest& table)
{
    CommitPendingEdit();
    WaitCursor wait;
    m_table = table;
    m_lists = m_database ? std::make_unique<CodedValueLists>(*m_database, &Messages()) : nullptr;
    if (m_lists)
        m_lists->SetProjectNo(table.projectNo);
    m_model->clearValueLists();
    m_valueList->ClearEntries();
    // Mend: the captions follow the table's own category; the old global still held the
    // category of whatever table had last started a new row.
    m_nCategory = table.category >= 0 ? table.category : IsLabTestTable(table.tableName);
    if (!ReadFieldCaptions(m_nCategory))
        ShowStop("数据表格表头映射失败!");

    Layout layout;
    ReadTableLayout(layout);
    EnableButtonsForTable();

    bool opened = false;
    if (!m_database || !m_database->IsOpen() || (m_database == &g_EditorDatabase && !g_bEditorDatabaseOpen)) {
        ShowStop("数据库打开失败!");
    } else {
        opened = OpenRows(layout);
        if (!opened)
            ShowStop("数据表打开失败!");
    }

    ApplyColumnWidths(layout);
    SetupGridAppearance();
    ApplyTableLayout(layout);
    ApplyAllValueLists();
    SetNewRowDefaults();
    // The first row is current, on its first shown column.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, std::max(m_grid->firstVisibleColumn(), 0)));
    m_bLoaded = true;
    return opened;
}

bool CTQ_MainView::ReloadTable()
{
    CommitPendingEdit();
    WaitCursor wait;
    Layout layout;
    ReadTableLayout(layout);
    if (!m_database || !m_database->IsOpen() || !OpenRows(layout))
        return false;
    ApplyColumnWidths(layout);
    ApplyTableLayout(layout);
    ApplyAllValueLists();
    SetNewRowDefaults();
    if (m_model->rowCount() > 0 && !m_grid->currentIndex().isValid())
        m_grid->setCurrentIndex(m_model->index(0, std::max(m_grid->firstVisibleColumn(), 0)));
    return true;
}

void CTQ_MainView::CloseTable()
{
    if (m_resizeTimer->isActive()) {
        m_resizeTimer->stop();
        FlushColumnResizes();
    }
    // Text still in a cell editor belongs to the row's edit; the window may close without the
    // editor losing its focus (toolbar, menu, the program's exit).
    m_grid->commitOpenEditor();
    // An appended row that nobody typed into is not written.
    if (m_model->hasPendingEdit() && m_model->isNewRow(m_model->pendingRow()) && !m_model->pendingEditedByUser())
        m_model->discardPendingEdit();
    if (m_model->hasPendingEdit() && !m_model->commitPendingEdit())
        m_model->discardPendingEdit();
    m_model->setRecordset(nullptr);
    if (m_recordset) {
        m_recordset->Close();
        m_recordset.reset();
    }
}

void CTQ_MainView::OnActivateView()
{
    CommitPendingEdit();
    if (!m_table.tableName.empty())
        g_CurrentTableName = m_table.tableName;
}

void CTQ_MainView::OnDeactivateView()
{
    CommitPendingEdit();
}

void CTQ_MainView::CommitPendingEdit()
{
    m_grid->commitOpenEditor();
    if (!m_model->hasPendingEdit())
        return;
    if (m_model->isNewRow(m_model->pendingRow()) && !m_model->pendingEditedByUser()) {
        m_model->discardPendingEdit();
        return;
    }
    // The failure was shown by OnCommitFailed; the edit is dropped so the load can go on.
    if (!m_model->commitPendingEdit())
        m_model->discardPendingEdit();
}

bool CTQ_MainView::ReadFieldCaptions(int category)
{
    m_fieldCaptions.clear();
    if (!m_database || !m_database->IsOpen())
        return true;
    if (!TableLayoutStore::ReadCaptions(*m_database, FieldTableName(), category, m_fieldCaptions)) {
        ShowStop("数据库字段表打开失败!");
        return false;
    }
    return true;
}

void CTQ_MainView::ReadTableLayout(Layout& layout)
{
    layout = m_database ? TableLayoutStore::ReadLayout(*m_database, ConfigTableName(), m_table.tableName) : Layout();
    m_strInfo.clear();
    for (const std::string& piece : ListSplitter::Split(layout.info))
        m_strInfo += QStringLiteral("\n") + QString::fromStdString(piece);
    m_infoLabel->setText(m_strInfo);
}

bool CTQ_MainView::OpenRows(const Layout& layout)
{
    m_model->setRecordset(nullptr);
    m_recordset = std::make_unique<CADORecordset>(m_database);
    if (!TableQuery::IsPlainIdentifier(m_table.tableName)) {
        m_recordset.reset();
        return false;
    }
    // Mend: the sort text is used only when it names the table's own columns; an empty or foreign
    // text (no layout row, a typing error in the layout table) loads the rows unsorted instead of
    // failing or running whatever SQL the text held.
    std::string orderBy;
    if (!ListSplitter::Trim(layout.order).empty()) {
        const std::vector<std::string> names = TableLayoutStore::ColumnNames(*m_database, m_table.tableName);
        if (!names.empty())
            TableQuery::CheckOrderBy(layout.order, names, orderBy);
    }
    // Mend: a standard-library window keeps showing the template rows when it is re-queried.
    const int project = m_table.showTemplateRows ? -1 : m_table.projectNo;
    if (!m_recordset->Open(TableQuery::RowQuery(m_table.tableName, orderBy), CADORecordset::openQuery,
                           {DbValue(project)})) {
        m_recordset->Close();
        m_recordset.reset();
        return false;
    }
    m_model->setRecordset(m_recordset.get());
    return true;
}

double CTQ_MainView::PixelsToPoints(int pixels) const
{
    const int dpi = std::max(m_grid->logicalDpiX(), 1);
    return pixels * 72.0 / dpi;
}

int CTQ_MainView::PointsToPixels(double points) const
{
    return int(std::lround(points * m_grid->logicalDpiX() / 72.0));
}

void CTQ_MainView::ApplyColumnWidths(const Layout& layout)
{
    m_bApplyingLayout = true;
    QHeaderView* header = m_grid->horizontalHeader();
    const int columns = m_model->columnCount();
    m_widthPoints.assign(size_t(columns), PixelsToPoints(header->defaultSectionSize()));
    // An empty list is one empty piece: the first column gets the narrowest width, as it always
    // did; the other columns keep the grid's own.
    const std::vector<std::string> pieces = ListSplitter::Split(layout.widths);
    for (int i = 0; i < columns && i < int(pieces.size()); ++i) {
        double points = 0;
        if (!NumberFormat::Parse(pieces[size_t(i)], points) || !std::isfinite(points))
            points = 0;
        points = std::max(points, kMinColumnWidth);
        m_widthPoints[size_t(i)] = points;
        header->resizeSection(i, PointsToPixels(points));
    }
    m_bApplyingLayout = false;
}

void CTQ_MainView::ApplyTableLayout(const Layout& layout)
{
    std::vector<std::string> hidden;
    ListSplitter::SplitList(layout.hidden, hidden);
    m_bApplyingLayout = true;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const std::string field = m_model->fieldName(column);
        auto caption = m_fieldCaptions.find(field);
        m_model->setHeaderData(column, Qt::Horizontal,
                               caption != m_fieldCaptions.end() ? QString::fromStdString(caption->second) : QString());
        const bool hide = std::find(hidden.begin(), hidden.end(), field) != hidden.end();
        m_grid->setColumnHidden(column, hide);
    }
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
    m_grid->setFocus();
}

void CTQ_MainView::SetNewRowDefaults()
{
    std::vector<std::pair<int, DbValue>> defaults;
    const int category = IsLabTestTable(m_table.tableName);
    // Mend: the window's own mode decides, not a "标准" in its title.
    const int project = m_table.showTemplateRows ? -1 : m_table.projectNo;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const std::string field = m_model->fieldName(column);
        // Mend: shown key columns get the defaults too; a table without a layout row shows them,
        // and a new row left without its project could not be saved (or vanished from the window).
        if (field == "BiaoZhunXuHao")
            defaults.emplace_back(column, DbValue(category));
        else if (field == "GongChengXuHao")
            defaults.emplace_back(column, DbValue(project));
    }
    m_model->setNewRowDefaults(std::move(defaults));
}

void CTQ_MainView::EnableButtonsForTable()
{
    const std::string& table = m_table.tableName;
    const bool statistics = StatTableRegistry::Find(table) != nullptr;
    const TableInfo* info = TableCatalogue::Find(table);
    const bool dataTable = info && info->group == TableGroup::ProjectData;
    // Mend: the configuration tables (layouts, captions and coded-value lists) have no standard
    // rows; restoring them only failed, unseen.
    const bool systemTable = info && info->group == TableGroup::System;
    // The statistics and the workbook are the program's commands; a window without them (a
    // test, a tool) shows the buttons disabled.
    GetButton(IDC_BUTTON_STATISTICS)->setEnabled(statistics && m_commands);
    GetButton(IDC_BUTTON_RESULT)->setEnabled(statistics && m_commands);
    GetButton(IDC_BUTTON_DEFAULT)->setEnabled(!statistics && !dataTable && !systemTable && !m_table.showTemplateRows);
}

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
    if (!m_model->hasPendingEdit())
        return DescribeRefusal(error, {}, {});
    std::vector<std::string> fields;
    for (int c = 0; c < m_model->columnCount(); ++c)
        fields.push_back(m_model->fieldName(c));
    return DescribeRefusal(error, fields, m_model->rowValues(m_model->pendingRow()));
}

std::string CTQ_MainView::DescribeRefusal(const std::string& error, const std::vector<std::string>& fields,
                                          const std::vector<DbValue>& values) const
{
    std::string description = error;
    if (error.find("FOREIGN KEY constraint failed") != std::string::npos && m_database && !fields.empty()) {
        const std::string related =
            DbErrorTranslator::MissingRelatedTable(*m_database, m_table.tableName, fields, values);
        if (!related.empty())
            description = DbErrorTranslator::RelatedRecordRequiredText(related);
    }
    return DbErrorTranslator::Translate(description);
}

void CTQ_MainView::OnCommitFailed(const QString& error)
{
    CADORecordset* rows = m_model->recordset();
    if (rows && rows->GetLastError() == CADORecordset::kErrRowChangedElsewhere) {
        ShowStop(CADORecordset::kRowChangedText);
        // The window shows rows the table no longer holds: the edit has nowhere to go, and the
        // rows are read again once the grid is done with the failed write.
        QTimer::singleShot(0, this, [this, rows] {
            if (m_model->recordset() != rows)
                return;
            m_model->discardPendingEdit();
            RequeryKeepingPlace();
        });
        m_grid->setFocus();
        return;
    }
    ShowStop(TranslateDbError(DbErrorTranslator::Description(error.toStdString())));
    m_grid->setFocus();
}

void CTQ_MainView::OnDataError(const QString& message)
{
    ShowStop(message.toStdString());
    m_grid->setFocus();
}

void CTQ_MainView::OnGridAfterEdit(int row, int column)
{
    // A statistics window is known by its title, as the old program knew it.
    if (!StatTableRegistry::FindByTitle(m_table.title))
        return;
    // Any edit of the row, the amount's own cell included, leaves the amount the product of its
    // factors: a typed-over amount would no longer match the quantity, price and coefficient.
    const int amountColumn = m_model->findField("JinE");
    if (amountColumn < 0)
        return;
    auto factor = [&](const char* field) {
        const int c = m_model->findField(field);
        return c < 0 ? 1.0 : m_model->value(row, c).toDouble();
    };
    // Mend: the amount is the engine's amount (factors to 3 decimals, amount to 1), not the
    // product rounded to 2 places, so a row never carries two rounding rules (1.23456 at 117 is
    // 144.5, not 144.44).
    const double amount = CStatCalculator::StatAmount(factor("XiShu"), factor("DanJia"), factor("ShuLiang"));
    // Mend: a value whose amount is no finite number (a quantity of 1e308 at any price) is refused
    // as a value the column cannot take; the amount showed "inf" and was stored.
    if (!std::isfinite(amount)) {
        m_model->setValue(row, column, m_model->storedValue(row, column), false);
        const QString caption = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        ShowStop(QStringLiteral("“%1”的数据超出范围：金额无法计算。").arg(caption).toStdString());
        return;
    }
    // Mend: the amount is stored as a number, not as the padded text "%10.2f", which the
    // statistics and the report could not read back as a number.
    m_model->setValue(row, amountColumn, DbValue(amount), false);
}

void CTQ_MainView::OnSectionResized(int column, int, int newSize)
{
    if (m_bApplyingLayout || newSize <= 0 || m_grid->isColumnHidden(column))
        return;
    if (std::find(m_resizedColumns.begin(), m_resizedColumns.end(), column) == m_resizedColumns.end())
        m_resizedColumns.push_back(column);
    m_resizeTimer->start();
}

void CTQ_MainView::FlushColumnResizes()
{
    std::vector<int> columns;
    columns.swap(m_resizedColumns);
    for (int column : columns)
        OnGridColumnResize(column);
}

void CTQ_MainView::OnGridColumnResize(int column)
{
    if (column < 0 || column >= m_model->columnCount() || m_grid->isColumnHidden(column))
        return;
    const double points = PixelsToPoints(m_grid->horizontalHeader()->sectionSize(column));
    if (points < kMinColumnWidth) {
        Messages().messageBox("表格宽度太小。", "提示", IMessageService::Buttons::Ok, IMessageService::Icon::Warning);
        m_bApplyingLayout = true;
        m_grid->horizontalHeader()->resizeSection(column, PointsToPixels(kRefusedColumnWidth));
        m_bApplyingLayout = false;
        m_widthPoints[size_t(column)] = kRefusedColumnWidth;
        return;
    }
    m_widthPoints[size_t(column)] = points;
    SaveColumnWidths(BuildColumnWidthList());
}

std::string CTQ_MainView::BuildColumnWidthList() const
{
    std::string list;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        double points = m_grid->isColumnHidden(column) || column >= int(m_widthPoints.size())
                            ? (column < int(m_widthPoints.size()) ? m_widthPoints[size_t(column)] : kMinColumnWidth)
                            : PixelsToPoints(m_grid->horizontalHeader()->sectionSize(column));
        points = std::max(points, kMinColumnWidth);
        list += NumberFormat::Fixed(points, 0) + "|";
    }
    return list;
}

bool CTQ_MainView::SaveColumnWidths(const std::string& list)
{
    if (!m_database)
        return false;
    std::string error;
    if (TableLayoutStore::SaveWidths(*m_database, ConfigTableName(), m_table.tableName, list, error))
        return true;
    if (!error.empty())
        ShowStop(DbErrorTranslator::Translate(DbErrorTranslator::Description(error)));
    return false;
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

bool CTQ_MainView::eventFilter(QObject* watched, QEvent* event)
{
    // The value list pane empties when it loses the focus; the next cell move fills it again.
    if (watched == m_valueList && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        m_valueList->ClearEntries();
    return QWidget::eventFilter(watched, event);
}

void CTQ_MainView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

void CTQ_MainView::LayoutControls()
{
    const int W = width();
    const int H = height();
    const int h = m_buttons[0]->sizeHint().height();
    const bool anyPane = m_bShowTableInfo || m_bShowLookupInfo;
    const int rowTop = anyPane ? 4 * H / 5 : H - h;

    int x = 1;
    for (CImageButton* button : m_buttons) {
        button->setGeometry(x, rowTop, W / 6, h);
        x += W / 6;
    }

    const int paneTop = rowTop + h + 2;
    const int P = kPaneHeight;
    if (m_bShowTableInfo && m_bShowLookupInfo) {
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

    const int gridBottom = anyPane ? 4 * H / 5 - 4 : H - h - 4;
    m_grid->setGeometry(-2, -2, W + 3, std::max(gridBottom + 2, 0));
}
