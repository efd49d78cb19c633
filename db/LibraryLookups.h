#pragma once
// LibraryLookups: library items found by their descriptions, and the renumbering of sequence
// columns of the session's project. The look-ups are shared by the statistics engine (OpenItem:
// its item, type and sampler look-ups, which it caches per computation) and the import
// (InvestigationImport, which also renumbers through it); the project data tool forwards its
// look-up methods here. Each caller keeps its way of comparing the descriptions (Matching).

#include "db/FeeSession.h"
#include "platform/Status.h"

#include <cstdint>
#include <string>

class CADORecordset;

class LibraryLookups
{
public:
    // The library tables whose items are found by their descriptions.
    enum class Item
    {
        // u_ShiNeiSYXM: XiangMuMiaoShu1, XiangMuMiaoShu2 -> ShiYanXiangMuXuHao.
        LabTest,
        // u_KanChaLX: LeiXingMiaoShu1, LeiXingMiaoShu2 -> XuHao.
        InvestigationType,
        // u_QuYangQi: XiangMuMingCheng (no second description) -> QuYangQiXuHao.
        Sampler,
    };
    // How a description is compared with the library's.
    enum class Matching
    {
        // Without regard to letter case, whatever the column declares (as Jet compared).
        IgnoreCase,
        // As the column's own collation compares: without regard to case in a fee database built
        // by this program (its description columns are NOCASE), exactly in one whose columns were
        // made without the collation.
        ColumnCollation,
    };

    // session must outlive the part.
    explicit LibraryLookups(FeeSession& session) : m_session(session) {}

    // Opens on recordset (a recordset of the connection to look in) the first row, in the order
    // the rows were added, of item's table for the project and category whose first description
    // equals d1
    // and, only when d2 is not empty, whose second one equals d2 (both trimmed of spaces, tabs, CR
    // and LF, compared by matching); d2 is ignored for an item with one description. Returns the position of the
    // item's number column in the result, the recordset on that row; -1 when no row matches or
    // the query fails (the recordset keeps the reason). For callers that read the number their
    // own way (the statistics check it).
    static int OpenItem(CADORecordset& recordset, Item item, const std::string& d1, const std::string& d2,
                        int32_t project, int category, Matching matching);
    // The name of item's number column (ShiYanXiangMuXuHao, XuHao, QuYangQiXuHao).
    static const char* NumberColumn(Item item);

    // ShiYanXiangMuXuHao of the first u_ShiNeiSYXM row of the project and category whose
    // XiangMuMiaoShu1 equals d1 and, only when d2 is not empty, whose XiangMuMiaoShu2 equals d2
    // (both trimmed, letter case ignored: Matching::IgnoreCase). -1 when none matches, its number
    // is null or unreadable, or the query fails: a look-up answers "not there" and shows nothing.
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
