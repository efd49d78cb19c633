// libFuzzer target over the delimited text reader: whatever the bytes, Parse either reads records
// that each start on a line from 1, or fails with a message and no records. Built only by a
// compiler that offers libFuzzer (see CMakeLists.txt); the bounded random-input tests in
// DelimitedText_test.cpp and TableTextImport_test.cpp cover the same ground everywhere else.

#include "platform/DelimitedText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<DelimitedText::Record> records;
    const Status status = DelimitedText::Parse(std::string_view(reinterpret_cast<const char*>(data), size), records);
    if (status.ok()) {
        for (const DelimitedText::Record& record : records) {
            if (record.line < 1 || record.fields.empty())
                std::abort();
        }
        // What was read is written and read again to the same fields (when GBK can hold it); a
        // field of blanks only is written as it stands and so reads back empty.
        std::vector<std::vector<std::string>> lines;
        std::vector<std::vector<std::string>> expected;
        for (const DelimitedText::Record& record : records) {
            lines.push_back(record.fields);
            expected.push_back(record.fields);
            for (std::string& field : expected.back()) {
                if (field.find_first_not_of(' ') == std::string::npos)
                    field.clear();
            }
        }
        std::string bytes;
        // (A GBK text whose first bytes are those of the UTF-8 byte order mark reads as UTF-8.)
        if (DelimitedText::Build(lines, ",", bytes).ok() && bytes.rfind("\xEF\xBB\xBF", 0) != 0) {
            std::vector<DelimitedText::Record> again;
            if (!DelimitedText::Parse(bytes, again).ok() || again.size() != records.size())
                std::abort();
            for (std::size_t k = 0; k < again.size(); ++k) {
                if (again[k].fields != expected[k])
                    std::abort();
            }
        }
    } else if (status.message().empty() || !records.empty()) {
        std::abort();
    }
    return 0;
}
