#pragma once
// CSelectProjectDialog ("选择工程"): the investigation import shows the projects found in its
// source (code, name, standard) and the user picks one. The caller fills the four parallel lists,
// runs the dialog and, on OK, reads the chosen source index (GCSY), code and name.

#include "app/DialogRunner.h"

#include <string>
#include <vector>

class IMessageService;
class QTableWidget;

class CSelectProjectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CSelectProjectDialog(IMessageService& messages, QWidget* parent = nullptr);

    // Filled by the caller before the dialog runs; entry i of each list is row i.
    std::vector<std::string> m_arrProjectCodes;
    std::vector<std::string> m_arrProjectNames;
    std::vector<int> m_arrSourceIndexes;
    std::vector<int> m_arrStandards;
    // Why a row cannot be imported; "" (or no entry) when it can. Such a row is shown greyed,
    // with its reason in the column "说明", and cannot be chosen.
    std::vector<std::string> m_arrRefusals;

    // Set on OK; the source index stays -2 when the dialog was cancelled.
    int m_nChosenSourceIndex = -2;
    // The chosen row (0-based); -1 when cancelled.
    int m_nChosenRow = -1;
    std::string m_strChosenCode;
    std::string m_strChosenName;

    // Fills the list and preselects the current project's row (code and name both equal, without
    // regard to case). Called when the dialog is shown; tests call it directly.
    void OnInitDialog();
    // Why row i cannot be imported; "" when it can.
    std::string RefusalOf(size_t i) const { return i < m_arrRefusals.size() ? m_arrRefusals[i] : std::string(); }

    QTableWidget* ProjectList() const { return m_list; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    IMessageService& m_messages;
    QTableWidget* m_list = nullptr;
    bool m_initialised = false;
};
