#pragma once
// The program's session for one command: the program's own fee connection and investigation
// source (the one instance of each, kept for the whole run) and the current project as the shell
// holds it. Every command that hands work to the core builds one and passes it on.

#include "db/FeeSession.h"

#include <optional>

class IMessageService;
class IProgress;

// The fee database, the investigation source while it is open, the current project's number,
// the options in force, messages and progress (either may be null); no work category chosen.
FeeSession ProgramSession(IMessageService* messages, IProgress* progress);

// The same with the work categories of the current project as its records hold them. None when
// the project table cannot be read: that is shown through messages, and the command stops there
// rather than go on without categories and be refused a second time.
std::optional<FeeSession> CurrentProjectSession(IMessageService* messages, IProgress* progress);
