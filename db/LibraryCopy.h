#pragma once
// LibraryCopy: a project's own copy of the library. The template rows (GongChengXuHao -1) of each
// chosen work category are copied with the project's number (the session's projectNo), so that
// the project's prices and coefficients can be edited while the templates stay as they are. The
// table editor's restore button uses the same copy to put one table back to the template values.

#include "db/CategoryFlags.h"
#include "db/FeeSession.h"
#include "platform/Status.h"

#include <string>

class CADODataBase;

class LibraryCopy
{
public:
    // session must outlive the part.
    explicit LibraryCopy(FeeSession& session) : m_session(session) {}

    // Replaces the session project's rows of one category of table with copies of the template
    // rows of that category, in one transaction. Columns of the types small/tiny/long integer,
    // single, double and text are copied (an empty text becomes null); other columns get their
    // defaults. copied receives the number of rows copied: 0 when the category has no template
    // rows, and the project's rows then stay as they were. An error (the rows stay as well) when
    // the fee database is not open, the session has no project, the table is not a library table
    // or a write fails; it says why.
    Status CopyTemplateRows(const std::string& table, int category, int& copied);

    // The project records and library rows of every chosen category: g_GongCheng and
    // g_GongChengCommon for each; for category 0 the field-work library tables, for category 1
    // the laboratory item and technical-ratio tables. All in one transaction (a savepoint inside
    // the caller's): the first copy that fails ends it and none of its copies stays; the error
    // names that table and the database's reason. A library table without template rows of the
    // category is no failure (the project gets none, as the standard library has none),
    // g_GongCheng is.
    Status InitProjectLibrary(const CategoryFlags& flags);
    // The base-price tables of categories 0 (five tables) and 1 (six tables), as above.
    Status InitProjectBasePrices(const CategoryFlags& flags);

private:
    FeeSession& m_session;
};

// Why the last statement on db failed, in Chinese where the failure is the file's (locked, full,
// damaged...), else the database's own text.
std::string FailureReason(const CADODataBase& db);
