/*
 * Builds a FeeSession for one command from the program's globals; CurrentProjectSession starts
 * from that one and adds the categories read from the project's records.
 */
#include "app/ProgramSession.h"

#include "app/AppGlobals.h"
#include "import/CProjectDataTool.h"
#include "db/GlobalConnections.h"
#include "db/ProjectCatalogueSql.h"
#include "platform/IMessageService.h"

FeeSession ProgramSession(IMessageService* messages, IProgress* progress)
{
    FeeSession session(g_Databases[2]);
    // The source is null unless slot 0 is flagged open, so an unopened connection is not handed
    // on.
    session.source = g_bDatabaseOpen[0] ? &g_Databases[0] : nullptr;
    session.projectNo = g_nCurProjectNo;
    session.options = CurrentStatOptions();
    session.messages = messages;
    session.progress = progress;
    return session;
}

std::optional<FeeSession> CurrentProjectSession(IMessageService* messages, IProgress* progress)
{
    FeeSession session = ProgramSession(messages, progress);
    // The categories as the project's records hold them, not as a dialog last left them.
    if (Status read = CProjectDataTool(session).ReadProjectStandard(session.projectNo, session.categories); !read) {
        // Without a message service the failure is silent, and the empty result is its only sign.
        if (messages)
            messages->messageBox(read.message(), ProjectCatalogueSql::kAppTitle, IMessageService::Buttons::Ok,
                                 IMessageService::Icon::Warning);
        return std::nullopt;
    }
    return session;
}
