#pragma once
// CExportDialog: the save dialog of a table window's export, with a panel for the separator
// ("逗号分隔符", "TAB分割符", "管道分隔符", "分号分隔符", "<无>") and the choice to write a first
// line of captions ("第一行包含字段信息"). Both choices are remembered in the profile section
// "Grid\Export Options" ("Format": the separator's text, "ColumnNames": 1 or 0).
//
// The dialog chooses only; the window writes the file.

#include <QFileDialog>

#include <string>

class QCheckBox;
class QComboBox;

class CExportDialog : public QFileDialog
{
    Q_OBJECT

public:
    // title: "导出所选数据" or "导出表中所有数据".
    explicit CExportDialog(const QString& title, QWidget* parent = nullptr);

    // Fills the separator list and selects the remembered choice ("逗号分隔符" when none), and the
    // caption check box from the profile (checked when none). Run by the constructor.
    void OnInitDialog();
    // The user confirmed a name (the window calls it once the dialog closed with OK): the
    // separator follows the chosen text, and both choices and the file's folder (where the next
    // export opens) are stored in the profile. A failed write of the profile is kept in GetProfileError (the
    // choice still holds).
    void OnFileNameOK();

    // The separator text chosen ("," TAB "|" ";" or "" for none), after OnFileNameOK.
    const std::string& GetSeparator() const { return m_strSeparator; }
    bool GetColumnNames() const { return m_bColumnNames; }
    QString GetFormat() const { return m_strFormat; }
    // The path chosen.
    QString GetPath() const;
    // A failed write of the profile at the last OnFileNameOK (empty when none).
    const std::string& GetProfileError() const { return m_strProfileError; }

    // The separator of a format text, by the first word found in it in the order 逗号, TAB,
    // 管道, <无>, 分号; "," when it holds none of them.
    static std::string SeparatorOfFormat(const QString& format);

    QComboBox* FormatCombo() const { return m_format; }
    QCheckBox* ColumnNamesCheck() const { return m_columnNames; }

private:
    QComboBox* m_format = nullptr;
    QCheckBox* m_columnNames = nullptr;
    QString m_strFormat;
    std::string m_strSeparator = ",";
    bool m_bColumnNames = true;
    std::string m_strProfileError;
};
