/*
 * Turns the bytes of a package part into a pugixml tree and back, as UTF-8 both ways. Output is
 * raw, so no indentation slips in as extra text.
 */
#include "ooxml/XmlPart.h"

#include <sstream>

Status XmlPart::Parse(const std::string& bytes, const std::string& partName, pugi::xml_document& doc)
{
    const pugi::xml_parse_result result = doc.load_buffer(
        bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single,
        pugi::encoding_utf8);
    if (!result)
        return Status::Error("部件 " + partName + " 不是有效的 XML: " + result.description());
    return Status::Ok();
}

std::string XmlPart::Serialize(const pugi::xml_document& doc)
{
    std::ostringstream out;
    if (doc.first_child().type() != pugi::node_declaration)
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    // format_no_declaration only stops pugixml from adding its own default; a declaration held as
    // a node is still written.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}
