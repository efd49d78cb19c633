#pragma once
// Text as office files store it: characters that XML cannot hold (control characters other than
// tab, line feed and carriage return) are written as "_xHHHH_", and a literal "_xHHHH_" in the
// text has its underscore escaped ("_x005F_"), so every text reads back as it was written.

#include <string>

class OoxmlText
{
public:
    static std::string Encode(const std::string& text);
    static std::string Decode(const std::string& stored);
    // True when the stored text starts or ends with white space or holds a line break, which an
    // XML reader would drop or fold without xml:space="preserve".
    static bool NeedsPreserve(const std::string& stored);
};
