/*
 * Fills a two-level tree from g_UserTableItems and turns a double click or Enter on a node into a
 * request to the application to open a table. The caption is the only link between node and table:
 * it is trimmed, checked against g_UserTableItems and handed on as the title, so group nodes fall
 * through without effect. Until SetApplication has supplied the application, opening and name
 * lookup do nothing. The search is separate from this: it walks the nodes with the next, previous
 * and last steps, which need no expanded nodes and leave the selection alone.
 */
#include "app/CMoneyView.h"

#include "app/CTQ_MainApp.h"
#include "db/ProjectCatalogueLists.h"
#include "platform/AsciiText.h"
#include "res/AppIcons.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace
{
struct Group
{
    // Ids of the first and last table of the group in g_UserTableItems.
    int first;
    int last;
    // Images of the group node and of its tables.
    const char* groupImage;
    const char* tableImage;
};

// Same order as kGroups, since the constructor uses one index for both. The ranges are inclusive
// and follow on from each other (0-7, 8-16, 17-20, 21-26), so inserting or moving an entry of
// g_UserTableItems means adjusting them too.
const Group kGroupTables[4] = {
    {0, 7, "price-group", "price-coefficient"},
    {8, 16, "price-group", "price-division"},
    {17, 20, "price-group", "price-field"},
    {21, 26, "price-group", "price-lab"},
};

// Digits and Chinese characters count as boundaries, so "ab" is a whole word in "ab1" but not in
// "ab_".
bool isWordCharacter(QChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Whether wanted occurs in text, as a whole word when asked.
bool containsText(const QString& text, const QString& wanted, bool wholeWord)
{
    // Goes on one character after a rejected hit, so a later one still counts: for "ab" in "xab
    // ab" the hit at 1 fails because of the "x", and the one at 4 succeeds.
    for (qsizetype at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + 1)) {
        if (!wholeWord)
            return true;
        const qsizetype end = at + wanted.size();
        // The position tests come first, which keeps both index accesses inside the text.
        if ((at == 0 || !isWordCharacter(text[at - 1])) && (end >= text.size() || !isWordCharacter(text[end])))
            return true;
    }
    return false;
}

// Counts the item itself and all its descendants; item must not be null.
int nodeCount(const QTreeWidgetItem* item)
{
    int count = 1;
    for (int i = 0; i < item->childCount(); ++i)
        count += nodeCount(item->child(i));
    return count;
}

bool IsUserTableTitle(const std::string& title)
{
    for (const CContentItems& item : g_UserTableItems)
        if (item.text == title)
            return true;
    return false;
}
} // namespace

const char* const CMoneyView::kGroups[4] = {"系数表", "划分表", "岩土工程基价表", "室内试验基价表"};

CMoneyView::CMoneyView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName("CMoneyView");
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(true);
    setIconSize(QSize(18, 18));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int g = 0; g < 4; ++g) {
        auto* group = new QTreeWidgetItem(this, {QString::fromUtf8(kGroups[g])});
        group->setIcon(0, AppIcons::Get(kGroupTables[g].groupImage));
        for (int id = kGroupTables[g].first; id <= kGroupTables[g].last; ++id) {
            const auto& item = g_UserTableItems[static_cast<std::size_t>(id)];
            // Constructing the node with its group as parent appends it and gives the group
            // ownership.
            auto* table = new QTreeWidgetItem(group, {QString::fromStdString(item.text)});
            table->setIcon(0, AppIcons::Get(kGroupTables[g].tableImage));
        }
        group->setExpanded(true);
    }
    // Qt's own double click expands or collapses a group node.
    connect(this, &QTreeWidget::itemDoubleClicked, this, &CMoneyView::OnItemDoubleClicked);
}

void CMoneyView::OnItemDoubleClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // IsUserTableTitle compares exactly, so the titles in g_UserTableItems must have no blanks
    // around them.
    OpenTableItem(std::string(AsciiText::trim(item->text(0).toStdString())));
}

void CMoneyView::keyPressEvent(QKeyEvent* event)
{
    // Enter on a table opens it as a double click does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        OnItemDoubleClicked(currentItem());
        // Enter on a group ends here as well, without expanding or collapsing it.
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

std::string CMoneyView::LookupTableName(const std::string& title) const
{
    return m_pApp && IsUserTableTitle(title) ? m_pApp->LookupWorkspaceTable(title) : std::string();
}

void CMoneyView::OpenTableItem(const std::string& title)
{
    // Group names and other captions name no table. A table caption is always the user table:
    // the standard copy of the same title is a command of the main menu only.
    if (m_pApp && IsUserTableTitle(title))
        m_pApp->OpenWorkspaceTable(title);
}

QTreeWidgetItem* CMoneyView::GetLastItem(QTreeWidgetItem* item) const
{
    if (!item)
        item = topLevelItemCount() > 0 ? topLevelItem(topLevelItemCount() - 1) : nullptr;
    while (item && item->childCount() > 0)
        item = item->child(item->childCount() - 1);
    return item;
}

QTreeWidgetItem* CMoneyView::GetNextItem(QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    if (item->childCount() > 0)
        return item->child(0);
    // Climbs until a level has a following sibling. From table 7, the last of group 0, it moves up
    // to that group and returns group 1.
    for (QTreeWidgetItem* node = item; node; node = node->parent()) {
        // Root nodes have no parent item, so their index and siblings come from the tree itself.
        QTreeWidgetItem* parent = node->parent();
        const int index = parent ? parent->indexOfChild(node) : indexOfTopLevelItem(node);
        const int siblings = parent ? parent->childCount() : topLevelItemCount();
        if (index + 1 < siblings)
            return parent ? parent->child(index + 1) : topLevelItem(index + 1);
    }
    return nullptr;
}

QTreeWidgetItem* CMoneyView::GetPrevItem(QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    QTreeWidgetItem* parent = item->parent();
    const int index = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
    // From group 1 this gives table 7, the deepest last node of group 0, which makes it the
    // reverse of GetNextItem.
    if (index > 0)
        return GetLastItem(parent ? parent->child(index - 1) : topLevelItem(index - 1));
    return parent;
}

QTreeWidgetItem* CMoneyView::FindItem(const QString& text, bool caseSensitive, bool downward, bool wholeWord,
                                      QTreeWidgetItem* start) const
{
    if (text.isEmpty())
        return nullptr;
    if (!start)
        start = currentItem();
    const QString wanted = caseSensitive ? text : text.toLower();
    int nodes = 0;
    for (int i = 0; i < topLevelItemCount(); ++i)
        nodes += nodeCount(topLevelItem(i));
    // Each node once at most: the walk ends where it began, or after all nodes without a start.
    QTreeWidgetItem* item = start;
    // The tree as built has 4 + 27 = 31 nodes, so the 31st step from a start node arrives back at
    // it and ends the search.
    for (int step = 0; step < nodes; ++step) {
        // Without a start, item is null on the first step, and the wrap below supplies the first
        // or last node.
        item = item ? (downward ? GetNextItem(item) : GetPrevItem(item)) : nullptr;
        if (!item)
            item = downward ? topLevelItem(0) : GetLastItem();
        if (!item || item == start)
            return nullptr;
        const QString label = caseSensitive ? item->text(0) : item->text(0).toLower();
        // A hit that an override of IsFindValid turns down does not end the walk.
        if (containsText(label, wanted, wholeWord) && IsFindValid(item))
            return item;
    }
    return nullptr;
}

bool CMoneyView::IsFindValid(QTreeWidgetItem*) const
{
    return true;
}
