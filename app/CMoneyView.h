#pragma once
// CMoneyView: the second tab of the workspace bar, "基价表": a tree of the 27 base-price,
// coefficient and classification tables of the library under four group nodes (系数表, 划分表,
// 岩土工程基价表, 室内试验基价表). A double click on a table, or Enter on it, opens the project's
// own (user) copy of that table; the standard copies are opened only from the main menu. A
// double click on a group only expands or collapses it.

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

    // Tree navigation in the order the tree shows its nodes (depth first, children after their
    // parent), whether or not a node is expanded.
    // The last descendant of item, following the last child at each level; with no item, that of
    // the last root node. Null for an empty tree.
    virtual QTreeWidgetItem* GetLastItem(QTreeWidgetItem* item = nullptr) const;
    // The node after item: its first child, else the next sibling of item or of its nearest
    // ancestor that has one; null after the last node.
    virtual QTreeWidgetItem* GetNextItem(QTreeWidgetItem* item) const;
    // The node before item: the last descendant of its previous sibling, else its parent; null
    // before the first node.
    virtual QTreeWidgetItem* GetPrevItem(QTreeWidgetItem* item) const;
    // The first node after start (the selected node when start is null) whose text contains text,
    // walking down (GetNextItem) or up (GetPrevItem) and wrapping from the end to the first root
    // node, or from the beginning to the last node, until start comes round again (start itself
    // is never the answer). Without case sensitivity both texts are compared in lower case; with
    // whole word a hit counts only when the characters beside it are neither ASCII letters nor
    // "_". Null when nothing matches or text is empty. With neither start nor a selection every
    // node is looked at once, from the first (down) or the last (up).
    virtual QTreeWidgetItem* FindItem(const QString& text, bool caseSensitive, bool downward, bool wholeWord,
                                      QTreeWidgetItem* start = nullptr) const;

    // The four group names, in tree order.
    static const char* const kGroups[4];

protected:
    // Whether a node that FindItem found may be the answer: always.
    virtual bool IsFindValid(QTreeWidgetItem* item) const;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnItemDoubleClicked(QTreeWidgetItem* item);

    CTQ_MainApp* m_pApp = nullptr;
};
