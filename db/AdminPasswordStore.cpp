#include "db/AdminPasswordStore.h"

#include "db/CADODataBase.h"
#include "platform/AsciiText.h"
#include "db/CADORecordset.h"
#include "db/ScopedTransaction.h"

std::string AdminPasswordStore::Trim(const std::string& text)
{
    return std::string(AsciiText::trim(text, " \t\r\n"));
}

bool AdminPasswordStore::Matches(const std::string& typed, const std::string& inForce)
{
    // Mend: the stored side is trimmed too, so a password saved with blanks around it by an older
    // version can still be entered (the typed side always loses its blanks).
    return Trim(typed) == Trim(inForce);
}

std::string AdminPasswordStore::Load(CADODataBase& database, int n, const std::string& defaultPassword)
{
    CADORecordset rs(&database);
    if (!rs.Open("Select * from x_BiaoZhun Where BiaoZhunXuHao=?", CADORecordset::openQuery, {DbValue(n)}))
        return defaultPassword;
    std::string result = defaultPassword;
    if (rs.GetRecordCount() > 0) {
        if (rs.IsBof())
            rs.MoveFirst();
        if (!rs.IsEof() && !rs.IsFieldNull("BiaoZhunMiaoShu")) {
            std::string stored;
            if (rs.GetFieldValue("BiaoZhunMiaoShu", stored))
                result = stored;
        }
    }
    rs.Close();
    return result;
}

Status AdminPasswordStore::Save(CADODataBase& database, int n, const std::string& password)
{
    // Mend: delete and insert run in one transaction; a failed insert used to leave no row, and the
    // built-in default then unlocked the library without anyone noticing.
    ScopedTransaction tx(database);
    if (!tx.isActive())
        return Status::Error(database.GetLastErrorString());
    if (!database.Execute("Delete from x_BiaoZhun Where BiaoZhunXuHao=?", {DbValue(n)}))
        return Status::Error(database.GetLastErrorString());
    // Mend: stored trimmed, as it is compared; a password with blanks around it could never be entered.
    const std::string value = Trim(password);
    if (!database.Execute("Insert into x_BiaoZhun (BiaoZhunXuHao, BiaoZhunMiaoShu) Values (?, ?)",
                          {DbValue(n), value.empty() ? DbValue() : DbValue(value)}))
        return Status::Error(database.GetLastErrorString());
    if (!tx.commit())
        return Status::Error(database.GetLastErrorString());
    return Status::Ok();
}
