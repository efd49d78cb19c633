#include "app/CMakeTableDialog.h"

#include "app/AppGlobals.h"
#include "platform/AsciiText.h"
#include "platform/IMessageService.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
const char* const kIni = "QUIRN6.INI";
const char* const kSection = "Dremor";
}

const char* const CMakeTableDialog::kDefaultTechLead = "张工";

CMakeTableDialog::CMakeTableDialog(const std::string& tableName, IMessageService& messages, QWidget* parent)
    : QDialog(parent), m_strTableName(tableName), m_messages(messages)
{
    setWindowTitle("生成表格");
    setWindowIcon(QApplication::windowIcon());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_projectName = new QLineEdit(this);
    m_projectCode = new QLineEdit(this);
    m_crew = new QLineEdit(this);
    m_techLead = new QLineEdit(this);
    m_date = new QDateEdit(this);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat("yyyy年M月d日");
    form->addRow("工程名称：", m_projectName);
    form->addRow("工程编号：", m_projectCode);
    form->addRow("施工队别：", m_crew);
    form->addRow("工程技术负责人：", m_techLead);
    form->addRow("统计日期：", m_date);
    layout->addLayout(form);

    auto* choice = new QGroupBox(this);
    auto* choiceLayout = new QVBoxLayout(choice);
    m_withMoney = new QRadioButton("统计工作量并进行概算计算", choice);
    m_workloadOnly = new QRadioButton("仅统计工作量", choice);
    choiceLayout->addWidget(m_withMoney);
    choiceLayout->addWidget(m_workloadOnly);
    layout->addWidget(choice);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("确定");
    buttons->button(QDialogButtonBox::Cancel)->setText("取消");
    connect(buttons, &QDialogButtonBox::accepted, this, &CMakeTableDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    OnInitDialog();
}

void CMakeTableDialog::OnInitDialog()
{
    m_projectCode->setText(QString::fromStdString(g_strCurProjectCode));
    m_projectName->setText(QString::fromStdString(g_strCurProjectName));
    FitToText(m_projectName);
    m_date->setDate(QDate::currentDate());
    m_withMoney->setChecked(true);
    m_crew->setText(QString::fromStdString(IniFile::GetPrivateProfileString(kSection, "ShGDB", "某某队", kIni)));
    m_techLead->setText(
        QString::fromStdString(IniFile::GetPrivateProfileString(kSection, "GCJSMan", kDefaultTechLead, kIni)));
    if (IsSingleHoleTable())
        m_workloadOnly->setChecked(true);
}

void CMakeTableDialog::FitToText(QLineEdit* edit)
{
    // The whole name shows, however long: the field is as wide as its text (the dialog grows with
    // it), up to most of the screen's width.
    // The text is measured as the field lays it out and draws it, on its own screen: Chinese
    // characters come from a fallback font.
    QTextLayout layout(edit->text(), edit->font(), edit);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const int textWidth = int(std::ceil(line.isValid() ? line.naturalTextWidth() : 0.0));
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    // The line edit keeps a small margin of its own on each side of its text and room for the
    // caret; the room of one more character keeps the last one clear of the frame where a desktop
    // draws the fallback font a little wider than it measures.
    constexpr int kInnerMargins = 2 * 2 + 2;
    const int spare = QFontMetrics(edit->font(), edit).height();
    const int inner = textWidth + margins.left() + margins.right() + kInnerMargins + spare;
    const int width = edit->style()
                          ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, edit->sizeHint().height()), edit)
                          .width();
    const QScreen* screen = edit->screen();
    const int limit = screen ? screen->availableGeometry().width() * 4 / 5 : width;
    edit->setMinimumWidth(std::min(width, limit));
}

bool CMakeTableDialog::IsSingleHoleTable() const
{
    return AsciiText::equalsNoCase(m_strTableName, "g_ZuanKongDKTJ") ||
           AsciiText::equalsNoCase(m_strTableName, "g_TanJingDKTJ");
}

void CMakeTableDialog::showEvent(QShowEvent* event)
{
    // Measured again as shown: the font and the screen (its resolution) are the final ones only
    // now, and a name measured before was cut on some desktops.
    FitToText(m_projectName);
    QDialog::showEvent(event);
}

void CMakeTableDialog::accept()
{
    // Mend: the typed project name and code head this workbook only. They used to replace the
    // current project's name and code, which a later re-import of all data then wrote into the
    // project's records (possibly the code of another project).
    Status crew = IniFile::WritePrivateProfileString(kSection, "ShGDB", CrewName(), kIni);
    Status lead = IniFile::WritePrivateProfileString(kSection, "GCJSMan", TechLead(), kIni);
    if (!crew || !lead)
        m_messages.messageBox("施工队别和工程技术负责人未能保存到QUIRN6.INI：\n" + (!crew ? crew : lead).message(),
                              "警告", IMessageService::Buttons::Ok, IMessageService::Icon::Warning);
    if (IsSingleHoleTable() && m_withMoney->isChecked()) {
        m_messages.messageBox("单孔不含概算内容！", "警告", IMessageService::Buttons::Ok, IMessageService::Icon::Error);
        m_workloadOnly->setChecked(true);
        return;
    }
    QDialog::accept();
}

std::string CMakeTableDialog::ProjectName() const { return m_projectName->text().toStdString(); }
std::string CMakeTableDialog::ProjectCode() const { return m_projectCode->text().toStdString(); }
std::string CMakeTableDialog::CrewName() const { return m_crew->text().toStdString(); }
std::string CMakeTableDialog::TechLead() const { return m_techLead->text().toStdString(); }
QDate CMakeTableDialog::StatDate() const { return m_date->date(); }
int CMakeTableDialog::WithMoney() const { return m_withMoney->isChecked() ? 1 : 0; }

std::string CMakeTableDialog::FormatStatDate(const QDate& date)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d年%2d月%2d日", date.year(), date.month(), date.day());
    return text;
}
