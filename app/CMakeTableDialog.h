#pragma once
// CMakeTableDialog ("生成表格"): the heading data of one statistics workbook, asked before it is
// produced: project name and code, crew, technical lead, statistics date, and whether the workbook
// shows the estimate too ("统计工作量并进行概算计算") or the workload only ("仅统计工作量"). The
// single-hole tables carry no estimate: for them the dialog starts on "仅统计工作量" and refuses
// the estimate with "单孔不含概算内容！". Crew and technical lead are remembered in QUIRN6.INI
// [Dremor] (ShGDB, GCJSMan).
//
// The project name and code it shows are the current project's; what the user types there heads
// this one workbook only.

#include <QDate>
#include <QDialog>

#include <string>

class IMessageService;
class QDateEdit;
class QLineEdit;
class QRadioButton;

class CMakeTableDialog : public QDialog
{
    Q_OBJECT

public:
    // tableName: database name of the statistics table the workbook is made of.
    CMakeTableDialog(const std::string& tableName, IMessageService& messages, QWidget* parent = nullptr);

    // The fields as confirmed (valid after OK).
    std::string ProjectName() const;
    std::string ProjectCode() const;
    std::string CrewName() const;
    std::string TechLead() const;
    QDate StatDate() const;
    // 1 "统计工作量并进行概算计算", 0 "仅统计工作量".
    int WithMoney() const;

    // A date as the workbook heading writes it: "%ld年%2d月%2d日" (month and day padded with a
    // blank to two places), e.g. "2024年 3月 5日".
    static std::string FormatStatDate(const QDate& date);
    // The technical lead shown while QUIRN6.INI names none.
    static const char* const kDefaultTechLead;

    // Reads the fields, remembers crew and technical lead, and closes with OK unless a single-hole
    // table was given the estimate.
    void accept() override;

    QLineEdit* ProjectNameEdit() const { return m_projectName; }
    QLineEdit* ProjectCodeEdit() const { return m_projectCode; }
    QLineEdit* CrewEdit() const { return m_crew; }
    QLineEdit* TechLeadEdit() const { return m_techLead; }
    QDateEdit* DateEdit() const { return m_date; }
    QRadioButton* WithMoneyRadio() const { return m_withMoney; }
    QRadioButton* WorkloadOnlyRadio() const { return m_workloadOnly; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    bool IsSingleHoleTable() const;
    static void FitToText(QLineEdit* edit);

    std::string m_strTableName;
    IMessageService& m_messages;
    QLineEdit* m_projectName = nullptr;
    QLineEdit* m_projectCode = nullptr;
    QLineEdit* m_crew = nullptr;
    QLineEdit* m_techLead = nullptr;
    QDateEdit* m_date = nullptr;
    QRadioButton* m_withMoney = nullptr;
    QRadioButton* m_workloadOnly = nullptr;
};
