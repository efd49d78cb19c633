#include "stats/RoutineTransaction.h"

#include "db/CADODataBase.h"
#include "stats/StatTableRegistry.h"

RoutineTransaction::RoutineTransaction(CADODataBase& database, std::string table, const std::string& readError)
    : m_database(database), m_table(std::move(table)), m_readError(readError), m_transaction(database)
{
}

Status RoutineTransaction::Fail(const std::string& detail) const
{
    return Status::Error("计算" + StatTableRegistry::TitleOf(m_table) + "失败，原有统计数据保持不变。\n" + detail);
}

Status RoutineTransaction::FailOnDatabase() const
{
    return Fail(m_database.GetLastErrorString());
}

Status RoutineTransaction::Finish()
{
    // Mend: a value that cannot be read stops the computation; a number outside the integer
    // range was cut to an integer (undefined behaviour) and silently changed the figures.
    if (!m_readError.empty())
        return Fail(m_readError);
    return m_transaction.commit() ? Status::Ok() : FailOnDatabase();
}

bool RoutineTransaction::DeleteRows(const std::string& table, int project, int category)
{
    // The table name is one of the engine's own, never user text.
    return m_database.Execute("Delete from " + table + " Where GongChengXuHao=? AND BiaoZhunXuHao=?",
                              {project, category});
}

bool RoutineTransaction::DeletePassRows(const std::string& table, int project, int category, int pass)
{
    return (pass != 1 || DeleteRows(table, project, category)) &&
           m_database.Execute("Delete from g_TJResult Where GongChengXuHao=? AND BiaoZhunXuHao=? AND TableName=? "
                              "AND HaveJiuZuanKong=?",
                              {project, category, table, pass});
}
