/*
 * Builds a private program folder with copied templates, then gives tests the steps of a report
 * run: write the transfer file, run a body, read cells of the saved workbook. The component state
 * is global, so it is reset for each test.
 */
#include "ComponentFixture.h"

#include "platform/GbkCodec.h"
#include "platform/RegistryStore.h"
#include "platform/ReportFolders.h"
#include "platform/TextFile.h"
#include "reportcomp/PordexState.h"

// The environment settings are members, so they are in force before this body stores the program
// path.
ComponentFixture::ComponentFixture() : m_program(m_dir / "Program Folder")
{
    std::filesystem::create_directories(m_program);
    std::filesystem::copy(TQ_TEMPLET_DIR, m_program / "templet");
    EXPECT_TRUE(RegistryStore().SetValue("Software\\Varnholt\\ZUVEK", "Program Path", m_program.string()).ok());
    State() = PordexState();
}

void ComponentFixture::writeTransfer(const std::string& utf8Lines)
{
    std::string crlf;
    for (char c : utf8Lines) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    std::string gbk;
    ASSERT_TRUE(GbkCodec::fromUtf8(crlf, gbk).ok());
    ASSERT_TRUE(TextFile::WriteAtomic(ReportFolders::TransferFile(), gbk).ok());
}

std::filesystem::path ComponentFixture::resultPath(const std::string& code, const std::string& file) const
{
    return m_program / "Output" / code / file;
}

bool ComponentFixture::run(void (*body)())
{
    // A body returns nothing; it reports through this status, so an earlier failure must be
    // cleared first.
    State().status = 1;
    State().lastError.clear();
    body();
    return State().status == 1;
}

std::string ComponentFixture::cell(const XlsxWorkbook& book, int sheet, const std::string& address) const
{
    std::string text;
    EXPECT_TRUE(book.GetText(sheet, address, text).ok()) << address;
    return text;
}
