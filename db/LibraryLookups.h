#pragma once
// LibraryLookups: library items found by their descriptions, and the renumbering of sequence
// columns of the session's project; used by the import (InvestigationImport) and, through the
// project data tool, by its callers. The statistics engine keeps look-ups of its own (cached per
// computation).

#include "db/FeeSession.h"
#include "platform/Status.h"

#include <cstdint>
#include <string>

class LibraryLookups
{
public:
    // session must outlive the part.
    explicit LibraryLookups(FeeSession& session) : m_session(session) {}

    // ShiYanXiangMuXuHao of the first u_ShiNeiSYXM row of the project and category whose
    // XiangMuMiaoShu1 equals d1 and, only when d2 is not empty, whose XiangMuMiaoShu2 equals d2
    // (both trimmed, letter case ignored). -1 when none matches, its number is null, or the query
    // fails: a look-up answers "not there" and shows nothing.
    int FindLabTestItem(const std::string& d1, const std::string& d2, int32_t project, int category);
    // The same on u_KanChaLX (LeiXingMiaoShu1, LeiXingMiaoShu2), returning XuHao.
    int FindInvestigationType(const std::string& d1, const std::string& d2, int32_t project, int category);

    // Gives column of the session project's rows (all categories) the values 1, 2, 3 ... in the
    // order of orderBy (one or more column names; ties keep the order of insertion). Two passes:
    // first every row goes above the old maximum, then to 1..n, so no two rows share a number at
    // any moment (a unique index stays satisfied). One transaction: an error with the old numbers
    // kept when a write fails or the session has no project; the database's reason also stays on
    // the connection.
    Status RenumberColumn(const std::string& table, const std::string& column, const std::string& orderBy);
    // The same per group: with a group column, every distinct group value other than null and -1
    // is numbered from 1 apart (rows whose group is null or -1 keep their numbers); with an empty
    // group column the whole project is one group. Rows are taken in the order of orderColumn.
    Status RenumberColumnByGroup(const std::string& table, const std::string& groupColumn,
                                 const std::string& orderColumn, const std::string& numberColumn);

private:
    FeeSession& m_session;
};
