#pragma once
// CMoneyView: the second tab of the workspace bar, "基价表": a tree of the 27 base-price,
// coefficient and classification tables of the library under four group nodes (系数表, 划分表,
// 岩土工程基价表, 室内试验基价表). A double click on a table opens the project's own (user) copy
// of that table; the standard copies are opened only from the main menu. A double click on a
// group only expands or collapses it.

#include <QTreeWidget>

#include <string>

class CTQ_MainApp;

class CMoneyView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CMoneyView(QWidget* parent = nullptr);

    // The application whose user-table command opens the windows; null leaves the tree without effect.
    void SetApplication(CTQ_MainApp* app) { m_pApp = app; }

    // Opens, or brings to the front and re-queries, the user table of a tree caption; group names
    // and other captions do nothing.
    void OpenTableItem(const std::string& title);
    // The database name of a table caption; "%s打开失败!" when the title map lacks it. Empty for
    // group names and other captions.
    std::string LookupTableName(const std::string& title) const;

    // The four group names, in tree order.
    static const char* const kGroups[4];

private:
    void OnItemDoubleClicked(QTreeWidgetItem* item);

    CTQ_MainApp* m_pApp = nullptr;
};
