#include "app/CTQ_MainDoc.h"

#include "app/AppGlobals.h"
#include "import/CProjectDataTool.h"
#include "db/ProjectCatalogueLists.h"
#include "db/TableNameMap.h"
#include "platform/IMessageService.h"
#include "platform/ProgramTitle.h"

bool CTQ_MainDoc::OnNewDocument()
{
    m_strTitle = g_CurrentTableTitle;
    BindTable(m_strTitle);
    return true;
}

void CTQ_MainDoc::BindTable(const std::string& title)
{
    const int id = CProjectDataTool::FindTableCommandId(title);
    m_strTableName = LookupTableName(title);
    g_CurrentTableName = m_strTableName;
    if (int* flag = TableOpenFlag(id)) {
        *flag = 1;
        if (id >= TableCommand::StandardFirst && id < TableCommand::StandardFirst + TableCommand::StandardCount)
            g_bShowTemplateRows = 1;
    }
}

std::string CTQ_MainDoc::LookupTableName(const std::string& title)
{
    std::string table;
    if (!::LookupTableName(title, table)) {
        m_messages.messageBox(title + "打开失败!", kProgramTitle, IMessageService::Buttons::Ok, IMessageService::Icon::Error);
        return {};
    }
    return table;
}
