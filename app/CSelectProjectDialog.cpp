/*
 * Shows the caller's parallel project lists as a table and hands back the values of the picked
 * row. The first show event runs OnInitDialog, which builds the rows and preselects the current
 * project; accept then checks the selection and copies the row into the result members before
 * closing. The code list alone sets the number of rows, and the other lists may be shorter. Both
 * steps ask RefusalOf, once to grey a row and once to turn it down.
 */
#include "app/CSelectProjectDialog.h"

#include "app/AppGlobals.h"
#include "platform/ShellServices.h"
#include "platform/IMessageService.h"
#include "platform/ProgramTitle.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

CSelectProjectDialog::CSelectProjectDialog(IMessageService& messages, QWidget* parent)
    : QDialog(parent), m_messages(messages)
{
    setWindowTitle("选择工程");
    resize(480, 320);
    auto* layout = new QVBoxLayout(this);
    m_list = new QTableWidget(this);
    m_list->setObjectName("ProjectList");
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->setColumnCount(4);
    m_list->setHorizontalHeaderLabels({"工程编号", "工程名称", "工程标准", "说明"});
    m_list->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("确定(&O)");
    buttons->button(QDialogButtonBox::Cancel)->setText("取消(&C)");
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectProjectDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The clicked row and column are dropped, because accept works from the selection and applies
    // the same checks as the OK button.
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
    layout->addWidget(buttons);
}

// Filling waits for the first show because the caller sets the lists after construction. The flag
// keeps a later show from rebuilding the rows and losing the user's selection.
void CSelectProjectDialog::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CSelectProjectDialog::OnInitDialog()
{
    m_initialised = true;
    const int rows = int(m_arrProjectCodes.size());
    m_list->setRowCount(rows);
    bool anyRefused = false;
    for (int i = 0; i < rows; ++i) {
        // A list shorter than the codes gives an empty name or the standard -1 instead of a read
        // past its end.
        const std::string name = i < int(m_arrProjectNames.size()) ? m_arrProjectNames[i] : std::string();
        const int standard = i < int(m_arrStandards.size()) ? m_arrStandards[i] : -1;
        const std::string refusal = RefusalOf(size_t(i));
        const QString cells[] = {QString::fromStdString(m_arrProjectCodes[i]), QString::fromStdString(name),
                                 QString::fromStdString(GetStandardName(standard)),
                                 refusal.empty() ? QString() : QString::fromStdString("不能导入：" + refusal)};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // A project the import cannot take is shown, greyed, and cannot be chosen.
            if (!refusal.empty())
                item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
            m_list->setItem(i, c, item);
        }
        anyRefused = anyRefused || !refusal.empty();
    }
    // The reasons column appears only when at least one row has a reason to show.
    m_list->setColumnHidden(3, !anyRefused);
    if (anyRefused) {
        // The reasons need room: a wider dialog, each column as wide as its texts, the reasons
        // taking what is left.
        resize(qMax(width(), 720), height());
        for (int c = 0; c < 3; ++c) {
            m_list->resizeColumnToContents(c);
            m_list->setColumnWidth(c, m_list->columnWidth(c) + 24);
        }
    } else {
        // Shares of 3, 3 and 2 eighths. A viewport of 476 gives a unit of 59 and widths of 177,
        // 177 and 118; the last visible column stretches over the remainder.
        const int unit = m_list->viewport()->width() / 8;
        m_list->setColumnWidth(0, 3 * unit);
        m_list->setColumnWidth(1, 3 * unit);
        m_list->setColumnWidth(2, 2 * unit);
    }
    const QString code = QString::fromStdString(g_strCurProjectCode);
    const QString name = QString::fromStdString(g_strCurProjectName);
    for (int i = 0; i < rows; ++i) {
        // Refused rows are skipped, since they cannot be selected. The first match wins, and its
        // return passes by the clearing of the current index below.
        if (RefusalOf(size_t(i)).empty() && m_list->item(i, 0)->text().compare(code, Qt::CaseInsensitive) == 0 &&
            m_list->item(i, 1)->text().compare(name, Qt::CaseInsensitive) == 0) {
            m_list->selectRow(i);
            m_list->scrollToItem(m_list->item(i, 0));
            return;
        }
    }
    // No row is chosen, and none may look so: the list taking the focus would otherwise make the
    // first row its current one, drawn like a chosen row, while OK still answers "没有选中一条!".
    // The first arrow key then selects the first row.
    m_list->setCurrentIndex(QModelIndex());
}

void CSelectProjectDialog::accept()
{
    const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
    if (ranges.isEmpty()) {
        m_messages.messageBox("没有选中一条!", kProgramTitle);
        return;
    }
    // Single selection of whole rows yields one range of one row, so its top row is the chosen
    // one.
    const auto i = size_t(ranges.front().topRow());
    if (const std::string refusal = RefusalOf(i); !refusal.empty()) {
        m_messages.messageBox("该工程不能导入：" + refusal + "。", kProgramTitle);
        return;
    }
    // With no entry for this row the index stays at -2, the same value as after a cancel.
    m_nChosenSourceIndex = i < m_arrSourceIndexes.size() ? m_arrSourceIndexes[i] : -2;
    m_nChosenRow = int(i);
    // Needs no bounds check as long as the caller leaves the code list alone after the table was
    // filled, since each row came from one code.
    m_strChosenCode = m_arrProjectCodes[i];
    m_strChosenName = i < m_arrProjectNames.size() ? m_arrProjectNames[i] : std::string();
    QDialog::accept();
}
