#pragma once
// ProjectRecords: a project as the set of its g_GongCheng rows, one per work category, all with
// the project's number, code and name; g_GongChengCommon keeps the same (project, category) keys.
// Finds, lists, creates, saves and deletes projects in the session's fee database.
//
// Project numbers: -1 marks the template (standard library) rows, -2 means "no project". No
// routine here writes rows of a project below 0.

#include "db/CategoryFlags.h"
#include "db/FeeSession.h"
#include "platform/Status.h"

#include <string>
#include <vector>

class IProgress;

// The existing projects as the project dialog lists them: parallel lists, one position per
// project code.
struct ProjectList
{
    // Project code (GCBH), trimmed.
    std::vector<std::string> codes;
    // Project name (GCMC), trimmed.
    std::vector<std::string> names;
    // Project number (GongChengXuHao).
    std::vector<int> numbers;
    // Mean air temperature in degrees Celsius (QiWen).
    std::vector<double> temperatures;
    // Lowest site elevation in metres (QiShiGaoCheng).
    std::vector<double> minElevations;
    // Highest site elevation in metres (ZhongZhiGaoCheng).
    std::vector<double> maxElevations;
    // Investment in units of 10,000 yuan (TouZeE).
    std::vector<double> investments;
    // (lowest + highest) / 2, in metres.
    std::vector<double> meanElevations;
    // Geotechnical investigation grade (YTDengJi): 0 甲级, 1 乙级, 2 丙级.
    std::vector<int> grades;
};

// What the New project dialog writes into every g_GongCheng row of a new project.
struct NewProjectValues
{
    // Project code (GCBH), already trimmed.
    std::string code;
    // Project name (GCMC).
    std::string name;
    // Mean air temperature in degrees Celsius (QiWen).
    double temperature = 20.0;
    // Lowest site elevation in metres (QiShiGaoCheng).
    double minElevation = 0.0;
    // Highest site elevation in metres (ZhongZhiGaoCheng).
    double maxElevation = 0.0;
    // Investment in units of 10,000 yuan (TouZeE).
    double investment = 200.0;
    // Geotechnical investigation grade (YTDengJi): 0 甲级, 1 乙级, 2 丙级.
    int grade = 0;
};

class ProjectRecords
{
public:
    // session must outlive the part.
    explicit ProjectRecords(FeeSession& session) : m_session(session) {}

    // The number of the first project whose code is the same code (SameProjectCode, one rule):
    // found true and that number. Otherwise found false and the next free number (highest project
    // number + 1; 0 when there is no project yet). Template rows are never matched and never give
    // a number. An error ("打开g_GongCheng失败!" and why; the reason also stays on the connection)
    // when g_GongCheng cannot be read: the caller must then create nothing.
    Status LoadProjectNumbers(const std::string& code, int& number, bool& found);

    // Deletes the g_GongCheng rows of a project, as re-initialising an existing code does before
    // the template copy (the project's data rows stay). Numbers below 0 are left alone. The error
    // is "删除工程失败！".
    Status DeleteProject(int number);

    // Deletes the project from every table that has a GongChengXuHao column, in one transaction,
    // as the Open dialog's delete command promises. Numbers below 0 are left alone. On failure
    // nothing is deleted and the error is "删除工程失败！" with the database's reason.
    Status DeleteProjectCompletely(int number);

    // Fills list with the projects other than the template, one entry per code (codes compared
    // without regard to case; the values of the project's first row in number order), and sets
    // flags to the categories used by any project (all 16 entries cleared first; categories
    // outside 0 to 14 are ignored). When g_GongCheng cannot be read the error is
    // "打开g_GongCheng失败!" and list and flags stay as they were.
    Status LoadProjectList(ProjectList& list, CategoryFlags& flags);

    // Writes the five values into every g_GongCheng row of the project, adds a row (code and name
    // of an existing row) for each chosen category 0 to 14 that has none, deletes the row of each
    // category not chosen, then does the same with the keys of g_GongChengCommon. Nothing happens
    // for a project without g_GongCheng rows. All in one transaction: an error (nothing saved)
    // when a write fails.
    Status SaveProjectRecords(int number, double QiWen, double QiShiGaoCheng, double ZhongZhiGaoCheng, double TouZeE,
                              int YTDengJi, const CategoryFlags& flags);

    // Sets flags from the project's g_GongCheng rows (all 16 cleared, then one per category 0 to
    // 14 found); leaves them unchanged when the project has no rows. A table that cannot be read
    // is an error that says why (the disk, a damaged file), never taken for a project without rows.
    Status ReadProjectStandard(int number, CategoryFlags& flags);
    // Whether project number is still the project that was chosen as code, read on connection:
    // some g_GongCheng row of the number carries the code (SameProjectCode). Another program may
    // have deleted the project, or deleted it and given its number to a project it made, since
    // the caller chose it; then the error says so (ProjectGoneText) and gone (when given) is set.
    // A table that cannot be read is an error that says why, with gone false. Every routine that
    // writes into a chosen project runs it inside its write transaction (or the read snapshot it
    // reads the project in), before its first write, so nothing can change between the check and
    // the write.
    static Status CheckProjectUnchanged(CADODataBase& connection, int number, const std::string& code,
                                        bool* gone = nullptr);
    // The same for the session's project (projectNo, projectCode) on its fee connection.
    Status CheckSessionProject(bool* gone = nullptr) const;
    // What the user reads when project number, chosen as code, is gone; replacement is the code
    // of the project that now has the number ("" when none has).
    static std::string ProjectGoneText(int number, const std::string& code, const std::string& replacement);
    // Runs the session's test hook (FeeSession::beforeProjectWrite) when it has one and connection
    // is in no transaction: a routine nested in another's transaction was checked by that one, and
    // no other connection could write in between.
    static void BeforeProjectWrite(const FeeSession& session, const CADODataBase& connection);

    // "读取工程记录(g_GongCheng)失败！" and the reason kept in lastError (a connection's or a
    // recordset's error text): what the user reads when the project table cannot be read.
    static std::string ProjectTableReadError(const std::string& lastError);

    // The work of the New project dialog once the code is settled and the session's projectNo
    // set: status "正在导入一般数据...", the library copy, the dialog's values into every
    // g_GongCheng row of the project, status "正在导入基价数据......", the base prices. status
    // (may be null) receives the two texts through SetProgressText. One transaction (a savepoint
    // inside the caller's): the first failure ends it with nothing written, and the error says
    // where and why.
    Status InitNewProject(const NewProjectValues& values, const CategoryFlags& flags, IProgress* status);

    // The one way a project is created, by the project dialog and by "tqadmin project-new", as one
    // write transaction begun with BEGIN IMMEDIATE: waits once (the connection's busy timeout) for
    // another writer, then finds the number of values.code inside it (the next free one for a new
    // code, so creators running together each get their own), refuses an existing code unless
    // reinitialise is set (then its g_GongCheng rows are removed, its data rows stay), and gives
    // the project its records, library copy, base prices, the dialog's values and the grade
    // (InitNewProject). On success number and the session's projectNo receive the project's
    // number. On failure nothing is written, number is -2 and the error says that nothing was
    // written, where it failed and why (a locked database, a full disk: the database's reason in
    // Chinese). Without any chosen category, or with a code that cannot name the project's output
    // folder (ReportFolders::CheckProjectCode), it refuses before anything is read or changed.
    Status CreateProject(const NewProjectValues& values, const CategoryFlags& flags, bool reinitialise,
                         IProgress* status, int& number);

private:
    FeeSession& m_session;
};
