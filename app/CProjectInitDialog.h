#pragma once
// CProjectInitDialog ("选择并初始化数据", titled "新建工程" or "打开工程"): the project dialog of the
// New and Open project commands. New: the user gives a code, a name, the work categories and the
// site values; OK creates the project's records and library rows from the template rows. Open:
// the user picks an existing project (and may delete one); OK saves its site values and categories.
//
// The dialog never changes the current project: on OK it offers the chosen project through
// Choice(), and the command makes it current. Cancel, a refused duplicate code or a refused input
// leave the open project as it was.

#include "app/DialogRunner.h"
#include "import/CProjectDataTool.h"

#include <QDialog>

#include <string>

class IMessageService;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CProjectInitDialog : public QDialog
{
    Q_OBJECT

public:
    enum Mode { NewMode = 1, OpenMode = 2 };

    // The project the dialog ended with (valid after OK).
    struct ProjectChoice
    {
        // GongChengXuHao of the created or opened project.
        int number = -2;
        std::string code;
        std::string name;
        // 0 甲级, 1 乙级, 2 丙级.
        int grade = 0;
        // In units of 10,000 yuan.
        double investment = 0;
        // Entries 0..14 the chosen categories, entry 15 the professions flag.
        CategoryFlags categories{};
        // New mode: the import box and the index of its source radio (0 Bremik, 1 Sorvig).
        int importTicked = 0;
        int importSource = 0;
    };

    // How the dialog ended.
    enum class Outcome {
        // OK: Choice() holds the created or opened project.
        Chosen,
        // Cancel, or a refusal that closed the dialog: the open project stays as it was.
        Cancelled,
        // Open mode found no project to open ("没有可打开的工程！" shown); the dialog did not run.
        NoProjectToOpen,
    };

    // program: the program's session (its connections, source and current project); the dialog
    // works on a copy of it.
    CProjectInitDialog(Mode mode, IMessageService& messages, const FeeSession& program, QWidget* parent = nullptr);
    ~CProjectInitDialog() override;

    // Preset before OnInitDialog ("工程编号1" and "工程名称1" by the project command).
    std::string m_strProjectCode;
    std::string m_strProjectName;

    // Sets the controls up for the mode. False in Open mode when there is no project to open
    // ("没有可打开的工程！" shown): the dialog is then to be treated as cancelled.
    bool OnInitDialog();
    // Sets the controls up and runs the dialog through run.
    Outcome Run(const DialogRunner& run);
    const ProjectChoice& Choice() const { return m_choice; }

    // Controls, for the tests.
    QComboBox* ProjectCombo() const { return m_projectCombo; }
    QLineEdit* CodeEdit() const { return m_codeEdit; }
    QLineEdit* NameEdit() const { return m_nameEdit; }
    QLineEdit* TemperatureEdit() const { return m_temperatureEdit; }
    QLineEdit* AverageElevationEdit() const { return m_averageEdit; }
    QLineEdit* InvestmentEdit() const { return m_investmentEdit; }
    QLineEdit* MinElevationEdit() const { return m_minEdit; }
    QLineEdit* MaxElevationEdit() const { return m_maxEdit; }
    QComboBox* GradeCombo() const { return m_gradeCombo; }
    QCheckBox* CategoryCheck(int category) const { return m_categoryChecks[category]; }
    QCheckBox* ProfessionsCheck() const { return m_professionsCheck; }
    QCheckBox* ImportCheck() const { return m_importCheck; }
    QRadioButton* SourceRadio(int index) const { return index == 0 ? m_bremikRadio : m_sorvigRadio; }
    QPushButton* DeleteButton() const { return m_deleteButton; }
    QLabel* StatusLabel() const { return m_statusLabel; }

public slots:
    // OnOK: checks the input, then creates (New) or saves (Open) the project and closes with OK.
    void accept() override;
    void OnSelchangeProject(int index);
    void OnDeleteProject();
    void OnElevationChange();
    void OnProfessionOptions(bool checked);
    void OnImportChoice(bool checked);

private:
    class StatusText;

    // The site values of the numeric fields.
    struct SiteValues
    {
        // Mean air temperature in degrees Celsius.
        double temperature = 0;
        // Lowest and highest site elevation in metres.
        double minimum = 0;
        double maximum = 0;
        // Investment in units of 10,000 yuan.
        double investment = 0;
    };

    void BuildControls();
    void InitNewMode(CategoryFlags& categories);
    bool InitOpenMode(CategoryFlags& categories);
    // False (with a message, the field focused) when a field holds no number.
    bool ReadSiteValues(SiteValues& site);
    void ShowEntry(int index);
    bool ReadNumber(QLineEdit* edit, double& value);
    void SetNumber(QLineEdit* edit, double value);
    // An elevation in metres, rounded to the millimetre.
    void SetElevation(QLineEdit* edit, double value);
    CategoryFlags ReadCategories() const;
    void ShowCategories(const CategoryFlags& flags);
    bool CreateProject(const CategoryFlags& flags, const SiteValues& site);

    Mode m_mode;
    IMessageService& m_messages;
    FeeSession m_session;
    ProjectList m_projects;
    ProjectChoice m_choice;

    QComboBox* m_projectCombo = nullptr;
    QLineEdit* m_codeEdit = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_temperatureEdit = nullptr;
    QLineEdit* m_averageEdit = nullptr;
    QLineEdit* m_investmentEdit = nullptr;
    QLineEdit* m_minEdit = nullptr;
    QLineEdit* m_maxEdit = nullptr;
    QComboBox* m_gradeCombo = nullptr;
    QCheckBox* m_categoryChecks[15] = {};
    QCheckBox* m_professionsCheck = nullptr;
    QCheckBox* m_importCheck = nullptr;
    QRadioButton* m_bremikRadio = nullptr;
    QRadioButton* m_sorvigRadio = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QLabel* m_statusLabel = nullptr;
};
