/*
 * Holds the program's shared connections with their open flags, and composes the connection
 * strings from the per-user settings. OpenDatabase reads a kind's setting, builds the string and
 * sets the flag only when the open succeeds. CloseDatabases goes by those flags alone, so code
 * that opens or closes one of the three connections must keep its flag in step, as the two source
 * functions do for kind 0.
 */
#include "db/GlobalConnections.h"

#include "platform/RegistryStore.h"
#include "platform/Utf8Text.h"

#include <utility>

CADODataBase g_Databases[3];
int g_bDatabaseOpen[3] = {0, 0, 0};
CADODataBase g_EditorDatabase;
int g_bEditorDatabaseOpen = 0;
const int g_bEditorDatabaseEnabled = 1;

const char* const g_szDatabasePassword = "&9.4*7K.!3";

namespace
{
const char* const kServerKey = "Software\\Varnholt\\QUIRN6\\DBCONNECT\\SERVER";
const char* const kFeeKey = "Software\\Varnholt\\ZUVEK";

// The registry read into a 260-character buffer: a longer value failed the read. Characters, not
// the UTF-8 bytes the value is stored in: a Chinese path of 102 characters (306 bytes) is read.
bool readSetting(const char* key, const char* value, std::string& out)
{
    std::string text;
    // 259 characters and the terminating null fill the buffer's 260. A refused value returns
    // before out is assigned, so the caller's string stays as it was.
    if (!RegistryStore().QueryValue(key, value, text) || Utf8Text::countChars(text) > 259)
        return false;
    out = text;
    return true;
}

std::string compose(const std::string& dataSource, const char* sourceKey, const char* passwordKey)
{
    return std::string("Provider=") + "Microsoft.Jet.OLEDB.4.0" + ";" + "Persist Security Info=false;" + sourceKey +
           CADODataBase::QuoteValue(dataSource) + ";" + passwordKey + g_szDatabasePassword + ";";
}
} // namespace

bool GetAccessDataSource(std::string& out)
{
    return readSetting(kServerKey, "Access Data Source", out);
}

bool GetInstDataSource(std::string& out)
{
    return readSetting(kServerKey, "Inst Data Source", out);
}

bool GetFeeDataSource(std::string& out)
{
    return readSetting(kFeeKey, "TQ_KC Data Source", out);
}

bool ReadFeeDataSource(std::string& out)
{
    return readSetting(kFeeKey, "TQ_KC Data Source", out);
}

// Any kind but 0 and 1 takes the fee setting and ignores path. A path that is given but empty
// still counts as given, and the setting is not read.
int BuildConnectionString(int kind, std::string& out, const char* path)
{
    std::string source;
    bool ok;
    if (kind == 0)
        ok = path ? (source = path, true) : GetAccessDataSource(source);
    else if (kind == 1)
        ok = path ? (source = path, true) : GetInstDataSource(source);
    else
        ok = GetFeeDataSource(source);
    if (!ok)
        return 0;
    out = compose(source, "Data Source=", "Jet OLEDB:Database Password=");
    return 1;
}

int BuildFeeConnectionString(std::string& out)
{
    std::string source;
    // The result can be passed over: a failed read leaves source empty, and the string is built
    // all the same.
    ReadFeeDataSource(source);
    out = compose(source, "Data Source= ", "Jet OLEDB:Database password=");
    return 1;
}

int OpenDatabase(int kind)
{
    // Keeps kind within the arrays it indexes below.
    if (kind < 0 || kind > 2)
        return 0;
    if (g_bDatabaseOpen[kind])
        return 1;
    std::string connection;
    if (!BuildConnectionString(kind, connection))
        return 0;
    // A failed open still answers 1: start-up finds the failure at the editor connection, which
    // opens the same file and shows its error text.
    if (kind == 2 ? g_Databases[kind].OpenFeeDatabase(connection) : g_Databases[kind].Open(connection))
        g_bDatabaseOpen[kind] = 1;
    return 1;
}

void CloseDatabases()
{
    for (int kind = 0; kind < 3; ++kind) {
        // A kind whose open failed still has flag 0 and is passed over.
        if (g_bDatabaseOpen[kind] == 1) {
            g_Databases[kind].Close();
            g_bDatabaseOpen[kind] = 0;
        }
    }
}

CADODataBase* OpenSourceConnection(SqliteHandle copy, const std::string& file)
{
    // The handle is moved into the connection, so the caller no longer owns it after this call,
    // whether or not the open succeeds.
    const bool opened = g_Databases[0].OpenPrivateCopy(std::move(copy), file);
    g_bDatabaseOpen[0] = opened ? 1 : 0;
    return opened ? &g_Databases[0] : nullptr;
}

void CloseSourceConnection()
{
    // Closes without asking the flag, unlike CloseDatabases.
    g_Databases[0].Close();
    g_bDatabaseOpen[0] = 0;
}
