#pragma once
// The fields a table window offers for batch editing, and the values offered for each: the
// layout row of the table (u_PeiZhi, scheme -1) lists the fields in YuMing, separated by ",";
// a field is offered under its caption, with the entries of its coded-value list in g_DuiZhao as
// its choices. A field without a caption is not offered; a classification table's own key
// column gets no choices (it is typed freely).

#include <string>
#include <unordered_map>
#include <vector>

class CADODataBase;
class IMessageService;

class BatchEditFields
{
public:
    // The value that leaves a field as it is.
    static constexpr const char* kUnchanged = "不修改";

    struct Field
    {
        // Database field name.
        std::string name;
        // Caption the dialog shows (and the result is keyed by).
        std::string caption;
        // Entries of the field's coded-value list, in order; empty for a freely typed field.
        std::vector<std::string> values;
    };

    // The YuMing text of the table's layout row in configTable; empty when there is no row or the
    // table cannot be read.
    static std::string ReadBatchFields(CADODataBase& database, const std::string& configTable,
                                       const std::string& table);
    // Trims the text; an empty text gives no fields. Otherwise split at "," by the list rule (a
    // "," in the first position ends the splitting) with every piece trimmed.
    static std::vector<std::string> SplitFields(const std::string& text);
    // The fields offered in a window of table, in the order of the layout row. captions maps
    // field names to captions. A g_DuiZhao that cannot be read is told through messages
    // ("对照表打开失败!") and the field is then offered without choices.
    static std::vector<Field> Read(CADODataBase& database, const std::string& configTable, const std::string& table,
                                   const std::unordered_map<std::string, std::string>& captions, IMessageService* messages);
};
