#pragma once
// Database error texts in the Chinese the table editor shows. SQLite's constraint errors (a
// duplicate key, a null in a key column, a missing related row), told apart by the result code
// the connection and the recordset keep beside the text (GetSqliteErrorCode), map to the program's
// fixed sentences; SQLite's failures of a locked, full, read-only or damaged database become
// Chinese advice when the error is kept (SqliteMessage); any other text is shown as it is. A text
// that comes without its code (the old provider's sentences, a message composed elsewhere) is
// recognised by its words.
//
// SQLite does not name the table a foreign key points to; MissingRelatedTable finds it by testing
// the row's values against each foreign key of the table.

#include "db/DbValue.h"

#include <string>
#include <vector>

class CADODataBase;
struct sqlite3;

class DbErrorTranslator
{
public:
    // The Chinese message for a database error, decided by SQLite's extended result code kept with
    // it: a duplicate key (UNIQUE, PRIMARY KEY), a null in a key column (NOT NULL), a number column
    // given text or a value that is not finite (CHECK on typeof, naming the column), a price, ratio
    // or coefficient below its least value (CHECK "x >= 0", naming the column), a missing
    // related row (FOREIGN KEY: in relatedTable, named by its title, when the caller found it).
    // A failure of the file (SqliteText's codes: locked, full, damaged...) gives description as
    // UserText words it (the statement it stopped left out); any other code, a trigger's refusal
    // included, gives description (the kept error's Description) unchanged.
    static std::string Translate(int sqliteCode, const std::string& description, const std::string& relatedTable = {});
    // The same for a text without its code: the old provider's sentences and SQLite's constraint
    // sentences are recognised by their words; other texts unchanged.
    static std::string Translate(const std::string& error);
    // Translate for a write of row (columns names its fields) to table that database refused: a
    // missing related row names the table it belongs in (MissingRelatedTable), looked for only
    // when database is given and columns are not empty.
    static std::string TranslateRefusal(CADODataBase* database, const std::string& table, int sqliteCode,
                                        const std::string& description, const std::vector<std::string>& columns,
                                        const std::vector<DbValue>& row);

    // Whether text holds SQLite's refusal of a least value, "CHECK constraint failed: JiShuBiLi
    // >= 0", with the column ("JiShuBiLi") and the least value as written ("0", "-1").
    static bool LeastValueCheck(const std::string& text, std::string& column, std::string& least);

    // The error description kept by a recordset or connection ("...\tDescription = <text>\n"),
    // or the whole text when it has no description line.
    static std::string Description(const std::string& lastError);

    // The first table that a foreign key of table refers to and that has no row with the key
    // values of row (columns names the row's fields, case-insensitively); empty when every
    // related row exists or a key column is null.
    static std::string MissingRelatedTable(CADODataBase& database, const std::string& table,
                                           const std::vector<std::string>& columns,
                                           const std::vector<DbValue>& row);

    // SQLite's text for a failure that is no fault of the data (the database locked by another
    // program or window, the disk full, the file read-only, damaged, unreadable or not a database,
    // memory short), in Chinese, saying what the user can do. Any other code (primary or extended)
    // gives english unchanged: constraint texts are mapped by Translate where they are shown.
    static std::string SqliteText(int code, const std::string& english);

    // The last error of handle through SqliteText; "数据库未打开。" for a null handle.
    static std::string SqliteMessage(sqlite3* handle);

    // A message as the user reads it (the import's summary, what tqadmin prints): each kept error
    // ("Connection String = ..." or "Query = ..." down to its "Description = ..." line) becomes
    // its description, and the English sentences of SQLite ("database disk image is malformed",
    // "no such table: t", a constraint) and of the system ("Not a directory", "Read-only file
    // system") become Chinese. Other text is unchanged.
    static std::string UserText(const std::string& message);
    // UserText for a message box of its own: without the line breaks that a kept error's frame
    // leaves at the end of the text.
    static std::string UserMessage(const std::string& message);

    // The "Code meaning" of a kept error: a short Chinese name for the failures SqliteText
    // translates, SQLite's own name of the code for the others.
    static std::string SqliteCodeMeaning(int code);
};
