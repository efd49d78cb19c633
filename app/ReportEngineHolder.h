#pragma once
// A report engine that its holder keeps after the command that used it (the application's for the
// fee report, the statistics tab's for its workbooks), together with the session it works on.
// Every report command builds both anew, so an engine never works on an earlier command's
// project; the report component they all share stays created between reports.

#include "db/FeeSession.h"
#include "export/CStatReportEngine.h"

#include <memory>

class IDesktopOpener;

class ReportEngineHolder
{
public:
    // Replaces the engine by one that works on (a copy of) session, kept as long as the engine.
    CStatReportEngine& Renew(const FeeSession& session, IDesktopOpener& opener)
    {
        m_engine.reset();
        m_session = std::make_unique<FeeSession>(session);
        m_engine = std::make_unique<CStatReportEngine>(*m_session, opener);
        return *m_engine;
    }

    // The engine of the last report command; null before the first.
    CStatReportEngine* Engine() const { return m_engine.get(); }

private:
    std::unique_ptr<FeeSession> m_session; // outlives m_engine
    std::unique_ptr<CStatReportEngine> m_engine;
};
