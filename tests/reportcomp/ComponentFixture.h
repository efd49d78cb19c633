#pragma once
// A program folder of its own for each component test: settings file, templates (the built
// ones), output folder and transfer file below one temporary folder, and a fresh component
// state.

#include "ooxml/XlsxWorkbook.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class ComponentFixture : public ::testing::Test
{
protected:
    ComponentFixture();

    // Writes the transfer file (UTF-8 text, stored as GBK with CR LF line ends).
    void writeTransfer(const std::string& utf8Lines);
    std::filesystem::path resultPath(const std::string& code, const std::string& file) const;
    // Runs a report body as its method does; true when the report was produced.
    bool run(void (*body)());
    // Texts of cells of a sheet of a saved result ("" for an empty cell).
    std::string cell(const XlsxWorkbook& book, int sheet, const std::string& address) const;

    TempDir m_dir;
    ScopedEnv m_settings{"TQ_REGISTRY_FILE", (m_dir / "registry.ini").string()};
    ScopedEnv m_data{"XDG_DATA_HOME", (m_dir / "data").string()};
    std::filesystem::path m_program;
};
