#pragma once
// The hand-checked project of tests/fixtures/stats_project.sql (project 1: boreholes, test pits,
// samples, in-situ tests in category 0 and laboratory tests in category 1) on a fresh fee
// database, with an engine on it that computes the given categories, and helpers to look at rows.

#include "db/CADODataBase.h"
#include "stats/CStatCalculator.h"
#include "support/FeeDatabaseFixture.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

class StatProjectTest : public ::testing::Test
{
protected:
    // The work category flags with the given categories chosen.
    static std::array<int, 16> chosen(std::initializer_list<int> categories)
    {
        std::array<int, 16> flags{};
        for (int category : categories)
            flags[static_cast<std::size_t>(category)] = 1;
        return flags;
    }

    void SetUp() override
    {
        ASSERT_TRUE(FeeDatabaseFixture::Create(m_path, FeeDatabaseFixture::Content::Schema, {"stats_project.sql"}));
        ASSERT_TRUE(m_db.Open(FixtureDatabase::connectionString(m_path))) << m_db.GetLastErrorString();
        m_session.projectNo = 1;
        m_session.projectCode = "P1";
        m_session.categories = chosen({0});
    }

    std::vector<std::string> rows(const std::string& sql) { return FixtureDatabase::rows(m_path, sql); }
    void exec(const std::string& sql) { ASSERT_TRUE(FixtureDatabase::exec(m_path, sql)); }
    // ShunXuHao|BiaoZhunXuHao|TableName|HaveJiuZuanKong|dSum of a project's sums, in number order.
    std::vector<std::string> resultRows(int project = 1)
    {
        return rows("SELECT ShunXuHao, BiaoZhunXuHao, TableName, HaveJiuZuanKong, dSum FROM g_TJResult "
                    "WHERE GongChengXuHao=" +
                    std::to_string(project) + " ORDER BY ShunXuHao");
    }
    // TableName|HaveJiuZuanKong|dSum of the project's sums of one table, in number order.
    std::vector<std::string> sumsOf(const std::string& table)
    {
        return rows("SELECT TableName, HaveJiuZuanKong, dSum FROM g_TJResult WHERE GongChengXuHao=1 AND TableName='" +
                    table + "' ORDER BY ShunXuHao");
    }
    void compute(const std::string& table)
    {
        Status status = m_calculator.ComputeTable(table);
        ASSERT_TRUE(status.ok()) << table << ": " << status.message();
    }

    TempDir m_dir;
    std::filesystem::path m_path = m_dir / "fee.db";
    CADODataBase m_db;
    FeeSession m_session{m_db};
    CStatCalculator m_calculator{m_session};
};
