#include "app/CMoneyView.h"

#include "app/CTQ_MainApp.h"
#include "db/ProjectCatalogueLists.h"
#include "platform/AsciiText.h"
#include "res/AppIcons.h"

#include <QHeaderView>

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

const Group kGroupTables[4] = {
    {0, 7, "price-group", "price-coefficient"},
    {8, 16, "price-group", "price-division"},
    {17, 20, "price-group", "price-field"},
    {21, 26, "price-group", "price-lab"},
};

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
    OpenTableItem(std::string(AsciiText::trim(item->text(0).toStdString())));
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
