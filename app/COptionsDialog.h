#pragma once
// COptionsDialog ("选项"): the three options that steer the investigation import and the
// statistics. It shows the values of QUIRN6.INI [TQ_KC] (not the globals) and, on OK, gives the
// chosen values through its getters; the options command stores and writes them.

#include "db/StatOptions.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;

class COptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit COptionsDialog(QWidget* parent = nullptr);

    // "原位测试如果深度大于土层深度,则截断多余数据" (check 1051): 0 or 1.
    int CutInSituBeyondLayer() const;
    // "统计“钻孔（探井）统计表”时，首先统计“钻孔（探井）单孔统计表”" (check 1052): 0 or 1.
    int StatSingleHoleFirst() const;
    // 1 start, 2 middle, 3 end depth: the first selected of the radios 1040-1042; 0 when none is.
    int SptLayerPosition() const;
    // The three choices together (a position of 0 is neither applied nor written).
    StatOptions Options() const;

    QCheckBox* CutCheck() const { return m_cut; }
    QCheckBox* SingleHoleCheck() const { return m_singleHole; }
    QRadioButton* PositionRadio(int position) const;

private:
    void OnInitDialog();

    QCheckBox* m_cut = nullptr;
    QCheckBox* m_singleHole = nullptr;
    QRadioButton* m_start = nullptr;
    QRadioButton* m_middle = nullptr;
    QRadioButton* m_end = nullptr;
};
