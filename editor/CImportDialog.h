#pragma once
// CImportDialog ("导入外部数据"): the open dialog of a table window's import, with the choice
// that the file's first line holds captions ("第一行包含字段信息"), remembered in the profile
// section "Grid\Import Options" entry "ColumnNames" (checked when none).
//
// The dialog chooses only; the window reads the file.

#include <QFileDialog>

#include <string>

class QCheckBox;

class CImportDialog : public QFileDialog
{
    Q_OBJECT

public:
    explicit CImportDialog(QWidget* parent = nullptr);

    // Sets the check box from the profile and opens in the folder of the last import (the
    // process's current folder before the first). Run by the constructor.
    void OnInitDialog();
    // The user confirmed a file (the window calls it once the dialog closed with OK): the check box's state and the file's folder are stored in the profile. A
    // failed write of the profile is kept in GetProfileError (the choice still holds).
    void OnFileNameOK();

    bool GetColumnNames() const { return m_bColumnNames; }
    QString GetPath() const;
    const std::string& GetProfileError() const { return m_strProfileError; }
    QCheckBox* ColumnNamesCheck() const { return m_columnNames; }

private:
    QCheckBox* m_columnNames = nullptr;
    bool m_bColumnNames = true;
    std::string m_strProfileError;
};
