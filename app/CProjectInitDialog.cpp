/*
 * Fills a project form for one of two modes and turns its fields into a project written through
 * CProjectDataTool. Run calls OnInitDialog, which loads defaults or the project list into the
 * controls, and then hands the dialog to the runner. On OK, accept reads and checks the fields,
 * fills m_choice, and saves the selected project or creates a new one. Each use of the tool gets
 * its own local copy of m_session. The combo box and the lists in m_projects share one index, so
 * they must change together.
 */
#include "app/CProjectInitDialog.h"

#include "app/AppGlobals.h"
#include "editor/WaitCursor.h"
#include "platform/IMessageService.h"
#include "platform/IProgress.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramTitle.h"
#include "platform/ReportFolders.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
// The position is the category number used in CategoryFlags and m_categoryChecks: 0 to 6 go into
// the general group, 7 to 14 into the professions group. Entry 15 of the flags has no text here;
// it belongs to m_professionsCheck.
const char* const kCategoryTexts[15] = {
    "岩土工程勘察", "室内试验", "工程测量", "岩土工程设计与检测监测", "水文地质勘察", "工程水文气象勘察", "工程物探",
    "煤炭专业",     "水利水电专业", "电力专业", "长输管道专业", "铁路专业", "公路专业", "通信专业", "海洋工程专业",
};

using Msg = IMessageService;

void warn(IMessageService& messages, const std::string& text)
{
    messages.messageBox(text, "警告", Msg::Buttons::Ok, Msg::Icon::Error);
}

}

// The dialog's status line as the progress display of the project set-up.
class CProjectInitDialog::StatusText : public IProgress
{
public:
    // The label is borrowed, not owned. CreateProject makes this object on the stack over
    // m_statusLabel, which the dialog keeps.
    explicit StatusText(QLabel* label) : m_label(label) {}
    void ShowProgress() override {}
    void HideProgress() override {}
    void SetProgressRange(int16_t, int16_t) override {}
    void SetProgressPos(int) override {}
    void LayoutProgressBar() override {}
    void SetProgressText(const std::string& text) override
    {
        m_label->setText(QString::fromStdString(text));
        // The creation runs without returning to the event loop, so the new text has to be painted
        // at once.
        m_label->repaint();
        // User input is held back here: a click on OK or Cancel handled now would enter the dialog
        // again while the tool is still writing.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QLabel* m_label;
};

// The changes below touch only the copy in m_session, not the caller's session. The controls are
// built here but stay unfilled until OnInitDialog, which leaves the caller time to preset the code
// and name.
CProjectInitDialog::CProjectInitDialog(Mode mode, IMessageService& messages, const FeeSession& program,
                                       QWidget* parent)
    : QDialog(parent), m_mode(mode), m_messages(messages), m_session(program)
{
    // The dialog's own work shows no progress and chooses no category of the session.
    m_session.messages = &m_messages;
    m_session.progress = nullptr;
    m_session.categories.fill(0);
    setWindowTitle("选择并初始化数据");
    setWindowIcon(QApplication::windowIcon());
    BuildControls();
}

CProjectInitDialog::~CProjectInitDialog() = default;

// Creates the controls of both modes; InitNewMode and InitOpenMode later hide what their mode does
// not use. The widgets belong to the dialog through their Qt parent, so the raw pointers need no
// delete.
void CProjectInitDialog::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto addRow = [&](int row, const char* label, QWidget* field) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row, 1);
    };
    m_codeEdit = new QLineEdit(this);
    m_projectCombo = new QComboBox(this);
    m_projectCombo->setObjectName("ProjectCombo");
    // The code field and the project list share one grid cell; the mode shows one and hides the
    // other.
    auto* codeField = new QWidget(this);
    auto* codeLayout = new QHBoxLayout(codeField);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    codeLayout->addWidget(m_codeEdit);
    codeLayout->addWidget(m_projectCombo);
    addRow(0, "工程编号", codeField);
    m_nameEdit = new QLineEdit(this);
    addRow(1, "工程名称", m_nameEdit);

    // The C locale makes the point the decimal sign whatever the system uses. The validator still
    // lets unfinished text such as "-" stand in a field, so ReadNumber parses again on OK.
    auto* numberValidator = new QDoubleValidator(this);
    numberValidator->setLocale(QLocale::c());
    auto numberEdit = [&] {
        auto* edit = new QLineEdit(this);
        edit->setValidator(numberValidator);
        return edit;
    };
    m_temperatureEdit = numberEdit();
    m_averageEdit = numberEdit();
    m_investmentEdit = numberEdit();
    m_minEdit = numberEdit();
    m_maxEdit = numberEdit();
    addRow(2, "平均气温(℃)", m_temperatureEdit);
    addRow(3, "平均高程(m)", m_averageEdit);
    addRow(4, "投资额(万元)", m_investmentEdit);
    addRow(5, "最小高程(m)", m_minEdit);
    addRow(6, "最大高程(m)", m_maxEdit);
    m_gradeCombo = new QComboBox(this);
    // The position in this list is the grade number that accept stores and ShowEntry selects, so
    // the order must not change.
    m_gradeCombo->addItems({"甲级", "乙级", "丙级"});
    addRow(7, "勘察等级", m_gradeCombo);
    layout->addLayout(grid);

    m_temperatureEdit->setToolTip("气温的大小影响气温系数!");
    for (QLineEdit* edit : {m_averageEdit, m_minEdit, m_maxEdit})
        edit->setToolTip("高程的大小影响高程系数!");
    m_investmentEdit->setToolTip("投资额的大小影响浮动系数，如：0－500万元浮动系数为20％!");
    m_gradeCombo->setToolTip("勘察等级影响技术收费比例系数!");
    // The list type is written out because the pointers have different widget classes, from which
    // no common type would be deduced.
    for (QWidget* blue : std::initializer_list<QWidget*>{m_averageEdit, m_minEdit, m_maxEdit, m_codeEdit, m_nameEdit,
                                                         m_projectCombo}) {
        QPalette palette = blue->palette();
        palette.setColor(QPalette::Text, Qt::blue);
        palette.setColor(QPalette::ButtonText, Qt::blue);
        blue->setPalette(palette);
    }

    auto* general = new QGroupBox("通用选项", this);
    auto* generalLayout = new QGridLayout(general);
    // Two columns: check 5 lands in row 2, column 1.
    for (int i = 0; i <= 6; ++i) {
        m_categoryChecks[i] = new QCheckBox(kCategoryTexts[i], general);
        generalLayout->addWidget(m_categoryChecks[i], i / 2, i % 2);
    }
    layout->addWidget(general);
    m_professionsCheck = new QCheckBox("专业选项", this);
    layout->addWidget(m_professionsCheck);
    auto* professions = new QGroupBox(this);
    auto* professionsLayout = new QGridLayout(professions);
    // Four columns, counted from category 7: check 12 gives 5, so row 1, column 1.
    for (int i = 7; i <= 14; ++i) {
        m_categoryChecks[i] = new QCheckBox(kCategoryTexts[i], professions);
        professionsLayout->addWidget(m_categoryChecks[i], (i - 7) / 4, (i - 7) % 4);
    }
    layout->addWidget(professions);

    auto* importRow = new QHBoxLayout;
    m_importCheck = new QCheckBox("从Sorvig导入基本数据", this);
    m_bremikRadio = new QRadioButton("Bremik", this);
    m_sorvigRadio = new QRadioButton("Sorvig", this);
    // Radio buttons with the same parent exclude each other, so with one checked from the start
    // there is always exactly one source.
    m_bremikRadio->setChecked(true);
    importRow->addWidget(m_importCheck);
    importRow->addWidget(m_bremikRadio);
    importRow->addWidget(m_sorvigRadio);
    importRow->addStretch();
    layout->addLayout(importRow);

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName("StatusText");
    layout->addWidget(m_statusLabel);

    auto* buttons = new QDialogButtonBox(this);
    // The action role neither accepts nor rejects, so the dialog stays open after a deletion.
    m_deleteButton = buttons->addButton("删除选择的工程(&D)", QDialogButtonBox::ActionRole);
    buttons->addButton("确定(&O)", QDialogButtonBox::AcceptRole);
    buttons->addButton("取消(&C)", QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CProjectInitDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_deleteButton, &QPushButton::clicked, this, &CProjectInitDialog::OnDeleteProject);
    // activated comes only from the user's choice, not from setCurrentIndex. Code that refills the
    // list must therefore show the entry itself.
    connect(m_projectCombo, qOverload<int>(&QComboBox::activated), this, &CProjectInitDialog::OnSelchangeProject);
    // textEdited fires for typing but not for setText. Filling the fields from a stored project
    // thus keeps its stored mean instead of recomputing it.
    connect(m_minEdit, &QLineEdit::textEdited, this, &CProjectInitDialog::OnElevationChange);
    connect(m_maxEdit, &QLineEdit::textEdited, this, &CProjectInitDialog::OnElevationChange);
    // Only the user's click switches the profession boxes: ticking the box for a project that has
    // professions must not unlock them (the dialog keeps categories 2 to 14 fixed).
    connect(m_professionsCheck, &QCheckBox::clicked, this, &CProjectInitDialog::OnProfessionOptions);
    connect(m_importCheck, &QCheckBox::toggled, this, &CProjectInitDialog::OnImportChoice);
}

void CProjectInitDialog::SetNumber(QLineEdit* edit, double value)
{
    edit->setText(QString::fromStdString(NumberFormat::Shortest(value)));
}

// OK reads the minimum and maximum back from the field text, so a stored value with more than
// three decimals is saved rounded.
void CProjectInitDialog::SetElevation(QLineEdit* edit, double value)
{
    // Mend: metres to the millimetre, as a person writes them; the mean of 100.5 and 105.46 showed
    // as 102.97999999999999.
    SetNumber(edit, NumberFormat::RoundDecimal(value, 3));
}

// An empty or blank field counts as 0 and passes. Text that does not parse gives a message and
// moves the focus to the field, so the caller only has to stop.
bool CProjectInitDialog::ReadNumber(QLineEdit* edit, double& value)
{
    const std::string text = edit->text().trimmed().toStdString();
    if (text.empty()) {
        value = 0;
        return true;
    }
    if (NumberFormat::Parse(text, value))
        return true;
    m_messages.messageBox("请输入一个数字。", kProgramTitle, Msg::Buttons::Ok, Msg::Icon::Warning);
    edit->setFocus();
    return false;
}

// The mode's part runs first because it supplies the category flags shown afterwards. Call this
// once per dialog: InitOpenMode adds its codes to the combo box without clearing it.
bool CProjectInitDialog::OnInitDialog()
{
    CategoryFlags categories{};
    if (m_mode == NewMode)
        InitNewMode(categories);
    else if (!InitOpenMode(categories))
        return false;
    // Only the field-work and laboratory categories can be changed here.
    for (int i = 2; i <= 14; ++i)
        m_categoryChecks[i]->setEnabled(false);
    m_professionsCheck->setEnabled(false);
    ShowCategories(categories);
    m_statusLabel->clear();
    // The source radios follow the import box (OnImportChoice).
    m_importCheck->setChecked(false);
    m_importCheck->setEnabled(m_mode == NewMode);
    // The import box starts unticked, so the setChecked above emits no toggled signal and the slot
    // has to be called by hand.
    OnImportChoice(false);
    if (m_mode == OpenMode)
        ShowEntry(0);
    return true;
}

void CProjectInitDialog::InitNewMode(CategoryFlags& categories)
{
    m_projectCombo->hide();
    m_codeEdit->show();
    m_deleteButton->hide();
    m_nameEdit->setEnabled(true);
    m_codeEdit->setText(QString::fromStdString(m_strProjectCode));
    m_nameEdit->setText(QString::fromStdString(m_strProjectName));
    SetNumber(m_temperatureEdit, 20.0);
    SetNumber(m_investmentEdit, 200.0);
    // Both start at 0, so if the tool sets neither, the minimum, maximum and mean all show 0.
    double minimum = 0, maximum = 0;
    FeeSession session = m_session;
    CProjectDataTool tool(session);
    tool.m_nSourceProjectIndex = g_nSourceProjectIndex;
    tool.GetCollarElevationRange(&minimum, &maximum);
    SetElevation(m_minEdit, minimum);
    SetElevation(m_maxEdit, maximum);
    SetElevation(m_averageEdit, (minimum + maximum) * 0.5);
    m_gradeCombo->setCurrentIndex(0);
    // These two satisfy the rule in accept that one of the categories 0 to 6 must be set. They are
    // also the two that OnInitDialog leaves open to change.
    categories[0] = categories[1] = 1;
    setWindowTitle("新建工程");
}

// A false result makes Run return NoProjectToOpen without running the dialog. On success the first
// project is selected and categories holds its flags.
bool CProjectInitDialog::InitOpenMode(CategoryFlags& categories)
{
    m_projectCombo->show();
    setWindowTitle("打开工程");
    m_codeEdit->hide();
    m_nameEdit->setEnabled(false);
    m_deleteButton->show();
    m_importCheck->hide();
    m_bremikRadio->hide();
    m_sorvigRadio->hide();
    FeeSession session = m_session;
    CProjectDataTool tool(session);
    // Only the LoadProjectList call needs this; its result is not shown or saved.
    CategoryFlags usedByAny{};
    tool.LoadProjectList(m_projects, usedByAny, m_messages);
    if (m_projects.codes.empty()) {
        m_messages.messageBox("没有可打开的工程！", "警告", Msg::Buttons::Ok, Msg::Icon::Error);
        return false;
    }
    for (const std::string& code : m_projects.codes)
        m_projectCombo->addItem(QString::fromStdString(code));
    m_projectCombo->setCurrentIndex(0);
    // Mend: the checks show the categories of the project itself; the categories of all projects
    // together, saved on OK, added and deleted category rows of this project unasked.
    tool.GetProjectStandard(m_projects.numbers[0], categories);
    return true;
}

// A result other than Accepted counts as Cancelled, which includes a reject() made inside accept
// or CreateProject.
CProjectInitDialog::Outcome CProjectInitDialog::Run(const DialogRunner& run)
{
    // Only Open mode can fail to set up, when there is no project to open.
    if (!OnInitDialog())
        return Outcome::NoProjectToOpen;
    return run(*this) == QDialog::Accepted ? Outcome::Chosen : Outcome::Cancelled;
}

// Entries 0 to 14 go to their own checks, entry 15 only to the professions box. With entry 9 set
// and entry 15 zero, Open mode still ticks that box, while New mode leaves it off.
void CProjectInitDialog::ShowCategories(const CategoryFlags& flags)
{
    for (int i = 0; i <= 14; ++i)
        m_categoryChecks[i]->setChecked(flags[size_t(i)] != 0);
    bool anyProfession = false;
    for (int i = 7; i <= 14; ++i)
        anyProfession = anyProfession || flags[size_t(i)] != 0;
    // In Open mode the professions follow the project, so that OK keeps its profession rows.
    m_professionsCheck->setChecked(m_mode == OpenMode && (anyProfession || flags[15] != 0));
}

// The reverse of ShowCategories. Disabled checks are read too, so the locked categories of an
// opened project survive OK. The professions box gates 7 to 14: with check 9 ticked and the box
// off, entry 9 comes back as 0.
CategoryFlags CProjectInitDialog::ReadCategories() const
{
    CategoryFlags flags{};
    for (int i = 0; i <= 6; ++i)
        flags[size_t(i)] = m_categoryChecks[i]->isChecked() ? 1 : 0;
    const bool professions = m_professionsCheck->isChecked();
    for (int i = 7; i <= 14; ++i)
        flags[size_t(i)] = professions && m_categoryChecks[i]->isChecked() ? 1 : 0;
    flags[15] = professions ? 1 : 0;
    return flags;
}

// Fills the fields from the parallel lists but leaves the categories to OnSelchangeProject. An
// index out of range clears the name, and accept refuses an empty name.
void CProjectInitDialog::ShowEntry(int index)
{
    if (index < 0 || index >= int(m_projects.codes.size())) {
        m_nameEdit->clear();
        return;
    }
    const auto i = size_t(index);
    m_nameEdit->setText(QString::fromStdString(m_projects.names[i]));
    SetNumber(m_temperatureEdit, m_projects.temperatures[i]);
    SetElevation(m_minEdit, m_projects.minElevations[i]);
    SetElevation(m_maxEdit, m_projects.maxElevations[i]);
    SetNumber(m_investmentEdit, m_projects.investments[i]);
    SetElevation(m_averageEdit, m_projects.meanElevations[i]);
    const int grade = m_projects.grades[i];
    // A stored grade outside 0 to 2, say 5, shows as entry 0, and OK then saves it as 0.
    m_gradeCombo->setCurrentIndex(grade >= 0 && grade <= 2 ? grade : 0);
}

void CProjectInitDialog::OnSelchangeProject(int index)
{
    if (m_projects.codes.empty() || index < 0)
        return;
    ShowEntry(index);
    CategoryFlags flags{};
    FeeSession session = m_session;
    CProjectDataTool(session).GetProjectStandard(m_projects.numbers[size_t(index)], flags);
    ShowCategories(flags);
}

void CProjectInitDialog::OnDeleteProject()
{
    const int index = m_projectCombo->currentIndex();
    if (index < 0 || index >= int(m_projects.codes.size()))
        return;
    const auto i = size_t(index);
    const int number = m_projects.numbers[i];
    // The session's current project and entries with a negative number are not deleted. The
    // message is left out when the session's own number is -2.
    if (number == m_session.projectNo || number <= -1) {
        if (m_session.projectNo != -2)
            warn(m_messages, "不能删除当前工程!");
        return;
    }
    const std::string question = "删除工程将同时删除与该工程相关的所有信息!\n\n真的删除<" + m_projects.codes[i] + ">工程吗?";
    // Mend: 否 is the default button; Enter on the question deleted the project and all its data.
    if (m_messages.messageBox(question, "警告", Msg::Buttons::YesNo, Msg::Icon::Error, Msg::Answer::No) != Msg::Answer::Yes)
        return;
    // Mend: the entry leaves the list only when the project was really deleted.
    FeeSession session = m_session;
    if (!CProjectDataTool(session).DeleteProjectCompletely(number, m_messages))
        return;
    // The lists are parallel, so each must lose the same entry; missing one would pair later
    // projects with their neighbours' values. A list added to ProjectList needs a line here as
    // well.
    auto erase = [i](auto& list) { list.erase(list.begin() + std::ptrdiff_t(i)); };
    erase(m_projects.codes);
    erase(m_projects.names);
    erase(m_projects.numbers);
    erase(m_projects.temperatures);
    erase(m_projects.minElevations);
    erase(m_projects.maxElevations);
    erase(m_projects.investments);
    erase(m_projects.meanElevations);
    erase(m_projects.grades);
    m_projectCombo->clear();
    for (const std::string& code : m_projects.codes)
        m_projectCombo->addItem(QString::fromStdString(code));
    // -1 means no selection. The name is cleared along with it, so a following OK stops at the
    // check for an empty name.
    m_projectCombo->setCurrentIndex(m_projects.codes.empty() ? -1 : 0);
    if (m_projects.codes.empty())
        m_nameEdit->clear();
    else
        OnSelchangeProject(0);
}

// Recomputes the mean on each edit and overwrites one typed by hand: 100.5 and 105.46 give 102.98.
// The results of Parse are ignored so that half-typed numbers raise no message.
void CProjectInitDialog::OnElevationChange()
{
    double minimum = 0, maximum = 0;
    NumberFormat::Parse(m_minEdit->text().toStdString(), minimum);
    NumberFormat::Parse(m_maxEdit->text().toStdString(), maximum);
    SetElevation(m_averageEdit, (minimum + maximum) * 0.5);
}

void CProjectInitDialog::OnProfessionOptions(bool checked)
{
    for (int i = 7; i <= 14; ++i)
        m_categoryChecks[i]->setEnabled(checked);
}

void CProjectInitDialog::OnImportChoice(bool checked)
{
    m_bremikRadio->setEnabled(checked);
    m_sorvigRadio->setEnabled(checked);
}

// The input checks come before m_choice is touched and before anything is written, and a refused
// input leaves the dialog open. Choice is meant to be read only after OK, because a failed
// creation leaves it partly filled.
void CProjectInitDialog::accept()
{
    SiteValues site;
    if (!ReadSiteValues(site))
        return;
    const std::string name = m_nameEdit->text().toStdString();
    if (name.empty()) {
        // Mend: the dialog stays open; closing it used to drop the open project while its windows stayed.
        warn(m_messages, "没有工程可选!");
        return;
    }
    const CategoryFlags flags = ReadCategories();
    // Only entries 0 to 6 count, so a selection of professions alone is refused.
    if (std::none_of(flags.begin(), flags.begin() + 7, [](int flag) { return flag != 0; })) {
        m_messages.messageBox("通用类型至少选中一个！", "警告", Msg::Buttons::Ok, Msg::Icon::Error);
        return;
    }
    // The dialog can stay open after a failed creation, so values of an earlier attempt are
    // dropped first.
    m_choice = ProjectChoice{};
    m_choice.name = name;
    m_choice.grade = m_gradeCombo->currentIndex();
    m_choice.investment = site.investment;
    m_choice.categories = flags;
    if (m_mode == OpenMode) {
        const int index = m_projectCombo->currentIndex();
        if (index < 0 || index >= int(m_projects.codes.size())) {
            reject();
            return;
        }
        m_choice.number = m_projects.numbers[size_t(index)];
        m_choice.code = m_projects.codes[size_t(index)];
        // Mend: a failed save is reported (nothing of it is kept); the project is opened all the same.
        FeeSession session = m_session;
        if (!CProjectDataTool(session).SaveProjectRecords(m_choice.number, site.temperature, site.minimum, site.maximum,
                                                            site.investment, m_choice.grade, flags))
            warn(m_messages, "保存工程信息失败!");
        // The base class is named because a plain accept() would call this method again.
        QDialog::accept();
        return;
    }
    // CreateProject has already shown its message or rejected the dialog, so nothing is left to
    // report.
    if (!CreateProject(flags, site))
        return;
    // The source is recorded even when the import box is off, so importTicked has to be looked at
    // first.
    m_choice.importTicked = m_importCheck->isChecked() ? 1 : 0;
    m_choice.importSource = m_sorvigRadio->isChecked() ? 1 : 0;
    QDialog::accept();
}

// The chain stops at the first bad field, so the user gets one message and the focus stays there.
// The mean must be a number too, but it is not passed on; SiteValues has no place for it.
bool CProjectInitDialog::ReadSiteValues(SiteValues& site)
{
    double average = 0;
    return ReadNumber(m_temperatureEdit, site.temperature) && ReadNumber(m_averageEdit, average) &&
           ReadNumber(m_investmentEdit, site.investment) && ReadNumber(m_minEdit, site.minimum) &&
           ReadNumber(m_maxEdit, site.maximum);
}

// The New mode's part of OK once the input is checked. False when the dialog is to stay open (a
// failed creation, of which nothing was written, is reported first); a refused re-initialisation
// closes the dialog as cancelled (and returns false).
bool CProjectInitDialog::CreateProject(const CategoryFlags& flags, const SiteValues& site)
{
    // Trimming comes first so that the empty check, the code check, the lookup and the new records
    // all work with the same code.
    m_choice.code = ReportFolders::TrimProjectCode(m_codeEdit->text().toStdString());
    // The field shows the code as it is kept, the messages below and the status bar name it so.
    if (const QString kept = QString::fromStdString(m_choice.code); kept != m_codeEdit->text())
        m_codeEdit->setText(kept);
    if (m_choice.code.empty()) {
        warn(m_messages, "工程编号不能为空");
        return false;
    }
    if (Status usable = ReportFolders::CheckProjectCode(m_choice.code); !usable) {
        warn(m_messages, usable.message());
        return false;
    }
    FeeSession session = m_session;
    CProjectDataTool tool(session);
    int found = 0;
    const int number = tool.LoadProjectNumbers(m_choice.code, found);
    // -2 together with nothing found is treated as a failed lookup. Going on would create a
    // project without knowing whether the code is taken.
    if (number == -2 && !found) {
        warn(m_messages, "打开g_GongCheng失败!");
        return false;
    }
    // Provisional; the number reported by the creation replaces it below.
    m_choice.number = number;
    if (found) {
        // No is the default, so Enter leaves the existing project alone. The false after reject()
        // keeps accept from going on to close the dialog with OK.
        if (m_messages.messageBox("该工程已存在，需要重新导入数据吗?", "提示", Msg::Buttons::YesNo, Msg::Icon::Warning,
                                  Msg::Answer::No) != Msg::Answer::Yes) {
            reject();
            return false;
        }
    }
    // The same source index as in InitNewMode, set before the creation starts.
    tool.m_nSourceProjectIndex = g_nSourceProjectIndex;
    StatusText status(m_statusLabel);
    NewProjectValues values;
    values.code = m_choice.code;
    values.name = m_choice.name;
    values.temperature = site.temperature;
    values.minElevation = site.minimum;
    values.maxElevation = site.maximum;
    values.investment = site.investment;
    values.grade = m_choice.grade;
    Status created = Status::Ok();
    {
        WaitCursor wait;
        int createdNumber = -2;
        // The found flag tells the tool that the code exists and the user agreed to initialise it
        // again.
        created = tool.CreateProject(values, flags, found != 0, &status, createdNumber);
        m_choice.number = createdNumber;
    }
    // Mend: a failed creation closed the dialog with OK and made the project current, although
    // nothing of it was written; the dialog now stays open after the message, to retry or cancel.
    if (!created) {
        // Clears the last progress text, which would otherwise stay on the open dialog beside the
        // error.
        status.SetProgressText("");
        warn(m_messages, created.message());
        return false;
    }
    return true;
}
