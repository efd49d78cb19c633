#pragma once
// CAboutDialog ("关于"): the program icon, the product line, "版本: 2.0", the maker line and a
// legal notice, with an OK button.

#include <QDialog>

class CAboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDialog(QWidget* parent = nullptr);
};
