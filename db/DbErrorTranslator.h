#pragma once
// Database error texts in the Chinese the table editor shows. SQLite's constraint errors (a
// duplicate key, a null in a key column, a missing related row) and the old provider texts that
// may still arrive from older data map to the program's fixed sentences; any other text is shown
// as it is.
//
// SQLite does not name the table a foreign key points to; MissingRelatedTable finds it by testing
// the row's values against each foreign key of the table.

#include "db/DbValue.h"

#include <string>
#include <vector>

class CADODataBase;

class DbErrorTranslator
{
public:
    // The Chinese message for a database error text (the rules above); other texts unchanged.
    static std::string Translate(const std::string& error);

    // The error description kept by a recordset or connection ("...\tDescription = <text>\n"),
    // or the whole text when it has no description line.
    static std::string Description(const std::string& lastError);

    // The first table that a foreign key of table refers to and that has no row with the key
    // values of row (columns names the row's fields, case-insensitively); empty when every
    // related row exists or a key column is null.
    static std::string MissingRelatedTable(CADODataBase& database, const std::string& table,
                                           const std::vector<std::string>& columns,
                                           const std::vector<DbValue>& row);

    // The provider's sentence for a missing related row in relatedTable, which Translate maps.
    static std::string RelatedRecordRequiredText(const std::string& relatedTable);
};
