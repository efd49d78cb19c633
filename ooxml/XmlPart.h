#pragma once
// Parsing and writing the XML parts of a package with pugixml, the same way everywhere:
// whitespace-only text kept where it is a node's only content (a cell text of one blank), the
// declaration kept or added, nothing reformatted.

#include "platform/Status.h"

#include <pugixml.hpp>

#include <string>

class XmlPart
{
public:
    // Parses bytes into doc; an error names the part.
    static Status Parse(const std::string& bytes, const std::string& partName, pugi::xml_document& doc);
    // The document as bytes, with a UTF-8 standalone declaration.
    static std::string Serialize(const pugi::xml_document& doc);
};
