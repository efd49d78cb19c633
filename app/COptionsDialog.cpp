/*
 * Shows the stored statistics options as two check boxes and three radio buttons and translates
 * their state back into a StatOptions. The stored values are read once, during construction; after
 * that the controls alone hold the state, and the getters compute their answers from them on each
 * call. Nothing is written here, so the caller has to fetch the options after the dialog closes,
 * and only when it was accepted, because the controls keep changed choices after a cancel too.
 */
#include "app/COptionsDialog.h"

#include "platform/IniFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdlib>

COptionsDialog::COptionsDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("选项");
    auto* layout = new QVBoxLayout(this);

    auto* importGroup = new QGroupBox("从Sorvig导入数据", this);
    auto* importLayout = new QVBoxLayout(importGroup);
    m_cut = new QCheckBox("原位测试如果深度大于土层深度,则截断多余数据", importGroup);
    importLayout->addWidget(m_cut);
    auto* positionGroup = new QGroupBox("标贯试验范围如果跨越多层土时，按如下确定所在土层", importGroup);
    auto* positionLayout = new QVBoxLayout(positionGroup);
    m_start = new QRadioButton("标贯试验开始深度", positionGroup);
    m_middle = new QRadioButton("标贯试验中间深度( (开始深度 ＋ 结束深度) ÷ 2 )", positionGroup);
    m_end = new QRadioButton("标贯试验结束深度", positionGroup);
    // Qt makes radio buttons with the same parent exclusive, so checking one clears the other two.
    for (QRadioButton* radio : {m_start, m_middle, m_end})
        positionLayout->addWidget(radio);
    importLayout->addWidget(positionGroup);
    layout->addWidget(importGroup);

    auto* statGroup = new QGroupBox("数据统计", this);
    auto* statLayout = new QVBoxLayout(statGroup);
    m_singleHole = new QCheckBox("统计“钻孔（探井）统计表”时，首先统计“钻孔（探井）单孔统计表”", statGroup);
    statLayout->addWidget(m_singleHole);
    layout->addWidget(statGroup);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("确定");
    buttons->button(QDialogButtonBox::Cancel)->setText("取消");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Must come last, as it sets the controls created above.
    OnInitDialog();
}

void COptionsDialog::OnInitDialog()
{
    const StatOptions stored = StatOptions::ReadFromIni();
    m_cut->setChecked(stored.cutInSituBeyondLayer != 0);
    m_singleHole->setChecked(stored.statSingleHoleFirst != 0);
    switch (stored.sptLayerPosition) {
    case 1: m_start->setChecked(true); break;
    case 3: m_end->setChecked(true); break;
    // Takes 2 and every value outside 1 to 3, so the dialog always opens with one position chosen.
    default: m_middle->setChecked(true); break;
    }
}

StatOptions COptionsDialog::Options() const
{
    StatOptions options;
    options.cutInSituBeyondLayer = CutInSituBeyondLayer();
    options.statSingleHoleFirst = StatSingleHoleFirst();
    options.sptLayerPosition = SptLayerPosition();
    return options;
}

// Any nonzero stored value shows as checked and comes back as 1; a stored 5, for example, returns
// as 1.
int COptionsDialog::CutInSituBeyondLayer() const { return m_cut->isChecked() ? 1 : 0; }
int COptionsDialog::StatSingleHoleFirst() const { return m_singleHole->isChecked() ? 1 : 0; }

int COptionsDialog::SptLayerPosition() const
{
    if (m_start->isChecked())
        return 1;
    if (m_middle->isChecked())
        return 2;
    if (m_end->isChecked())
        return 3;
    // Clicking cannot lead here, because an exclusive radio button is not cleared by clicking it
    // again.
    return 0;
}

// Uses the same numbers as SptLayerPosition; any other position gives null, which the caller must
// check for.
QRadioButton* COptionsDialog::PositionRadio(int position) const
{
    switch (position) {
    case 1: return m_start;
    case 2: return m_middle;
    case 3: return m_end;
    default: return nullptr;
    }
}
