#pragma once
// The coded-value lists of the table windows. Many columns hold the sequence number of a row of a
// classification table (a depth band, a sampler, a pressure band, a laboratory item, a soil or
// rock complexity level, a soil layer, an investigation type, an in-situ test); such a column
// offers a list whose entries show the number and a description: "3  <TAB>0.0≤D＜10.0". The text
// before the first blank (a TAB counts as one) is what the cell stores.
//
// A builder reads its classification table's rows of one project and formats the entries; the
// list is kept in g_DuiZhao (one row per entry: YuMing the list's name, BianHao its position from
// 1, MingCheng the text, FuJiaXinXi1 a tag splitting a list into sub-lists), so that every window
// shows the same list. Each table window owns one CodedValueLists with its nine rebuild-pending
// flags, all set at first: a builder whose flag is set rebuilds from the classification table and
// rewrites g_DuiZhao; with the flag clear it reads the list back from g_DuiZhao.
//
// The lists work on a FeeSession: its fee connection (a table window passes its own connection to
// the fee database), its project (whose classification rows the builders read) and its message
// service. The object keeps the session by reference (it must outlive the object) and reads it at
// every call. Failures are shown through the session's message service (none when it is null),
// as "<title>打开失败!" for a table that cannot be read, and with the database's description under
// "提示" for a rewrite that fails; a failed rewrite leaves the old rows of the list.

#include <array>
#include <string>
#include <vector>

class CADODataBase;
struct FeeSession;

class CodedValueLists
{
public:
    // The classification tables, one rebuild-pending flag each.
    enum class Source {
        DepthBands,     // u_ShenDuHF, list ShenDuXuHao
        Samplers,       // u_QuYangQi, list QuYangQiXuHao
        PressureBands,  // u_YaLiHF, list YaLiXuHao
        LabItems,       // u_ShiNeiSYXM, list ShiYanXiangMuXuHao (tag: the kind)
        SoilComplexity, // u_TuZhiFZCD, list JiBieXuHao tag "1"
        RockComplexity, // u_YanShiFZCD, list JiBieXuHao tag "0"
        Layers,         // g_TuCeng, list TuCengLeiXingXuHao
        SurveyTypes,    // u_KanChaLX, list XuHao
        InSituTests,    // g_YuanWeiCS, list YuanWeiXuHao
    };
    static constexpr int kSourceCount = 9;
    // Laboratory-item kind meaning every item of the project (nothing is written to g_DuiZhao).
    static constexpr int kAllLabItems = 1001;

    // What a coded column offers when the current cell moves into it (see ListForColumn).
    struct ColumnList
    {
        enum class Kind {
            // The column is no coded column: its items stay as loaded.
            None,
            // The column offers no list at all (a classification table's own key column, a
            // complexity column outside the tables that have one).
            NoList,
            // The list of source (LabItems: of labKind; the complexities: by the row's soil/rock cell).
            List,
        };
        Kind kind = Kind::None;
        Source source = Source::DepthBands;
        // LabItems: 1..5 by the price table, kAllLabItems for the tables of all items; 0 none.
        int labKind = 0;
        // The list is applied while a new row is being entered too.
        bool duringNewRow = false;
    };

    explicit CodedValueLists(FeeSession& session);

    bool IsRebuildPending(Source source) const { return m_rebuild[size_t(source)] != 0; }
    void SetRebuildPending(Source source, bool pending) { m_rebuild[size_t(source)] = pending ? 1 : 0; }

    // The builders. Each fills list (emptied first) and returns 1 when a list was produced, 0 when
    // its table cannot be read (the failure is shown) or has no rows (nothing shown, the flag
    // stays as it was). The flag is cleared once the table was read with at least one row.
    int BuildDepthValueList(std::vector<std::string>& list);
    int BuildSamplerValueList(std::vector<std::string>& list);
    int BuildPressureValueList(std::vector<std::string>& list);
    // kind 1..5 builds and keeps the items of that laboratory kind (tag = kind); kAllLabItems
    // always reads every item of the project and writes nothing.
    int BuildLabItemValueList(int kind, std::vector<std::string>& list);
    // soil 1 the soil levels (u_TuZhiFZCD, tag "1"), 0 the rock levels (u_YanShiFZCD, tag "0").
    int BuildComplexityValueList(int soil, std::vector<std::string>& list);
    int BuildLayerValueList(std::vector<std::string>& list);
    int BuildSurveyTypeValueList(std::vector<std::string>& list);
    int BuildInSituValueList(std::vector<std::string>& list);
    // The builder of source (LabItems with kind labKind, the complexities by their source).
    int Build(Source source, std::vector<std::string>& list, int labKind = kAllLabItems);

    // Replaces the g_DuiZhao rows of a list (all its tags) by texts, entry i with BianHao i + 1
    // and BiaoZhunXuHao standardNumbers[i], in one transaction. 1 written; 0 not (the old rows
    // stay; a failed write is shown under "提示").
    int RewriteLookupRows(const std::string& name, const std::vector<std::string>& texts,
                          const std::vector<int>& standardNumbers);
    // The same for the rows of one tag; the list's rows of other tags stay.
    int RewriteLookupRowsWithTag(const std::string& name, int tag, const std::vector<std::string>& texts,
                                 const std::vector<int>& standardNumbers);

    // The entries of a list in g_DuiZhao in their order (BianHao), all tags, or only those of tag.
    // False (with the failure shown, "<title>打开失败!", title "对照表" unless given) when
    // g_DuiZhao cannot be read.
    bool ReadLookupValues(const std::string& name, std::vector<int>& numbers, std::vector<std::string>& texts,
                          const std::string& title = "对照表");
    bool ReadTaggedLookupTexts(const std::string& name, const std::string& tag, std::vector<std::string>& texts);

    // What the column of field in a window of table offers when the cell moves into it. The
    // laboratory kind comes from the window's table; a table without a kind gets Kind::None.
    static ColumnList ListForColumn(const std::string& table, const std::string& field);
    // The list a column reads from g_DuiZhao when its window loads: its own field name, except
    // ShenDuHuaFenXuHao reads ShenDuXuHao, ShiNeiXiangMuXuHao reads ShiYanXiangMuXuHao and
    // TuShiLeiXingXuHao reads JiBieXuHao.
    static std::string LookupNameForField(const std::string& field);
    // The classification table whose own key column field is (it then offers no list), e.g.
    // u_ShenDuHF / ShenDuXuHao.
    static bool IsClassificationKey(const std::string& table, const std::string& field);
    // The classification source a window of table shows, false when table is none of the nine.
    static bool SourceOfTable(const std::string& table, Source& source);

    // Splits an entry at blanks (a TAB counts as one) by the list rule: trimmed first; the first
    // blank at a position above 0 ends a piece, the last piece is trimmed. False (no pieces) for
    // a text of blanks only.
    static bool SplitAtBlank(const std::string& text, std::vector<std::string>& pieces);
    // The value an entry stores: its first piece ("3  \t0.0≤D" gives "3"); "" for a blank text.
    static std::string EntryValue(const std::string& text);

private:
    int BuildFromSource(Source source, int labKind, std::vector<std::string>& list);
    void ShowOpenFailure(const std::string& title) const;

    CADODataBase& Database() const;

    FeeSession& m_session;
    std::array<int, kSourceCount> m_rebuild{1, 1, 1, 1, 1, 1, 1, 1, 1};
};
