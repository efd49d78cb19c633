/*
 * Builds the list of fields a table offers for batch editing from a comma-separated setting in a
 * configuration table. The stored text is read, split into trimmed names, and each name that has a
 * caption becomes a field, with lookup values unless it is a classification key. The order of the
 * setting is kept.
 */
#include "db/BatchEditFields.h"

#include "db/CADORecordset.h"
#include "db/CodedValueLists.h"
#include "db/FeeSession.h"
#include "db/SqliteStatement.h"
#include "platform/ListSplitter.h"

std::string BatchEditFields::ReadBatchFields(CADODataBase& database, const std::string& configTable,
                                             const std::string& table)
{
    CADORecordset rs(&database);
    // Stays empty when the query fails or finds no row, so the caller gets no fields and no error.
    std::string fields;
    // The layout scheme in use has always been -1.
    if (rs.Open("SELECT * FROM " + SqliteStatement::QuoteIdentifier(configTable) + " WHERE FangAn = ? AND BiaoMing = ?",
                CADORecordset::openQuery, {DbValue(-1), DbValue(table)}) &&
        !rs.IsEof())
        rs.GetFieldValue("YuMing", fields);
    return fields;
}

std::vector<std::string> BatchEditFields::SplitFields(const std::string& text)
{
    const std::string list = ListSplitter::Trim(text);
    // Blank text returns before the split, so it cannot yield an empty name.
    if (list.empty())
        return {};
    std::vector<std::string> fields = ListSplitter::Split(list, ',');
    // Mend: every piece is trimmed, not only the last; "a, b" offered no field " b".
    for (std::string& field : fields)
        field = ListSplitter::Trim(field);
    return fields;
}

std::vector<BatchEditFields::Field> BatchEditFields::Read(CADODataBase& database, const std::string& configTable,
                                                          const std::string& table,
                                                          const std::unordered_map<std::string, std::string>& captions,
                                                          IMessageService* messages)
{
    std::vector<Field> fields;
    FeeSession session(database);
    session.messages = messages;
    CodedValueLists lists(session);
    for (const std::string& name : SplitFields(ReadBatchFields(database, configTable, table))) {
        // The match is exact; a name without a caption is dropped silently.
        const auto caption = captions.find(name);
        if (caption == captions.end())
            continue;
        Field field{name, caption->second, {}};
        // A classification key is still offered, but with an empty value list.
        if (!CodedValueLists::IsClassificationKey(table, name)) {
            // Filled by the lookup and then discarded; only the texts are kept.
            std::vector<int> numbers;
            lists.ReadLookupValues(CodedValueLists::LookupNameForField(name), numbers, field.values);
        }
        fields.push_back(std::move(field));
    }
    return fields;
}
