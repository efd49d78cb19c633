/*
 * Builds one list row per batch field and, on confirmation, turns the rows into a map from caption
 * to chosen value. SetFields creates the row objects and keeps them alive in m_items, while the
 * list control gets raw pointers to them; accept reads the values back from those same objects, so
 * they must outlive their time in the list.
 */
#include "editor/CBatchEditDialog.h"

#include "editor/CImageButton.h"
#include "editor/CNameValueListBox.h"

#include "ui_CBatchEditDialog.h"

CBatchEditDialog::CBatchEditDialog(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CBatchEditDialog>())
{
    ui->setupUi(this);
    ui->closeButton->SetIcon(160);
    ui->closeButton->SetTooltipText(QStringLiteral("关闭数据批处理功能"));
    ui->runButton->SetIcon(158);
    ui->runButton->SetTooltipText(QStringLiteral("执行数据批处理功能"));
    ui->runButton->setDefault(true);
    connect(ui->runButton, &QPushButton::clicked, this, &CBatchEditDialog::accept);
    connect(ui->closeButton, &QPushButton::clicked, this, &CBatchEditDialog::reject);
}

CBatchEditDialog::~CBatchEditDialog() = default;

CNameValueListBox* CBatchEditDialog::FieldList() const
{
    return ui->fieldList;
}

void CBatchEditDialog::SetFields(const std::vector<BatchEditFields::Field>& fields)
{
    // The list is emptied before m_items, since its pointers would dangle once the items are
    // destroyed.
    ui->fieldList->clear();
    m_items.clear();
    const QString unchanged = QString::fromUtf8(kUnchanged);
    for (const BatchEditFields::Field& field : fields) {
        auto item = std::make_unique<CNameValueItem>();
        item->m_strName = QString::fromStdString(field.caption);
        item->m_strValue = unchanged;
        // Each entry ends with a bar: values A and B give "不修改|A|B|".
        item->m_strChoices = unchanged + QLatin1Char('|');
        // A field with a list is chosen from it; one without is typed into an editable list.
        item->m_nItemType = field.values.empty() ? CNameValueItem::EditableList : CNameValueItem::ChooseFromList;
        for (const std::string& value : field.values)
            item->m_strChoices += QString::fromStdString(value) + QLatin1Char('|');
        ui->fieldList->AddItem(item.get());
        m_items.push_back(std::move(item));
    }
}

void CBatchEditDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // QPoint(0, 0) counts as no position. The dialog is placed once, so a later show does not undo
    // a move by the user.
    if (!m_bPlaced && !m_position.isNull()) {
        move(m_position);
        m_bPlaced = true;
    }
}

void CBatchEditDialog::accept()
{
    m_result.clear();
    for (const auto& item : m_items)
        m_result[item->m_strName.toStdString()] = item->m_strValue.toStdString();
    // The result is complete before the base class closes the dialog and signals acceptance.
    QDialog::accept();
}
