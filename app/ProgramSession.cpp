#include "app/ProgramSession.h"

#include "app/AppGlobals.h"
#include "db/CProjectDataTool.h"
#include "db/GlobalConnections.h"

FeeSession ProgramSession(IMessageService* messages, IProgress* progress)
{
    FeeSession session(g_Databases[2]);
    session.source = g_bDatabaseOpen[0] ? &g_Databases[0] : nullptr;
    session.projectNo = g_nCurProjectNo;
    session.options = CurrentStatOptions();
    session.messages = messages;
    session.progress = progress;
    return session;
}

FeeSession CurrentProjectSession(IMessageService* messages, IProgress* progress)
{
    FeeSession session = ProgramSession(messages, progress);
    // The categories as the project's records hold them, not as a dialog last left them.
    CProjectDataTool(session).GetProjectStandard(session.projectNo, session.categories);
    return session;
}
