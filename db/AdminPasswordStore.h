#pragma once
// Where the administrator password lives: row BiaoZhunXuHao = -3 of x_BiaoZhun in the fee
// database, column BiaoZhunMiaoShu. A missing table, row or value (null) means the built-in
// default applies. No Qt here; the login dialogs call it.

#include "platform/Status.h"

#include <string>

class CADODataBase;

class AdminPasswordStore
{
public:
    // The row that holds the password.
    static constexpr int kPasswordRow = -3;

    // The stored password of row n, or defaultPassword when the query fails, the row is missing or
    // its value is null. An empty stored text gives an empty password.
    static std::string Load(CADODataBase& database, int n, const std::string& defaultPassword);

    // Replaces row n with password (trimmed; an empty one is stored as null, so the default applies
    // again). One transaction: on failure the old row stays and the error is returned.
    static Status Save(CADODataBase& database, int n, const std::string& password);

    // Blanks removed from both ends, as passwords are compared.
    static std::string Trim(const std::string& text);

    // The typed password matches the one in force: both trimmed, letter case counting.
    static bool Matches(const std::string& typed, const std::string& inForce);
};
