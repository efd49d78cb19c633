#pragma once
// CBatchEditDialog ("数据批处理"): the batch edit of a table window. It lists the table's batch
// fields under their captions, each with the value "不修改" at first; a field with a coded-value
// list offers "不修改" and the list's entries (a chosen entry gives its number), a field without
// one is typed freely. "执行" hands back, per caption, the value chosen; the window writes every
// value other than "不修改" into the selected rows.
//
// The dialog runs no query: the window reads the fields (BatchEditFields) and gives them to it.

#include "db/BatchEditFields.h"

#include <QDialog>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CNameValueListBox;
struct CNameValueItem;

namespace Ui
{
class CBatchEditDialog;
}

class CBatchEditDialog : public QDialog
{
    Q_OBJECT

public:
    // The value that leaves a field as it is.
    static constexpr const char* kUnchanged = BatchEditFields::kUnchanged;

    explicit CBatchEditDialog(QWidget* parent = nullptr);
    ~CBatchEditDialog() override;

    // Database name of the table the selected rows belong to.
    void SetTableName(const std::string& table) { m_strTableName = table; }
    const std::string& GetTableName() const { return m_strTableName; }
    // Screen point where the dialog's top-left corner goes.
    void SetPosition(const QPoint& position) { m_position = position; }
    // The fields offered, in order (replaces the rows).
    void SetFields(const std::vector<BatchEditFields::Field>& fields);

    // Caption to the value chosen, for every field, after OK.
    const std::map<std::string, std::string>& GetResult() const { return m_result; }
    CNameValueListBox* FieldList() const;

public slots:
    // Copies every caption and value of the list into the result and closes with OK.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CBatchEditDialog> ui;
    std::string m_strTableName;
    QPoint m_position;
    bool m_bPlaced = false;
    // The rows' data; the list only points to it.
    std::vector<std::unique_ptr<CNameValueItem>> m_items;
    std::map<std::string, std::string> m_result;
};
