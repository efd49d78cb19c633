#pragma once
// The program's connections and how they find their databases.
//
// Kind 0: the investigation source (opened by the import), kind 1: the installed investigation
// database (configured, never opened), kind 2: the program's own fee database. The table editor
// has a second connection to the fee database, g_EditorDatabase. The database files are named by
// per-user settings (RegistryStore) under the registry's key paths and value names.

#include "db/CADODataBase.h"

#include <string>

extern CADODataBase g_Databases[3];
extern int g_bDatabaseOpen[3];
extern CADODataBase g_EditorDatabase;
extern int g_bEditorDatabaseOpen;
extern const int g_bEditorDatabaseEnabled;

// The fee database password, written into every connection string as the program always has.
extern const char* const g_szDatabasePassword;

// Settings readers: true with the value in out; false (out untouched) when the value is missing.
bool GetAccessDataSource(std::string& out);
bool GetInstDataSource(std::string& out);
bool GetFeeDataSource(std::string& out);
bool ReadFeeDataSource(std::string& out);

// "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=false;Data Source=<source>;Jet OLEDB:Database Password=<pw>;"
// The source is path for kinds 0 and 1 when given, else the kind's setting; kind 2 always takes
// its setting. Returns 1 when built, 0 (out unchanged) when the setting is missing.
int BuildConnectionString(int kind, std::string& out, const char* path = nullptr);

// "...;Data Source= <source>;Jet OLEDB:Database password=<pw>;" (a blank after "Data Source=",
// lower-case "password"), with an empty source when the setting is missing. Always 1.
int BuildFeeConnectionString(std::string& out);

// Opens connection kind unless already open. 0 when its setting is missing; otherwise 1, and the
// open flag tells whether the database actually opened (its error kept on g_Databases[kind]).
// Kind 2 opens only a fee database (CADODataBase::OpenFeeDatabase).
int OpenDatabase(int kind);
// Closes kinds 0, 1, 2 where their flags are set.
void CloseDatabases();

// The program's investigation-source connection (kind 0), as the import opens it on a private
// copy of its source and closes it, its flag kept in step: the connection after it took over copy
// (the private copy of file), or null when it refused (the copy then closed, the flag cleared).
CADODataBase* OpenSourceConnection(SqliteHandle copy, const std::string& file);
void CloseSourceConnection();
