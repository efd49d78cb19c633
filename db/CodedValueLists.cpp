/*
 * Builds the texts of the selection lists from the classification tables and keeps finished copies
 * of them in g_DuiZhao. The Build methods choose a source and meet in BuildFromSource, which
 * composes entries from the source table when a rebuild is pending or all laboratory items are
 * wanted, and otherwise reads the kept texts back. Freshly composed texts go to
 * RewriteLookupRowsWithTag, which replaces the kept rows in one transaction; the all-items list is
 * not kept. Until a rebuild is pending, a change in a source table does not show in the lists read
 * from g_DuiZhao. The remaining methods read kept rows by name, map table and field names to
 * lists, and take the key back out of an entry.
 */
#include "db/CodedValueLists.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/DbErrorTranslator.h"
#include "db/FeeSession.h"
#include "db/ScopedTransaction.h"
#include "db/TableCatalogue.h"
#include "platform/IMessageService.h"
#include "platform/ListSplitter.h"
#include "platform/NumberFormat.h"
#include "db/DepthBands.h"
#include "platform/ProgramTitle.h"

#include <algorithm>
#include <cmath>

namespace
{
// Caption of the stop messages: the application's title.
const char* const kAppTitle = kProgramTitle;
// Named in the open failure when g_DuiZhao was being read instead of a source table.
const char* const kLookupTitle = "对照表";

// One classification table as a list source.
struct SourceInfo
{
    const char* table;
    // Title named by "%s打开失败!".
    const char* title;
    // YuMing of its g_DuiZhao rows.
    const char* listName;
    // The sequence column the source rows are sorted by (the table's own key column).
    const char* keyColumn;
    // Tag of its g_DuiZhao rows; -1 untagged (LabItems: the kind).
    int tag;
};

// Indexed by the Source value: info() casts the enum to an index and SourceOfTable casts the index
// back, so the rows must stand in the order of the enum. The soil and rock levels share the list
// name JiBieXuHao and are told apart by their tags 1 and 0, so rewriting one leaves the other in
// place.
const SourceInfo kSources[CodedValueLists::kSourceCount] = {
    {"u_ShenDuHF", "深度划分表", "ShenDuXuHao", "ShenDuXuHao", -1},
    {"u_QuYangQi", "取样器表", "QuYangQiXuHao", "QuYangQiXuHao", -1},
    {"u_YaLiHF", "压力划分表", "YaLiXuHao", "YaLiHuaFenXuHao", -1},
    {"u_ShiNeiSYXM", "室内试验项目表", "ShiYanXiangMuXuHao", "ShiYanXiangMuXuHao", -1},
    {"u_TuZhiFZCD", "土质复杂程度表", "JiBieXuHao", "JiBieXuHao", 1},
    {"u_YanShiFZCD", "岩质复杂程度表", "JiBieXuHao", "JiBieXuHao", 0},
    {"g_TuCeng", "土层表", "TuCengLeiXingXuHao", "TuCengLeiXingXuHao", -1},
    {"u_KanChaLX", "勘察类型表", "XuHao", "XuHao", -1},
    {"g_YuanWeiCS", "原位测试表", "YuanWeiXuHao", "YuanWeiXuHao", -1},
};

// Has no range check, so the caller must pass a value below kSourceCount.
const SourceInfo& info(CodedValueLists::Source source)
{
    return kSources[size_t(source)];
}

bool isLabKind(int kind)
{
    return kind >= 1 && kind <= 5;
}

std::string text(CADORecordset& rs, const char* field)
{
    std::string value;
    rs.GetFieldValue(field, value);
    return value;
}

// Starts from 0, so a read that assigns nothing yields 0.
double number(CADORecordset& rs, const char* field)
{
    double value = 0.0;
    rs.GetFieldValue(field, value);
    return value;
}

// Goes through a double and rounds to the nearest whole number, so a key stored as 7.0 appears as
// "7" with no decimals.
std::string whole(CADORecordset& rs, const char* field)
{
    return std::to_string(std::lround(number(rs, field)));
}

// "<number>\tD<sign><start>,D<sign><end>": the pressure bands, and the depth bands whose signs
// have no kind.
std::string signedBoundsText(const std::string& number, const std::string& startSign, double start,
                             const std::string& endSign, double end)
{
    return number + "\tD" + startSign + NumberFormat::Fixed(start, 1) + ",D" + endSign + NumberFormat::Fixed(end, 1);
}

// The entry of one source row, as the list shows it.
std::string entryText(CodedValueLists::Source source, CADORecordset& rs)
{
    using Source = CodedValueLists::Source;
    // The key comes first in the entry because EntryValue later takes the first piece of the text
    // as the coded value. Blanks and a tab end it, so nothing may be put in front of it.
    const std::string key = whole(rs, info(source).keyColumn);
    const std::string lead = key + "  \t";
    switch (source) {
    case Source::DepthBands: {
        const std::string startSign = text(rs, "QiShiFuHao");
        const std::string endSign = text(rs, "ZhongZhiFuHao");
        const double start = number(rs, "ShenDuQiShiZhi");
        const double end = number(rs, "ShenDuZhongZhiZhi");
        // An empty band means the two signs could not be put as a band; the entry then shows the
        // signs as they are stored, with the number ended by a tab alone.
        const std::string band = DepthBands::BandText(start, DepthBands::IsInclusiveSymbol(startSign), end,
                                                      DepthBands::IsInclusiveSymbol(endSign));
        return band.empty() ? signedBoundsText(key, startSign, start, endSign, end) : lead + band;
    }
    case Source::Samplers:
        return lead + whole(rs, "TuShiFenLei") + "—" + text(rs, "XiangMuMingCheng");
    case Source::PressureBands:
        return signedBoundsText(key, text(rs, "QiShiFuHao"), number(rs, "YaLiQiShiZhi"), text(rs, "ZhongZhiFuHao"),
                                number(rs, "YaLiZhongZhiZhi"));
    // The second description is optional, and its dash is added together with it, so an item
    // without one does not end in a loose "-".
    case Source::LabItems: {
        const std::string second = text(rs, "XiangMuMiaoShu2");
        return lead + whole(rs, "ShiYanLeiXing") + "—" + text(rs, "XiangMuMiaoShu1") +
               (second.empty() ? std::string() : "-" + second);
    }
    case Source::SoilComplexity:
    case Source::RockComplexity: {
        const std::string description =
            text(rs, source == Source::SoilComplexity ? "TuZhiMiaoShu" : "YanShiMiaoShu");
        return lead + text(rs, "JiBieFuHao") + (description.empty() ? std::string() : "—" + description);
    }
    // A layer with key 12, TuShiLeiXing 1, TuCengBianHao "3" and JiBieXuHao 2 gives "12", the
    // blanks and tab, then "土-[3]-2"; with TuShiLeiXing 0 the text starts with "石".
    case Source::Layers:
        return lead + (std::lround(number(rs, "TuShiLeiXing")) != 0 ? "土" : "石") + "-[" + text(rs, "TuCengBianHao") +
               "]-" + whole(rs, "JiBieXuHao");
    case Source::SurveyTypes: {
        const std::string second = text(rs, "LeiXingMiaoShu2");
        return lead + text(rs, "LeiXingMiaoShu1") + (second.empty() ? std::string() : "—" + second);
    }
    case Source::InSituTests:
        return lead + text(rs, "YuanWeiBianHao");
    }
    // Reached only by a value that matches no case; the entry is then the bare key.
    return lead;
}

} // namespace

// ListForColumn stores the catalogue's kind in labKind, and Build compares that kind with this
// class's constant. If the two numbers differed, a request for all items would be taken for an
// unknown kind or a wrong one.
static_assert(CodedValueLists::kAllLabItems == TableCatalogue::kAllLabItems, "one number for all laboratory items");

// Keeps a reference, so the session must outlive this object. The project number is read from it
// at each query, which lets a change of project take effect at the next build from a source.
CodedValueLists::CodedValueLists(FeeSession& session) : m_session(session)
{
}

CADODataBase& CodedValueLists::Database() const
{
    return m_session.fee;
}

// Without a message service the failure is passed on by the caller's return value alone.
void CodedValueLists::ShowOpenFailure(const std::string& title) const
{
    if (m_session.messages)
        m_session.messages->messageBox(title + "打开失败!", kAppTitle, IMessageService::Buttons::Ok, IMessageService::Icon::Error);
}

int CodedValueLists::BuildDepthValueList(std::vector<std::string>& list)
{
    return BuildFromSource(Source::DepthBands, 0, list);
}

int CodedValueLists::BuildSamplerValueList(std::vector<std::string>& list)
{
    return BuildFromSource(Source::Samplers, 0, list);
}

int CodedValueLists::BuildPressureValueList(std::vector<std::string>& list)
{
    return BuildFromSource(Source::PressureBands, 0, list);
}

// Clears the list itself because an unknown kind, such as 0 or 6, returns before BuildFromSource
// could do so; the caller must not be left with the entries of an earlier kind.
int CodedValueLists::BuildLabItemValueList(int kind, std::vector<std::string>& list)
{
    list.clear();
    // A kind of no list (not 1..5, not all items) has no query to run.
    if (!isLabKind(kind) && kind != kAllLabItems)
        return 0;
    return BuildFromSource(Source::LabItems, kind, list);
}

// Any value of soil other than 0 selects the soil levels, 0 the rock levels.
int CodedValueLists::BuildComplexityValueList(int soil, std::vector<std::string>& list)
{
    return BuildFromSource(soil ? Source::SoilComplexity : Source::RockComplexity, 0, list);
}

int CodedValueLists::BuildLayerValueList(std::vector<std::string>& list)
{
    return BuildFromSource(Source::Layers, 0, list);
}

int CodedValueLists::BuildSurveyTypeValueList(std::vector<std::string>& list)
{
    return BuildFromSource(Source::SurveyTypes, 0, list);
}

int CodedValueLists::BuildInSituValueList(std::vector<std::string>& list)
{
    return BuildFromSource(Source::InSituTests, 0, list);
}

// labKind counts for the laboratory items alone; for the other sources it is ignored.
int CodedValueLists::Build(Source source, std::vector<std::string>& list, int labKind)
{
    return source == Source::LabItems ? BuildLabItemValueList(labKind, list) : BuildFromSource(source, 0, list);
}

// Returns 1 when the list has entries and 0 when the query failed or found no rows; a failure is
// reported, an empty result is not.
int CodedValueLists::BuildFromSource(Source source, int labKind, std::vector<std::string>& list)
{
    list.clear();
    const SourceInfo& from = info(source);
    // For laboratory items the kind doubles as the tag, so kinds 1 to 5 are kept as separate lists
    // under one name.
    const int tag = source == Source::LabItems ? labKind : from.tag;
    // The all-items list is read from the source even when no rebuild is pending, because
    // g_DuiZhao holds these items by kind.
    const bool fromSource = IsRebuildPending(source) || (source == Source::LabItems && labKind == kAllLabItems);

    CADORecordset rs(&Database());
    bool opened = false;
    if (fromSource) {
        // The source is filtered by project, whereas the g_DuiZhao queries below are not: the kept
        // rows are found by name and tag only.
        std::string sql = std::string("SELECT * FROM ") + from.table + " WHERE GongChengXuHao = ?";
        std::vector<DbValue> params = {DbValue(m_session.projectNo)};
        if (source == Source::LabItems && labKind != kAllLabItems) {
            // The placeholders are bound by position, so the condition and its parameter must be
            // added together and in the same order.
            sql += " AND ShiYanLeiXing = ?";
            params.emplace_back(labKind);
        }
        sql += std::string(" ORDER BY ") + from.keyColumn;
        opened = rs.Open(sql, CADORecordset::openQuery, params);
    } else {
        // Mend: the list is read in the order it was written; without an order the entries came
        // in whatever order the table returned them.
        if (tag >= 0)
            opened = rs.Open("SELECT * FROM g_DuiZhao WHERE YuMing = ? AND FuJiaXinXi1 = ? ORDER BY BianHao",
                             CADORecordset::openQuery, {DbValue(from.listName), DbValue(std::to_string(tag))});
        else
            opened = rs.Open("SELECT * FROM g_DuiZhao WHERE YuMing = ? ORDER BY FuJiaXinXi1, BianHao",
                             CADORecordset::openQuery, {DbValue(from.listName)});
    }
    if (!opened) {
        ShowOpenFailure(fromSource ? from.title : kLookupTitle);
        return 0;
    }
    // Leaves before the pending flag is cleared and before anything is rewritten, so a pending
    // rebuild of a table without rows is tried again at the next call.
    if (rs.IsEof())
        return 0;
    SetRebuildPending(source, false);

    std::vector<int> standardNumbers;
    for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
        // Both paths yield the same kind of text: MingCheng holds an entry that entryText composed
        // at an earlier rebuild. The standard numbers are collected in step with the entries, so
        // that index i means the same row in both vectors.
        if (fromSource) {
            list.push_back(entryText(source, rs));
            standardNumbers.push_back(int(std::lround(number(rs, "BiaoZhunXuHao"))));
        } else {
            list.push_back(text(rs, "MingCheng"));
        }
    }
    // The source rows are fully read and released before the rewrite starts its own transaction on
    // the same connection.
    rs.Close();
    if (fromSource && !(source == Source::LabItems && labKind == kAllLabItems)) {
        // The list is shown even when it could not be kept (the failure was shown).
        if (tag >= 0)
            RewriteLookupRowsWithTag(from.listName, tag, list, standardNumbers);
        else
            RewriteLookupRows(from.listName, list, standardNumbers);
    }
    return 1;
}

// Tag -1 makes the delete cover all rows of the name, whatever their tag, and leaves the new rows
// untagged.
int CodedValueLists::RewriteLookupRows(const std::string& name, const std::vector<std::string>& texts,
                                       const std::vector<int>& standardNumbers)
{
    return RewriteLookupRowsWithTag(name, -1, texts, standardNumbers);
}

// Replaces the kept rows of a name, or of a name and tag when tag is 0 or more. Returns 1 after
// the commit and 0 after a reported failure. Empty texts are allowed and just remove the old rows.
int CodedValueLists::RewriteLookupRowsWithTag(const std::string& name, int tag, const std::vector<std::string>& texts,
                                              const std::vector<int>& standardNumbers)
{
    // Gives the failure branches one way out: tell the database's reason, then return 0 with the
    // transaction uncommitted.
    auto fail = [&](const std::string& error) {
        if (m_session.messages)
            m_session.messages->messageBox(DbErrorTranslator::Description(error), "提示", IMessageService::Buttons::Ok,
                                   IMessageService::Icon::Warning);
        return 0;
    };
    // Mend: the old rows go and the new ones come in one transaction; a write that failed midway
    // left a shortened list that every window then read. A failed delete is told, not passed over.
    ScopedTransaction tx(Database());
    if (!tx.isActive())
        return fail(Database().GetLastErrorString());
    const bool deleted = tag >= 0 ? Database().Execute("DELETE FROM g_DuiZhao WHERE YuMing = ? AND FuJiaXinXi1 = ?",
                                                       {DbValue(name), DbValue(std::to_string(tag))})
                                  : Database().Execute("DELETE FROM g_DuiZhao WHERE YuMing = ?", {DbValue(name)});
    if (!deleted)
        return fail(Database().GetLastErrorString());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A text without a matching standard number gets a null one, so standardNumbers may be
        // shorter than texts.
        const DbValue standard = i < standardNumbers.size() ? DbValue(standardNumbers[i]) : DbValue();
        const DbValue tagText = tag >= 0 ? DbValue(std::to_string(tag)) : DbValue();
        // BianHao is the position counted from 1, so the first text gets 1 and the third 3. The
        // reading queries sort by it, which is what brings the entries back in the order written.
        if (!Database().Execute("INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) "
                                "VALUES (?, ?, ?, ?, ?)",
                                {standard, DbValue(name), DbValue(int(i) + 1), DbValue(texts[i]), tagText}))
            return fail(Database().GetLastErrorString());
    }
    if (!tx.commit())
        return fail(Database().GetLastErrorString());
    return 1;
}

// Fills two parallel vectors and returns true even when the name has no rows, so callers must tell
// an empty list from a failure by the result. Rows are ordered by tag first and BianHao restarts
// at 1 for each tagged rewrite, so numbers can repeat: for JiBieXuHao the rock levels (tag 0) come
// first, then the soil levels (tag 1) with numbers from 1 again.
bool CodedValueLists::ReadLookupValues(const std::string& name, std::vector<int>& numbers,
                                       std::vector<std::string>& texts, const std::string& title)
{
    numbers.clear();
    texts.clear();
    CADORecordset rs(&Database());
    if (!rs.Open("SELECT * FROM g_DuiZhao WHERE YuMing = ? ORDER BY FuJiaXinXi1, BianHao", CADORecordset::openQuery,
                 {DbValue(name)})) {
        ShowOpenFailure(title);
        return false;
    }
    for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
        numbers.push_back(int(std::lround(number(rs, "BianHao"))));
        texts.push_back(text(rs, "MingCheng"));
    }
    return true;
}

// The tag is compared as text, the form in which the rewrite stores it, so kind 2 must be passed
// as "2". The texts stay empty on failure.
bool CodedValueLists::ReadTaggedLookupTexts(const std::string& name, const std::string& tag,
                                            std::vector<std::string>& texts)
{
    texts.clear();
    CADORecordset rs(&Database());
    if (!rs.Open("SELECT * FROM g_DuiZhao WHERE YuMing = ? AND FuJiaXinXi1 = ? ORDER BY BianHao",
                 CADORecordset::openQuery, {DbValue(name), DbValue(tag)})) {
        ShowOpenFailure(kLookupTitle);
        return false;
    }
    for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext())
        texts.push_back(text(rs, "MingCheng"));
    return true;
}

// Decides from the column name which list a grid column offers, with the table name settling the
// exceptions. A field matched by no branch returns the default ColumnList.
CodedValueLists::ColumnList CodedValueLists::ListForColumn(const std::string& table, const std::string& field)
{
    ColumnList result;
    // In the table that defines the key the column gets no list, since its numbers are entered
    // there and not chosen; elsewhere the same column refers to that table and offers its entries.
    auto list = [&](Source source, const char* ownTable) {
        if (table == ownTable) {
            result.kind = ColumnList::Kind::NoList;
        } else {
            result.kind = ColumnList::Kind::List;
            result.source = source;
        }
        return result;
    };
    if (field == "ShenDuXuHao" || field == "ShenDuHuaFenXuHao")
        return list(Source::DepthBands, "u_ShenDuHF");
    if (field == "QuYangQiXuHao")
        return list(Source::Samplers, "u_QuYangQi");
    if (field == "YaLiHuaFenXuHao")
        return list(Source::PressureBands, "u_YaLiHF");
    if (field == "TuCengLeiXingXuHao")
        return list(Source::Layers, "g_TuCeng");
    if (field == "XuHao" || field == "LeiXingXuHao")
        return list(Source::SurveyTypes, "u_KanChaLX");
    if (field == "YuanWeiXuHao")
        return list(Source::InSituTests, "g_YuanWeiCS");
    if (field == "ShiYanXiangMuXuHao" || field == "ShiNeiXiangMuXuHao") {
        // The item table itself keeps the items its column was loaded with.
        const int kind = TableCatalogue::LabItemsOffered(table);
        if (kind != TableCatalogue::kNoLabItems && kind != TableCatalogue::kOwnLabItems) {
            result.kind = ColumnList::Kind::List;
            result.source = Source::LabItems;
            result.labKind = kind;
            result.duringNewRow = true;
        }
        return result;
    }
    // The complexity columns offer their list only in the tables that have one.
    if (field == "JiBieXuHao" || field == "TuShiLeiBie" || field == "TuShiLeiXingXuHao") {
        // complexityField may be null for a table without such a list, so it is tested before the
        // comparison. Of the three field names, just the one given there gets the list.
        const char* listed = TableCatalogue::ListRules(table).complexityField;
        result.kind = listed && field == listed ? ColumnList::Kind::List : ColumnList::Kind::NoList;
        result.source = Source::SoilComplexity;
        return result;
    }
    return result;
}

// Gives the YuMing under which a field's list is kept in g_DuiZhao when the column goes by another
// name; other fields come back unchanged.
std::string CodedValueLists::LookupNameForField(const std::string& field)
{
    // Mend: the names are mapped whether or not the grid has a current row; the old code mapped
    // them only for an empty grid, so a table with rows showed these columns without their list.
    if (field == "ShenDuHuaFenXuHao")
        return "ShenDuXuHao";
    if (field == "ShiNeiXiangMuXuHao")
        return "ShiYanXiangMuXuHao";
    // The complexity levels are the list kept for these numbers (soil and rock levels together).
    if (field == "TuShiLeiXingXuHao")
        return "JiBieXuHao";
    return field;
}

// Table and field must match as a pair: XuHao is a key in u_KanChaLX but not in another table. The
// two complexity tables are not listed, so their JiBieXuHao gives false.
bool CodedValueLists::IsClassificationKey(const std::string& table, const std::string& field)
{
    static const std::pair<const char*, const char*> kKeys[] = {
        {"g_TuCeng", "TuCengLeiXingXuHao"}, {"u_ShenDuHF", "ShenDuXuHao"},
        {"u_QuYangQi", "QuYangQiXuHao"},    {"u_YaLiHF", "YaLiHuaFenXuHao"},
        {"u_ShiNeiSYXM", "ShiYanXiangMuXuHao"}, {"u_KanChaLX", "XuHao"},
        {"g_YuanWeiCS", "YuanWeiXuHao"},
    };
    return std::any_of(std::begin(kKeys), std::end(kKeys),
                       [&](const auto& key) { return table == key.first && field == key.second; });
}

// On false, source keeps the value it had, so the caller must test the result before using it.
bool CodedValueLists::SourceOfTable(const std::string& table, Source& source)
{
    for (int i = 0; i < kSourceCount; ++i) {
        if (table == kSources[i].table) {
            source = Source(i);
            return true;
        }
    }
    return false;
}

// Returns false with no pieces when the value is empty or blank.
bool CodedValueLists::SplitAtBlank(const std::string& value, std::vector<std::string>& pieces)
{
    std::string text = ListSplitter::Trim(value);
    pieces.clear();
    if (text.empty())
        return false;
    // Some entries end their number with a tab alone, as "3\tD..." does. Without this step the
    // split at blanks would leave number and text in one piece, and EntryValue would return both.
    std::replace(text.begin(), text.end(), '\t', ' ');
    pieces = ListSplitter::Split(text, ' ');
    pieces.back() = ListSplitter::Trim(pieces.back());
    return true;
}

// Reverses the lead of entryText: an entry with key 12 gives "12", a plain "12" gives itself, and
// a blank value gives an empty string.
std::string CodedValueLists::EntryValue(const std::string& value)
{
    std::vector<std::string> pieces;
    return SplitAtBlank(value, pieces) ? pieces.front() : std::string();
}
