/*
 * Binds a table window to its database table: the command's title is looked up as a table name,
 * mirrored globally, and the command's open flag raised.
 */
#include "app/CTQ_MainDoc.h"

#include "app/AppGlobals.h"
#include "db/TableNameMap.h"
#include "platform/IMessageService.h"
#include "platform/ProgramTitle.h"

bool CTQ_MainDoc::OnNewDocument()
{
    m_strTitle = m_table.title;
    BindTable();
    return true;
}

void CTQ_MainDoc::BindTable()
{
    m_strTableName = LookupTableName(m_strTitle);
    g_CurrentTableName = m_strTableName;
    if (int* flag = TableOpenFlag(m_table.commandId)) {
        *flag = 1;
        if (m_table.IsStandard())
            g_bShowTemplateRows = 1;
    }
}

std::string CTQ_MainDoc::LookupTableName(const std::string& title)
{
    std::string table;
    // The leading :: is needed because this member hides the global function of the same name.
    if (!::LookupTableName(title, table)) {
        m_messages.messageBox(title + "打开失败!", kProgramTitle, IMessageService::Buttons::Ok, IMessageService::Icon::Error);
        return {};
    }
    return table;
}
