#include "editor/CodedColumns.h"

#include "db/TableCatalogue.h"
#include "editor/RecordsetTableModel.h"
#include "platform/IMessageService.h"

namespace
{
// The list of the soil (tag "1") and rock (tag "0") complexity levels.
const char* const kComplexityList = "JiBieXuHao";

QStringList toEntries(const std::vector<std::string>& texts)
{
    QStringList entries;
    for (const std::string& text : texts)
        entries << QString::fromStdString(text);
    return entries;
}
} // namespace

void CodedColumns::Reset(CADODataBase* database, IMessageService* messages, const std::string& table, int projectNo)
{
    m_messages = messages;
    m_table = table;
    m_lists.reset();
    m_session.reset();
    if (database) {
        m_session.emplace(*database);
        m_session->projectNo = projectNo;
        m_session->messages = messages;
        m_lists = std::make_unique<CodedValueLists>(*m_session);
    }
    m_model.clearValueLists();
}

void CodedColumns::ShowNote(const std::string& text)
{
    if (m_messages)
        m_messages->messageBox(text, "提示", IMessageService::Buttons::Ok, IMessageService::Icon::Warning);
}

void CodedColumns::SetColumnList(int column, const std::vector<std::string>& texts, bool offers)
{
    m_model.setColumnValueList(column, toEntries(texts), offers);
}

void CodedColumns::ApplyAll()
{
    for (int column = 0; column < m_model.columnCount(); ++column)
        ApplyForColumn(column);
}

void CodedColumns::ApplyForColumn(int column)
{
    if (!m_lists)
        return;
    const std::string field = m_model.fieldName(column);
    std::vector<int> numbers;
    std::vector<std::string> texts;
    if (!m_lists->ReadLookupValues(CodedValueLists::LookupNameForField(field), numbers, texts, "数据库字段表"))
        return;
    // A classification table's own key column is typed, never chosen.
    SetColumnList(column, texts, !CodedValueLists::IsClassificationKey(m_table, field));
    ApplyComplexityKindLists(column);
}

int CodedColumns::ComplexityKindColumn(int column) const
{
    // Soil or rock: the table's own column where it has one (g_TuCeng), else the column left of
    // the level.
    const char* soilRock = TableCatalogue::ListRules(m_table).soilRockField;
    return soilRock ? m_model.findField(soilRock) : column - 1;
}

void CodedColumns::ApplyComplexityKindLists(int column)
{
    const CodedValueLists::ColumnList list = CodedValueLists::ListForColumn(m_table, m_model.fieldName(column));
    const int kindColumn = ComplexityKindColumn(column);
    if (list.kind != CodedValueLists::ColumnList::Kind::List ||
        list.source != CodedValueLists::Source::SoilComplexity || kindColumn < 0)
        return;
    // Mend: every row is described by the levels of its own kind, soil rows by the soil levels
    // (tag "1"), rock rows by the rock levels (tag "0"), other rows by both (a number that is a
    // level of each shows alone). The column's list is rebuilt for the current row as the cell
    // moves, and after a rock row every row showed rock levels ("3 Ⅲ—软岩" on a soil layer).
    std::vector<int> numbers;
    std::vector<std::string> allLevels;
    if (m_lists->ReadLookupValues(kComplexityList, numbers, allLevels))
        SetColumnKindList(column, kindColumn, "", allLevels);
    for (const char* kind : {"0", "1"}) {
        std::vector<std::string> levels;
        if (m_lists->ReadTaggedLookupTexts(kComplexityList, kind, levels))
            SetColumnKindList(column, kindColumn, kind, levels);
    }
}

void CodedColumns::SetColumnKindList(int column, int kindColumn, const std::string& kind,
                                     const std::vector<std::string>& texts)
{
    m_model.setColumnKindList(column, kindColumn, QString::fromStdString(kind), toEntries(texts));
}

int CodedColumns::SoilOrRock(int row, int column) const
{
    if (column < 0)
        return -1;
    const std::string kind = m_model.value(row, column).toText();
    return kind == "1" ? 1 : kind == "0" ? 0 : -1;
}

void CodedColumns::OnCellMoved(int row, int column)
{
    if (!m_lists)
        return;
    const std::string field = m_model.fieldName(column);
    const CodedValueLists::ColumnList list = CodedValueLists::ListForColumn(m_table, field);
    const TableListRules rules = TableCatalogue::ListRules(m_table);
    using Kind = CodedValueLists::ColumnList::Kind;
    if (list.kind == Kind::NoList) {
        m_model.setColumnOffersValueList(column, false);
    } else if (list.kind == Kind::List && (!m_model.isNewRow(row) || list.duringNewRow)) {
        std::vector<std::string> texts;
        if (list.source == CodedValueLists::Source::SoilComplexity) {
            const int kindColumn = ComplexityKindColumn(column);
            const int soil = SoilOrRock(row, kindColumn);
            if (soil >= 0) {
                m_lists->BuildComplexityValueList(soil, texts);
                // The rows of this kind are described by the levels just read.
                SetColumnKindList(column, kindColumn, soil ? "1" : "0", texts);
            } else if (rules.soilRockField)
                ShowNote("请先选择土石类型.\n");
        } else {
            m_lists->Build(list.source, texts, list.labKind);
        }
        SetColumnList(column, texts);
    }
    if (rules.soilRockField)
        ApplyLayerPropertyLists(row, column);
    ApplyFeeRatioLists(row, column);
}

void CodedColumns::ApplyLayerPropertyLists(int row, int column)
{
    const std::string field = m_model.fieldName(column);
    if (field != "MiShiDu" && field != "TuZhuangTai" && field != "TuShiDu")
        return;
    const char* soilRock = TableCatalogue::ListRules(m_table).soilRockField;
    if (!soilRock)
        return;
    const int kind = SoilOrRock(row, m_model.findField(soilRock));
    std::vector<std::string> texts;
    std::vector<int> numbers;
    // Soil rows read the entries tagged "0", rock rows those tagged "1", a row of neither kind all.
    const bool read = kind >= 0 ? m_lists->ReadTaggedLookupTexts(field, kind == 0 ? "1" : "0", texts)
                                : m_lists->ReadLookupValues(field, numbers, texts);
    if (!read || texts.empty())
        return;
    SetColumnList(column, texts);
    if (m_lists->ReadLookupValues(soilRock, numbers, texts) && !texts.empty())
        SetColumnList(m_model.findField(soilRock), texts);
}

void CodedColumns::ApplyFeeRatioLists(int row, int column)
{
    const std::string field = m_model.fieldName(column);
    const bool ratioTable = TableCatalogue::ListRules(m_table).categoryPerRow;
    if (field == "BiaoZhunXuHao") {
        m_model.setColumnOffersValueList(column, ratioTable);
    } else if (field == "XiangMu1") {
        // The grades are offered on the field-work rows (category 0) of the ratio table only.
        const int category = m_model.findField("BiaoZhunXuHao");
        const DbValue value = category >= 0 ? m_model.value(row, category) : DbValue();
        bool offers = false;
        if (ratioTable && !value.isNull() && value.toDouble() == 0) {
            std::vector<std::string> texts;
            if (m_lists->ReadTaggedLookupTexts("XiangMu1", "0", texts) && !texts.empty())
                SetColumnList(column, texts);
            offers = true;
        }
        m_model.setColumnOffersValueList(column, offers);
    }
}

void CodedColumns::RefreshTableList()
{
    CodedValueLists::Source source;
    if (!m_lists || !CodedValueLists::SourceOfTable(m_table, source))
        return;
    m_lists->SetRebuildPending(source, true);
    // Rebuilt into a scratch list: what counts is the list kept in g_DuiZhao for the other windows.
    std::vector<std::string> scratch;
    m_lists->Build(source, scratch, CodedValueLists::kAllLabItems);
    // The table's own key column describes its rows by that list: a layer's entry names its grade,
    // and a new row's entry exists only now.
    for (int column = 0; column < m_model.columnCount(); ++column) {
        if (CodedValueLists::IsClassificationKey(m_table, m_model.fieldName(column)))
            ApplyForColumn(column);
    }
}
