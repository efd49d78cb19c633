/*
 * Edits a spreadsheet package in memory: the workbook part, its relationships, the content types
 * and the shared strings are kept as XML trees, while worksheets move between trees and package
 * bytes. A method that touches cells first calls useSheet with the sheet's index, which starts at
 * 1, then finds the cell through cell(). Text written to a cell becomes an index into the shared
 * strings, so it may extend that table. Tab order lives both in the sheets vector and in the
 * workbook's sheet elements, which a copy changes together. Save puts the trees back into the
 * package and writes the file.
 */
#include "ooxml/XlsxWorkbook.h"

#include "ooxml/CellAddress.h"
#include "ooxml/OoxmlText.h"
#include "ooxml/XmlPart.h"
#include "ooxml/ZipPackage.h"
#include "platform/AsciiText.h"
#include "platform/NumberFormat.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace
{
constexpr const char* kRelWorksheet = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char* kRelSharedStrings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
constexpr const char* kRelCalcChain = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
constexpr const char* kRelOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kTypeWorksheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char* kTypeSharedStrings =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
constexpr const char* kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kPrintArea = "_xlnm.Print_Area";

// Worksheet children that must follow <mergeCells>, in schema order.
const char* const kAfterMergeCells[] = {
    "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions", "pageMargins",
    "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors",
    "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF", "picture", "oleObjects", "controls",
    "webPublishItems", "tableParts", "extLst"};

// The folder of a part ("xl/workbook.xml" -> "xl/").
std::string folderOf(const std::string& part)
{
    // A part at the package root has no slash and gives an empty folder, so the result can be put
    // before a name as it is.
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The relationships part of a part ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels").
std::string relsOf(const std::string& part)
{
    const auto slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

// A relationship target resolved against the folder of its source part.
std::string resolveTarget(const std::string& sourceFolder, const std::string& target)
{
    // A leading slash counts from the package root, so the source folder is left out.
    if (!target.empty() && target[0] == '/')
        return target.substr(1);
    std::vector<std::string> parts;
    std::string path = sourceFolder + target;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::string piece = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // "xl/worksheets/" with "../drawings/drawing1.xml" leaves the pieces xl, drawings and
        // drawing1.xml. A ".." with no folder left to drop is ignored.
        if (piece == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    std::string resolved;
    for (const std::string& piece : parts)
        resolved += (resolved.empty() ? "" : "/") + piece;
    return resolved;
}

// A sheet name as a formula writes it: 'name' with apostrophes doubled.
std::string quotedSheetReference(const std::string& name)
{
    // Quotes go around every name, even one that needs none, which saves a test for blanks and
    // digits. "It's" becomes "'It''s'!".
    std::string quoted = "'";
    for (char c : name) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'!";
}

// One sheet reference of a formula: the bytes [begin, end) of "'name'!" or "name!", and the name.
struct SheetReference
{
    // end lies after the "!", so replacing the range replaces quotes and "!" too. name has its
    // doubled apostrophes made single, ready to compare with a sheet's name.
    std::size_t begin = 0, end = 0;
    std::string name;
};

// The sheet references of a formula text, in order. Texts in double quotes are no references; a
// quoted name has its apostrophes doubled; a plain one runs from a separator to its "!".
std::vector<SheetReference> sheetReferences(const std::string& formula)
{
    // Square brackets are not among these, so "[1]Data!A1" gives the name "[1]Data", which differs
    // from "Data".
    static const std::string kSeparators = ",( =+-*/&:;<>^%{})";
    std::vector<SheetReference> references;
    const std::size_t n = formula.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = formula[i];
        if (c == '"') {
            for (++i; i < n; ++i)
                if (formula[i] == '"') {
                    // A doubled quote inside a text stands for one quote and does not end it;
                    // skipping both bytes keeps a "!" later in the text from being read as a
                    // reference.
                    if (i + 1 < n && formula[i + 1] == '"')
                        ++i;
                    else
                        break;
                }
            ++i;
        } else if (c == '\'') {
            std::string name;
            std::size_t j = i + 1;
            for (; j < n; ++j) {
                if (formula[j] == '\'') {
                    if (j + 1 < n && formula[j + 1] == '\'') {
                        name += '\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                name += formula[j];
            }
            // For "'It''s'!A1" the closing apostrophe is at 6, so the reference covers bytes 0 to
            // 7 and reading goes on at 8. Without a "!" behind it the quoted piece is passed over.
            if (j + 1 < n && formula[j + 1] == '!') {
                references.push_back({i, j + 2, std::move(name)});
                i = j + 2;
            } else {
                i = j + 1;
            }
        } else if (kSeparators.find(c) != std::string::npos || c == '!') {
            ++i;
        } else {
            // The character at i is neither a separator nor a quote nor "!", so j moves at least
            // one byte and the outer loop advances. Cell addresses, numbers and function names
            // land here too and are dropped for want of a "!".
            std::size_t j = i;
            while (j < n && kSeparators.find(formula[j]) == std::string::npos && formula[j] != '!' &&
                   formula[j] != '\'' && formula[j] != '"')
                ++j;
            if (j < n && formula[j] == '!') {
                references.push_back({i, j + 1, formula.substr(i, j - i)});
                j = j + 1;
            }
            i = j;
        }
    }
    return references;
}

// The formula with its references to sheet oldName pointing at newName (always quoted).
std::string renameInFormula(const std::string& formula, const std::string& oldName, const std::string& newName)
{
    std::string text;
    std::size_t copied = 0;
    for (const SheetReference& reference : sheetReferences(formula)) {
        if (reference.name != oldName)
            continue;
        text.append(formula, copied, reference.begin - copied);
        text += quotedSheetReference(newName);
        copied = reference.end;
    }
    // A matched reference ends past byte 0, so 0 here means that none matched. With Data renamed
    // to "备用 (2)", "Data!$A$1:$C$9" becomes "'备用 (2)'!$A$1:$C$9".
    if (copied == 0)
        return formula;
    text.append(formula, copied, std::string::npos);
    return text;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), one per character: "备用" has
// six bytes and gives 2.
std::size_t characterCount(const std::string& utf8)
{
    std::size_t count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

// The first count characters of a UTF-8 text.
std::string firstCharacters(const std::string& utf8, std::size_t count)
{
    std::size_t seen = 0;
    // The cut falls on the first byte of the character after the wanted ones, so none is split:
    // one character of "备用" ends at byte 3. A text with count characters or fewer comes back
    // whole.
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && seen++ == count)
            return utf8.substr(0, i);
    return utf8;
}

// VB's Val: blanks skipped, then the longest leading decimal number; 0 when there is none.
double leadingNumber(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::size_t end = i;
    if (end < text.size() && (text[end] == '+' || text[end] == '-'))
        ++end;
    // A sign or a point alone is no number: a digit must stand on at least one side of the point.
    // "12.5元" passes "12.5" to the parser, while "-." gives 0.
    bool digits = false;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
        digits = true;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    double value = 0;
    return NumberFormat::Parse(text.substr(i, end - i), value) ? value : 0;
}

// A missing or unreadable row number comes out as 0, which numberRowsAndCells takes as a position
// to fill in.
int rowNumber(pugi::xml_node row)
{
    return row.attribute("r").as_int();
}

int columnOf(pugi::xml_node cell)
{
    const auto address = CellAddress::Parse(cell.attribute("r").value());
    return address ? address->column : 0;
}

// Gives every row and cell its explicit position, which the schema lets a writer leave out.
void numberRowsAndCells(pugi::xml_node sheetData)
{
    // Each gap is filled by counting on from the position before: a row without a number after row
    // 4 becomes 5, and a cell without an address after B5 becomes C5. Open runs this on each
    // worksheet it reads; cell() and serialize rely on the numbers, and trees read back later
    // already carry them.
    int lastRow = 0;
    for (pugi::xml_node row : sheetData.children("row")) {
        int r = rowNumber(row);
        if (r <= 0) {
            r = lastRow + 1;
            if (row.attribute("r"))
                row.attribute("r").set_value(r);
            else
                row.prepend_attribute("r").set_value(r);
        }
        lastRow = r;
        int lastColumn = 0;
        for (pugi::xml_node cell : row.children("c")) {
            int column = columnOf(cell);
            if (column <= 0) {
                column = lastColumn + 1;
                const std::string address = CellAddress{r, column}.ToString();
                if (cell.attribute("r"))
                    cell.attribute("r").set_value(address.c_str());
                else
                    cell.prepend_attribute("r").set_value(address.c_str());
            }
            lastColumn = column;
        }
    }
}
}

struct XlsxWorkbook::Impl
{
    // A sheet's XML tree is held only while it is in use: at most kLoadedSheets are, the one
    // used longest ago is written out into the package as its part's bytes, and read again when
    // it is used again. A workbook of hundreds of pages, filled one page after the other, so
    // holds a few trees at a time and the bytes of the rest, not a tree of every page.
    struct Sheet
    {
        // Key of the sheet's bytes in the package; it stays the same when the sheet is renamed or
        // moves in tab order.
        std::string part;
        std::unique_ptr<pugi::xml_document> doc; // null while written out
        pugi::xml_node element;                  // its <sheet> in the workbook part
        // Names private to the sheet (its print area): their localSheetId is its position,
        // written when the workbook is saved.
        std::vector<pugi::xml_node> localNames;
        // While written out: whether the bytes are as Save writes them (for the first tab when
        // savedFirst), and then how many text cells they hold.
        bool saved = false;
        bool savedFirst = false;
        int stringCells = 0;
        // Value of the uses counter at the last use; the smallest among the held sheets is written
        // out first.
        std::uint64_t lastUse = 0;
    };
    static constexpr int kLoadedSheets = 8;

    ZipPackage package;
    pugi::xml_document contentTypes;
    pugi::xml_document workbook;
    pugi::xml_document workbookRels;
    std::string workbookPart;
    std::string sharedStringsPart; // empty until the workbook has one
    pugi::xml_document sharedStrings;
    // Entry i belongs to the si element at position i of the sharedStrings tree, so both grow
    // together and neither is reordered.
    std::vector<std::string> strings;        // shared strings by index, as shown
    std::map<std::string, int> plainStrings; // index of each plain (unformatted) shared string
    // In tab order, as the <sheet> elements; each sheet keeps its address while others move.
    std::vector<std::unique_ptr<Sheet>> sheets;
    // Plain pointers are enough: each Sheet has its own allocation, owned by sheets, and is not
    // removed from there while the workbook is open.
    std::vector<Sheet*> loaded; // the sheets whose tree is held
    std::uint64_t uses = 0;
    // The defined names that refer to each sheet name (as written), filled on the first rename;
    // a rename so rewrites only the formulas that name the renamed sheet.
    std::unordered_map<std::string, std::vector<pugi::xml_node>> namesReferring;
    // While false, nameReferences does nothing; the names are read from the workbook tree when the
    // first rename needs them.
    bool namesReferringFilled = false;
    std::unordered_set<std::string> overrides; // the content types' part names, filled on the first new one
    // How many sheets bear each name (letter case ignored): a copy's free name and a rename's
    // clash are found without going through every sheet, so copying n sheets takes n steps.
    std::unordered_map<std::string, int, AsciiText::NoCaseHash, AsciiText::NoCaseEqual> sheetNames;
    // Parts, relationships and sheet ids are only ever added after Open: the first free number
    // of each never goes down, and its search goes on from where it stopped.
    int nextSheetPart = 1;
    int nextRelationship = 1;
    // Highest sheetId met so far; a copy takes the next one, so its id is new.
    int maxSheetId = 0;

    pugi::xml_node sheetsElement() const { return workbook.child("workbook").child("sheets"); }
    pugi::xml_node sheetElement(int index) const
    {
        // An index out of range gives a null node, whose attributes read as empty, so SheetName
        // and SheetHidden need no check of their own.
        return index >= 1 && index <= int(sheets.size()) ? sheets[std::size_t(index - 1)]->element : pugi::xml_node();
    }
    // No range check here: the index must have passed checkSheet or useSheet.
    Sheet& sheetAt(int index) { return *sheets[std::size_t(index - 1)]; }

    void nameAdded(const std::string& name) { ++sheetNames[name]; }
    void nameRemoved(const std::string& name)
    {
        if (auto it = sheetNames.find(name); it != sheetNames.end() && --it->second == 0)
            sheetNames.erase(it);
    }
    int sheetsNamed(const std::string& name) const
    {
        const auto it = sheetNames.find(name);
        return it == sheetNames.end() ? 0 : it->second;
    }

    Status checkSheet(int index) const
    {
        if (index < 1 || index > int(sheets.size()))
            return Status::Error("工作表 " + std::to_string(index) + " 不存在");
        return Status::Ok();
    }

    // The sheet checked and its tree held (read back from the package when written out).
    Status useSheet(int index)
    {
        if (Status s = checkSheet(index); !s)
            return s;
        Sheet& sheet = sheetAt(index);
        // Stamped before hold() runs, so the sheet just read has the highest value and cannot be
        // the one written out. Nodes taken earlier from another sheet may dangle after this call,
        // since that sheet's tree may be dropped; fetch nodes after useSheet, not before.
        sheet.lastUse = ++uses;
        if (sheet.doc)
            return Status::Ok();
        auto doc = std::make_unique<pugi::xml_document>();
        const std::string* bytes = package.Find(sheet.part);
        if (!bytes)
            return Status::Error("工作簿缺少部件 " + sheet.part);
        if (Status s = XmlPart::Parse(*bytes, sheet.part, *doc); !s)
            return s;
        // The tree is handed over only once it has parsed, so a failed read leaves the sheet as
        // written out. saved is cleared because the tree may now change and the package bytes
        // would lag behind.
        sheet.doc = std::move(doc);
        sheet.saved = false;
        hold(sheet);
        return Status::Ok();
    }

    // Counts a tree as held, writing out the one used longest ago when too many are.
    void hold(Sheet& sheet)
    {
        loaded.push_back(&sheet);
        if (int(loaded.size()) <= kLoadedSheets)
            return;
        // With eight trees held and a ninth added, the one with the smallest lastUse goes. It is
        // written with the same first-tab rule as in Save, so Save can take its bytes as they are
        // if the first tab stays the same.
        auto oldest = std::min_element(loaded.begin(), loaded.end(),
                                       [](const Sheet* a, const Sheet* b) { return a->lastUse < b->lastUse; });
        Sheet* out = *oldest;
        loaded.erase(oldest);
        writeOut(*out, out == sheets.front().get());
    }

    // Prepares the sheet's tree as Save writes it (first: the one selected tab) and puts its
    // bytes into the package; returns the number of its text cells.
    int serialize(Sheet& sheet, bool first)
    {
        pugi::xml_node worksheet = sheet.doc->child("worksheet");
        // The old flag is removed from each view before a new one is set, so a tab copied from
        // sheet 1 does not stay selected and the attribute is not doubled.
        for (pugi::xml_node sv : worksheet.child("sheetViews").children("sheetView")) {
            sv.remove_attribute("tabSelected");
            if (first)
                sv.append_attribute("tabSelected").set_value(1);
        }
        // 0 means no cell seen yet, as rows and columns count from 1. Cells B2 and D7 give top 2,
        // left 2, bottom 7 and right 4; without cells the dimension falls back to A1.
        int top = 0, left = 0, bottom = 0, right = 0, stringCells = 0;
        for (pugi::xml_node row : worksheet.child("sheetData").children("row")) {
            row.remove_attribute("spans"); // a hint only, and stale after writes
            for (pugi::xml_node c : row.children("c")) {
                const int r = rowNumber(row), col = columnOf(c);
                top = top ? std::min(top, r) : r;
                bottom = std::max(bottom, r);
                left = left ? std::min(left, col) : col;
                right = std::max(right, col);
                // Save adds these up for the count of the shared string table, which tells how
                // many cells refer to it.
                if (std::string_view(c.attribute("t").value()) == "s")
                    ++stringCells;
            }
        }
        const std::string dimension = top ? CellRange{{top, left}, {bottom, right}}.ToString() : std::string("A1");
        pugi::xml_node dim = worksheet.child("dimension");
        if (!dim) {
            // The schema fixes the order of a worksheet's children: dimension comes right after
            // sheetPr, or first when there is none.
            dim = worksheet.child("sheetPr") ? worksheet.insert_child_after("dimension", worksheet.child("sheetPr"))
                                             : worksheet.prepend_child("dimension");
            dim.append_attribute("ref");
        }
        dim.attribute("ref").set_value(dimension.c_str());
        package.Put(sheet.part, XmlPart::Serialize(*sheet.doc));
        return stringCells;
    }

    // Writes a held tree out and stops counting it as held.
    void release(Sheet& sheet, bool first)
    {
        // Taken off the list before the tree goes, or hold() could later pick a sheet that has no
        // tree to write.
        std::erase(loaded, &sheet);
        writeOut(sheet, first);
    }

    // Writes the tree into the package as Save would and lets it go.
    void writeOut(Sheet& sheet, bool first)
    {
        // serialize needs the tree, so the tree is dropped last. The cell count and the first-tab
        // flag stay behind for Save, which can then skip the sheet without reading it.
        sheet.stringCells = serialize(sheet, first);
        sheet.saved = true;
        sheet.savedFirst = first;
        sheet.doc.reset();
    }

    // The sheet's bytes as they stand (its tree written as it is, when held).
    std::string sheetBytes(const Sheet& sheet) const
    {
        // The tree is not prepared as in serialize, so copying a sheet leaves the source
        // unchanged; its tab flag goes along and is settled when the copy is written out.
        if (sheet.doc)
            return XmlPart::Serialize(*sheet.doc);
        const std::string* bytes = package.Find(sheet.part);
        return bytes ? *bytes : std::string();
    }

    void fillNamesReferring()
    {
        if (namesReferringFilled)
            return;
        // Set before the loop, because nameReferences returns at once while the flag is false.
        namesReferringFilled = true;
        for (pugi::xml_node n : definedNames().children("definedName"))
            nameReferences(n);
    }

    // Enters a defined name under each sheet it refers to.
    void nameReferences(pugi::xml_node name)
    {
        // Until the index is filled there is nothing to keep current: the later fill finds this
        // name in the tree.
        if (!namesReferringFilled)
            return;
        // A formula may name one sheet several times, as in "Data!$A$1,Data!$C$3"; the defined
        // name is entered once per sheet, so a rename handles it once.
        std::vector<std::string> seen;
        for (SheetReference& reference : sheetReferences(name.text().get()))
            if (std::find(seen.begin(), seen.end(), reference.name) == seen.end()) {
                namesReferring[reference.name].push_back(name);
                seen.push_back(std::move(reference.name));
            }
    }

    std::string newRelationshipId()
    {
        // The returned id is not reserved: the caller must pass it to addRelationship before
        // asking for another, or the same one comes back.
        if (relationshipIds.empty())
            for (pugi::xml_node rel : workbookRels.child("Relationships").children("Relationship"))
                relationshipIds.insert(rel.attribute("Id").value());
        for (;; ++nextRelationship)
            if (!relationshipIds.count("rId" + std::to_string(nextRelationship)))
                return "rId" + std::to_string(nextRelationship);
    }
    std::unordered_set<std::string> relationshipIds; // filled on the first new one

    void addRelationship(const std::string& id, const char* type, const std::string& target)
    {
        pugi::xml_node rel = workbookRels.child("Relationships").append_child("Relationship");
        // While the set is unfilled the id is left out, for the first fill reads it from the tree;
        // entering it alone would make the set look filled and hide the ids of the file.
        if (!relationshipIds.empty())
            relationshipIds.insert(id);
        rel.append_attribute("Id").set_value(id.c_str());
        rel.append_attribute("Type").set_value(type);
        rel.append_attribute("Target").set_value(target.c_str());
    }

    void addOverride(const std::string& part, const char* type)
    {
        pugi::xml_node types = contentTypes.child("Types");
        // Content types list parts with a leading slash, while part names in this class have none.
        const std::string name = "/" + part;
        if (overrides.empty())
            for (pugi::xml_node o : types.children("Override"))
                overrides.insert(o.attribute("PartName").value());
        if (!overrides.insert(name).second)
            return;
        pugi::xml_node o = types.append_child("Override");
        o.append_attribute("PartName").set_value(name.c_str());
        o.append_attribute("ContentType").set_value(type);
    }

    void removeOverride(const std::string& part)
    {
        pugi::xml_node types = contentTypes.child("Types");
        const std::string name = "/" + part;
        for (pugi::xml_node o = types.child("Override"); o;) {
            // The sibling is taken first, since a removed node can no longer lead to it.
            pugi::xml_node next = o.next_sibling("Override");
            if (name == o.attribute("PartName").value())
                types.remove_child(o);
            o = next;
        }
        overrides.erase(name);
    }

    void loadSharedStrings()
    {
        strings.clear();
        plainStrings.clear();
        for (pugi::xml_node si : sharedStrings.child("sst").children("si")) {
            std::string text;
            bool plain = true;
            // A direct t child means one unformatted text. Otherwise the texts of the r runs are
            // joined; such a string can be read but is not offered for reuse, since a cell given
            // it would take on its formatting.
            if (pugi::xml_node t = si.child("t")) {
                text = t.text().get();
            } else {
                plain = false;
                for (pugi::xml_node r : si.children("r"))
                    text += r.child("t").text().get();
            }
            text = OoxmlText::Decode(text);
            // Of equal plain strings the first index is kept; later ones still take their place in
            // strings, so that cells pointing to them resolve.
            if (plain && !plainStrings.count(text))
                plainStrings[text] = int(strings.size());
            strings.push_back(std::move(text));
        }
    }

    int sharedStringIndex(const std::string& text)
    {
        if (auto it = plainStrings.find(text); it != plainStrings.end())
            return it->second;
        // A workbook without a string table gets one on its first new text: a reader finds the
        // part through its relationship and its content type, so both are added along with it. Its
        // bytes reach the package only in Save.
        if (sharedStringsPart.empty()) {
            sharedStringsPart = folderOf(workbookPart) + "sharedStrings.xml";
            pugi::xml_node sst = sharedStrings.append_child("sst");
            sst.append_attribute("xmlns").set_value(kMainNamespace);
            addRelationship(newRelationshipId(), kRelSharedStrings, "sharedStrings.xml");
            addOverride(sharedStringsPart, kTypeSharedStrings);
        }
        pugi::xml_node t = sharedStrings.child("sst").append_child("si").append_child("t");
        const std::string encoded = OoxmlText::Encode(text);
        if (OoxmlText::NeedsPreserve(encoded))
            t.append_attribute("xml:space").set_value("preserve");
        t.text().set(encoded.c_str());
        // strings keeps the text unencoded, as GetCell returns it; the tree alone holds the
        // encoded form.
        const int index = int(strings.size());
        strings.push_back(text);
        plainStrings[text] = index;
        return index;
    }

    static pugi::xml_node sheetData(pugi::xml_document& doc)
    {
        return doc.child("worksheet").child("sheetData");
    }

    // The cell's element, or null when it does not exist and create is false. A created cell
    // takes the style its row or column gives empty cells, as an office suite would show it.
    pugi::xml_node cell(int sheet, const CellAddress& at, bool create) const
    {
        // The sheet's tree must be held, so callers run useSheet with the same index first. The
        // search stops at the first greater row or column, which depends on rows and cells
        // standing in ascending order; new ones are put in at that place to keep it so. With rows
        // 1 and 5 present, creating row 3 puts it before 5.
        pugi::xml_document& doc = *sheets[std::size_t(sheet - 1)]->doc;
        pugi::xml_node data = sheetData(doc);
        if (!data) {
            if (!create)
                return {};
            data = doc.child("worksheet").append_child("sheetData");
        }
        pugi::xml_node row;
        for (pugi::xml_node r : data.children("row")) {
            const int n = rowNumber(r);
            if (n == at.row) {
                row = r;
                break;
            }
            if (n > at.row) {
                // Passing the wanted row proves it absent, so a mere lookup ends here without
                // changing the tree.
                if (!create)
                    return {};
                row = data.insert_child_before("row", r);
                row.append_attribute("r").set_value(at.row);
                break;
            }
        }
        if (!row) {
            if (!create)
                return {};
            row = data.append_child("row");
            row.append_attribute("r").set_value(at.row);
        }
        for (pugi::xml_node c : row.children("c")) {
            const int column = columnOf(c);
            if (column == at.column)
                return c;
            if (column > at.column) {
                if (!create)
                    return {};
                return newCell(doc, row, row.insert_child_before("c", c), at);
            }
        }
        if (!create)
            return {};
        return newCell(doc, row, row.append_child("c"), at);
    }

    static pugi::xml_node newCell(pugi::xml_document& doc, pugi::xml_node row, pugi::xml_node c, const CellAddress& at)
    {
        c.append_attribute("r").set_value(at.ToString().c_str());
        // A row format marked customFormat wins over the column's, even when it is 0. Otherwise
        // the column ranges are searched: min 2 and max 4 cover column C, which is 3. Style 0 is
        // the default and is not written.
        int style = -1;
        if (row.attribute("customFormat").as_bool() && row.attribute("s"))
            style = row.attribute("s").as_int();
        else
            for (pugi::xml_node col : doc.child("worksheet").child("cols").children("col"))
                if (col.attribute("min").as_int() <= at.column && at.column <= col.attribute("max").as_int() &&
                    col.attribute("style"))
                    style = col.attribute("style").as_int();
        if (style > 0)
            c.append_attribute("s").set_value(style);
        return c;
    }

    static void emptyCell(pugi::xml_node c)
    {
        // The r and s attributes stay, so the cell keeps its address and format; formula, value
        // and inline text go. A cell without t is read as a number, which SetNumber builds on.
        c.remove_attribute("t");
        while (pugi::xml_node child = c.first_child())
            c.remove_child(child);
    }

    pugi::xml_node definedNames() const { return workbook.child("workbook").child("definedNames"); }


    std::string uniqueSheetPart()
    {
        // The result is not reserved: CopySheetBefore puts the part into the package and into
        // sheetParts, so the next call passes it over. With sheet1.xml to sheet3.xml taken,
        // sheet4.xml is returned.
        if (sheetParts.empty())
            for (const auto& s : sheets)
                sheetParts.insert(s->part);
        const std::string folder = folderOf(workbookPart) + "worksheets/";
        for (;; ++nextSheetPart) {
            const std::string part = folder + "sheet" + std::to_string(nextSheetPart) + ".xml";
            if (!package.Has(part) && !sheetParts.count(part))
                return part;
        }
    }
    std::unordered_set<std::string> sheetParts; // the sheets' parts, filled on the first new one

    // Drops the formula calculation chain: it lists cells by sheet and would be stale after a
    // copy; an office suite rebuilds it.
    void dropCalcChain()
    {
        pugi::xml_node rels = workbookRels.child("Relationships");
        for (pugi::xml_node rel = rels.child("Relationship"); rel;) {
            pugi::xml_node next = rel.next_sibling("Relationship");
            // Part, content type and relationship go together; any one left behind would point to
            // something that is gone.
            if (std::string(rel.attribute("Type").value()) == kRelCalcChain) {
                const std::string part = resolveTarget(folderOf(workbookPart), rel.attribute("Target").value());
                package.Remove(part);
                removeOverride(part);
                rels.remove_child(rel);
            }
            rel = next;
        }
    }
};

XlsxWorkbook::XlsxWorkbook() : m(std::make_unique<Impl>()) {}
XlsxWorkbook::~XlsxWorkbook() = default;

Status XlsxWorkbook::Open(const std::filesystem::path& path)
{
    // A fresh Impl drops the state of a workbook opened before, including the sets filled on
    // demand, so the former workbook is gone even when Open then fails.
    m = std::make_unique<Impl>();
    const std::string file = path.string();
    if (Status s = m->package.Open(path); !s)
        return s;
    const auto part = [&](const std::string& name, pugi::xml_document& doc) -> Status {
        const std::string* bytes = m->package.Find(name);
        if (!bytes)
            return Status::Error("文件 " + file + " 不是有效的 Excel 工作簿: 缺少部件 " + name);
        return XmlPart::Parse(*bytes, name, doc);
    };
    if (Status s = part("[Content_Types].xml", m->contentTypes); !s)
        return s;
    pugi::xml_document rootRels;
    if (Status s = part("_rels/.rels", rootRels); !s)
        return s;
    // The root relationships tell where the workbook part lies; it need not be "xl/workbook.xml".
    // Their targets count from the package root, hence the empty folder.
    for (pugi::xml_node rel : rootRels.child("Relationships").children("Relationship"))
        if (std::string(rel.attribute("Type").value()) == kRelOfficeDocument)
            m->workbookPart = resolveTarget("", rel.attribute("Target").value());
    if (m->workbookPart.empty())
        return Status::Error("文件 " + file + " 不是有效的 Excel 工作簿: 没有工作簿部件");
    if (Status s = part(m->workbookPart, m->workbook); !s)
        return s;
    if (Status s = part(relsOf(m->workbookPart), m->workbookRels); !s)
        return s;

    const std::string folder = folderOf(m->workbookPart);
    // Sheet elements name their part only by relationship id, so the ids are mapped to resolved
    // parts first: "worksheets/sheet1.xml" under "xl/" becomes "xl/worksheets/sheet1.xml".
    std::map<std::string, std::string> targets;
    for (pugi::xml_node rel : m->workbookRels.child("Relationships").children("Relationship")) {
        const std::string target = resolveTarget(folder, rel.attribute("Target").value());
        targets[rel.attribute("Id").value()] = target;
        if (std::string(rel.attribute("Type").value()) == kRelSharedStrings)
            m->sharedStringsPart = target;
    }
    m->dropCalcChain();
    for (pugi::xml_node sheet : m->sheetsElement().children("sheet")) {
        const auto target = targets.find(sheet.attribute("r:id").value());
        if (target == targets.end())
            return Status::Error("文件 " + file + " 的工作表 " + sheet.attribute("name").value() + " 没有部件");
        auto s = std::make_unique<Impl::Sheet>();
        s->part = target->second;
        s->doc = std::make_unique<pugi::xml_document>();
        s->element = sheet;
        if (Status st = part(s->part, *s->doc); !st)
            return st;
        // Other kinds of tabs, such as chart sheets, have a different root element and make Open
        // refuse the file, so the other methods can count on a worksheet element.
        if (!s->doc->child("worksheet"))
            return Status::Error("文件 " + file + " 的部件 " + s->part + " 不是工作表");
        numberRowsAndCells(Impl::sheetData(*s->doc));
        s->lastUse = ++m->uses;
        // The sheet joins the vector before hold() runs, as hold() looks at sheets.front() when it
        // writes a tree out. From the ninth sheet on, each one read sends an earlier one to the
        // package, with its rows already numbered.
        m->sheets.push_back(std::move(s));
        m->hold(*m->sheets.back());
        m->nameAdded(sheet.attribute("name").value());
        m->maxSheetId = std::max(m->maxSheetId, sheet.attribute("sheetId").as_int());
    }
    if (m->sheets.empty())
        return Status::Error("文件 " + file + " 没有工作表");
    // localSheetId counts from 0 in tab order, so this waits until all sheets are in. The
    // attribute itself is tested first, since a missing one would read as 0 and give a
    // workbook-wide name to the first sheet. An id out of range leaves the name with no sheet.
    for (pugi::xml_node n : m->definedNames().children("definedName"))
        if (pugi::xml_attribute local = n.attribute("localSheetId");
            local && local.as_int() >= 0 && local.as_int() < int(m->sheets.size()))
            m->sheets[std::size_t(local.as_int())]->localNames.push_back(n);
    if (!m->sharedStringsPart.empty()) {
        if (Status s = part(m->sharedStringsPart, m->sharedStrings); !s)
            return s;
        m->loadSharedStrings();
    }
    return Status::Ok();
}

Status XlsxWorkbook::Save(const std::filesystem::path& path)
{
    // Sheet 1 is the one shown and the only selected tab; copies would otherwise open grouped.
    pugi::xml_node view = m->workbook.child("workbook").child("bookViews").child("workbookView");
    // Copies may have shifted the tabs, so the stored active tab and first visible tab could point
    // at other sheets than before.
    if (view) {
        view.remove_attribute("firstSheet");
        (view.attribute("activeTab") ? view.attribute("activeTab") : view.append_attribute("activeTab")).set_value(0);
    }
    int stringCells = 0;
    for (std::size_t i = 0; i < m->sheets.size(); ++i) {
        Impl::Sheet& sheet = *m->sheets[i];
        const bool first = i == 0;
        // A name of the sheet now in place 4 gets 3. This changes the workbook tree, which
        // therefore goes into the package only after the loop.
        for (pugi::xml_node n : sheet.localNames)
            n.attribute("localSheetId").set_value(int(i));
        // Bytes written out earlier serve again when the sheet's first-tab state is unchanged. A
        // copy that was never loaded has saved false and goes through a tree once, which settles
        // the tab flag it took from its source.
        if (!sheet.doc && sheet.saved && sheet.savedFirst == first) {
            stringCells += sheet.stringCells;
            continue;
        }
        // A held sheet is only stamped; one that was written out is read back, which may push
        // another tree out. The loop then finds that other sheet already saved with the right tab
        // flag.
        if (Status s = m->useSheet(int(i) + 1); !s)
            return s;
        // Once the loop is done no tree is held; the workbook can still be used, each sheet being
        // read again when needed.
        m->release(sheet, first);
        stringCells += sheet.stringCells;
    }
    if (!m->sharedStringsPart.empty()) {
        pugi::xml_node sst = m->sharedStrings.child("sst");
        // count is the number of text cells in all sheets, uniqueCount the number of table
        // entries. Entries that no cell uses any more stay in the table, as removing one would
        // shift the indexes after it.
        sst.remove_attribute("count");
        sst.remove_attribute("uniqueCount");
        sst.append_attribute("count").set_value(stringCells);
        sst.append_attribute("uniqueCount").set_value(int(m->strings.size()));
        m->package.Put(m->sharedStringsPart, XmlPart::Serialize(m->sharedStrings));
    }
    m->package.Put("[Content_Types].xml", XmlPart::Serialize(m->contentTypes));
    m->package.Put(m->workbookPart, XmlPart::Serialize(m->workbook));
    m->package.Put(relsOf(m->workbookPart), XmlPart::Serialize(m->workbookRels));
    return m->package.SaveAs(path);
}

int XlsxWorkbook::SheetCount() const
{
    return int(m->sheets.size());
}

int XlsxWorkbook::SheetIndex(const std::string& name) const
{
    // The name map answers a miss without a walk through the tabs; 0 can mean none because sheets
    // count from 1.
    if (m->sheetsNamed(name) == 0)
        return 0;
    for (std::size_t i = 0; i < m->sheets.size(); ++i)
        if (AsciiText::equalsNoCase(m->sheets[i]->element.attribute("name").value(), name))
            return int(i) + 1;
    return 0;
}

std::string XlsxWorkbook::SheetName(int index) const
{
    return m->sheetElement(index).attribute("name").value();
}

Status XlsxWorkbook::CheckSheetName(const std::string& name)
{
    // A name of 31 Chinese characters takes 93 bytes and still passes. An empty name is refused
    // here, which the front() and back() calls below depend on.
    const std::size_t length = characterCount(name);
    if (length == 0 || length > 31)
        return Status::Error("工作表名称\"" + name + "\"无效: 长度须为 1 到 31 个字符");
    if (name.find_first_of("[]:*?/\\") != std::string::npos)
        return Status::Error("工作表名称\"" + name + "\"无效: 不能含有 [ ] : * ? / \\");
    if (name.front() == '\'' || name.back() == '\'')
        return Status::Error("工作表名称\"" + name + "\"无效: 不能以撇号开始或结束");
    return Status::Ok();
}

Status XlsxWorkbook::CopySheetBefore(int source, int before)
{
    if (Status s = m->checkSheet(source); !s)
        return s;
    if (Status s = m->checkSheet(before); !s)
        return s;
    const std::string sourceName = SheetName(source);

    // A name of the office suites' form for copies: "备用 (2)", shortened to fit 31 characters.
    std::string name;
    // The suffix is ASCII, so its bytes are its characters: " (2)" leaves room for 27 of the
    // source name, " (10)" for 26. With "备用 (2)" taken the copy becomes "备用 (3)"; a copy of "备用
    // (2)" itself starts at "备用 (2) (2)".
    for (int n = 2;; ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        name = firstCharacters(sourceName, 31 - suffix.size()) + suffix;
        if (m->sheetsNamed(name) == 0)
            break;
    }

    // The copy starts as the source's bytes, read into a tree when it is first written to.
    Impl::Sheet& from = m->sheetAt(source);
    auto copy = std::make_unique<Impl::Sheet>();
    copy->part = m->uniqueSheetPart();
    m->package.Put(copy->part, m->sheetBytes(from));
    copy->lastUse = ++m->uses;
    // The copied XML refers to drawings and the like by relationship id, so it needs the same
    // relationships under its own part name.
    if (const std::string* rels = m->package.Find(relsOf(from.part)))
        m->package.Put(relsOf(copy->part), *rels);

    const std::string id = m->newRelationshipId();
    const std::string folder = folderOf(m->workbookPart);
    // The target is written relative to the workbook's folder: "xl/worksheets/sheet4.xml" becomes
    // "worksheets/sheet4.xml".
    m->addRelationship(id, kRelWorksheet, copy->part.substr(folder.size()));
    m->addOverride(copy->part, kTypeWorksheet);

    // The new element takes the same place in the workbook tree as the copy takes in sheets below.
    // It gets no state attribute, so the copy of a hidden sheet is visible.
    pugi::xml_node element = m->sheetsElement().insert_child_before("sheet", m->sheetElement(before));
    element.append_attribute("name").set_value(name.c_str());
    element.append_attribute("sheetId").set_value(++m->maxSheetId);
    element.append_attribute("r:id").set_value(id.c_str());
    copy->element = element;
    m->sheetParts.insert(copy->part);
    m->nameAdded(name);

    // Names private to a sheet go by its position, which Save writes: the source's (its print
    // area) are copied for the new sheet, pointing at it.
    for (pugi::xml_node n : from.localNames) {
        // The copy carries the source's localSheetId until Save renumbers it, which works through
        // localNames. nameReferences keeps an index already filled complete, so renaming the copy
        // later also finds this name.
        pugi::xml_node c = m->definedNames().insert_copy_after(n, n);
        c.text().set(renameInFormula(n.text().get(), sourceName, name).c_str());
        copy->localNames.push_back(c);
        m->nameReferences(c);
    }
    // Sheets from before onward move up by one, and so must any index a caller holds: with source
    // 3 and before 2, the copy is 2 and the source becomes 4.
    m->sheets.insert(m->sheets.begin() + (before - 1), std::move(copy));
    return Status::Ok();
}

Status XlsxWorkbook::SetSheetHidden(int index, bool hidden)
{
    if (Status s = m->checkSheet(index); !s)
        return s;
    // Save makes sheet 1 the active tab, so it has to stay visible.
    if (hidden && index == 1)
        return Status::Error("第一个工作表 " + SheetName(1) + " 不能隐藏");
    pugi::xml_node sheet = m->sheetElement(index);
    sheet.remove_attribute("state");
    if (hidden) {
        sheet.append_attribute("state").set_value("hidden");
        // LibreOffice prints a hidden sheet that has a print area.
        std::vector<pugi::xml_node>& names = m->sheetAt(index).localNames;
        for (auto it = names.begin(); it != names.end();) {
            // The print area is deleted for good: showing the sheet again does not bring it back.
            // Without clearing the index, a later rename could write to the removed node.
            if (std::string_view(it->attribute("name").value()) == kPrintArea) {
                // The names referring to sheets hold this one: they are gathered again when needed.
                m->namesReferring.clear();
                m->namesReferringFilled = false;
                m->definedNames().remove_child(*it);
                it = names.erase(it);
            } else {
                ++it;
            }
        }
    }
    return Status::Ok();
}

bool XlsxWorkbook::SheetHidden(int index) const
{
    const std::string state = m->sheetElement(index).attribute("state").value();
    return state == "hidden" || state == "veryHidden";
}

Status XlsxWorkbook::RenameSheet(int index, const std::string& name)
{
    if (Status s = m->checkSheet(index); !s)
        return s;
    if (Status s = CheckSheetName(name); !s)
        return s;
    pugi::xml_node sheet = m->sheetElement(index);
    const std::string oldName = sheet.attribute("name").value();
    // A sheet may take its own name in other letter case: "data" to "Data" finds one bearer, the
    // sheet itself, and passes. For a different name one bearer is already a clash.
    if (m->sheetsNamed(name) > (AsciiText::equalsNoCase(oldName, name) ? 1 : 0))
        return Status::Error("工作表名称\"" + name + "\"已被另一工作表使用");
    sheet.attribute("name").set_value(name.c_str());
    m->nameRemoved(oldName);
    m->nameAdded(name);
    if (oldName == name)
        return Status::Ok();
    m->fillNamesReferring();
    const auto referring = m->namesReferring.find(oldName);
    if (referring == m->namesReferring.end())
        return Status::Ok();
    // The list is moved out and its entry erased before the new name is looked up, since inserting
    // a key may rehash the map and make the iterator invalid.
    std::vector<pugi::xml_node> names = std::move(referring->second);
    m->namesReferring.erase(referring);
    std::vector<pugi::xml_node>& renamed = m->namesReferring[name];
    for (pugi::xml_node n : names) {
        n.text().set(renameInFormula(n.text().get(), oldName, name).c_str());
        // A formula that already held the new name beside the old one is listed there, so it must
        // not be entered twice.
        if (std::find(renamed.begin(), renamed.end(), n) == renamed.end())
            renamed.push_back(n);
    }
    return Status::Ok();
}

Status XlsxWorkbook::GetCell(int sheet, const std::string& address, CellValue& out) const
{
    if (Status s = m->useSheet(sheet); !s)
        return s;
    const auto at = CellAddress::Parse(address);
    if (!at)
        return Status::Error("单元格地址\"" + address + "\"无效");
    // Reset first, so a cell that does not exist, or has a format but no value, returns Ok with a
    // fresh CellValue and nothing left from an earlier call.
    out = CellValue();
    pugi::xml_node c = m->cell(sheet, *at, false);
    if (!c)
        return Status::Ok();
    const std::string type = c.attribute("t").value();
    const std::string value = c.child("v").text().get();
    if (type == "s") {
        // A missing or empty v reads as -1 and fails the range check.
        const int index = c.child("v").text().as_int(-1);
        if (index < 0 || index >= int(m->strings.size()))
            return Status::Error("单元格 " + address + " 的文字索引无效");
        out.kind = CellValue::Kind::Text;
        // Decoded already when the table was loaded; a second Decode would turn a literal
        // "_x0041_" into "A".
        out.text = m->strings[index];
    } else if (type == "inlineStr") {
        out.kind = CellValue::Kind::Text;
        if (pugi::xml_node t = c.child("is").child("t"))
            out.text = t.text().get();
        else
            for (pugi::xml_node r : c.child("is").children("r"))
                out.text += r.child("t").text().get();
        out.text = OoxmlText::Decode(out.text);
    } else if (type == "str") {
        out.kind = CellValue::Kind::Text;
        // str marks the text result of a formula, stored in the cell itself rather than in the
        // string table.
        out.text = OoxmlText::Decode(value);
    } else if (type == "b") {
        out.kind = CellValue::Kind::Boolean;
        out.number = value == "1" ? 1 : 0;
        out.text = value == "1" ? "TRUE" : "FALSE";
    } else if (type == "e") {
        out.kind = CellValue::Kind::Error;
        out.text = value;
    } else if (c.child("v")) {
        // A cell with no t, or with one not named above, is read as a number. text keeps the
        // stored digits, so GetText returns them without the cell's number format.
        out.kind = CellValue::Kind::Number;
        out.text = value;
        if (!NumberFormat::Parse(value, out.number))
            return Status::Error("单元格 " + address + " 的数值\"" + value + "\"无效");
    }
    return Status::Ok();
}

Status XlsxWorkbook::GetText(int sheet, const std::string& address, std::string& out) const
{
    CellValue value;
    if (Status s = GetCell(sheet, address, value); !s)
        return s;
    out = value.text;
    return Status::Ok();
}

Status XlsxWorkbook::GetNumber(int sheet, const std::string& address, double& out) const
{
    CellValue value;
    if (Status s = GetCell(sheet, address, value); !s)
        return s;
    // A text cell holding "12.5元" gives 12.5 and one that starts with no number gives 0; a boolean
    // gives 1 or 0.
    out = value.kind == CellValue::Kind::Text ? leadingNumber(value.text) : value.number;
    return Status::Ok();
}

int XlsxWorkbook::CellStyle(int sheet, const std::string& address) const
{
    const auto at = CellAddress::Parse(address);
    // -1 covers a bad sheet, a bad address and a cell that does not exist; an existing cell
    // without a style attribute gives 0.
    if (!m->useSheet(sheet) || !at)
        return -1;
    pugi::xml_node c = m->cell(sheet, *at, false);
    return c ? c.attribute("s").as_int(0) : -1;
}

Status XlsxWorkbook::SetNumber(int sheet, const std::string& address, double value)
{
    if (Status s = m->useSheet(sheet); !s)
        return s;
    const auto at = CellAddress::Parse(address);
    if (!at)
        return Status::Error("单元格地址\"" + address + "\"无效");
    // The checks come before cell() may create the cell, so a refused value leaves the sheet as it
    // was. A numeric cell has no form for infinity or NaN.
    if (!std::isfinite(value))
        return Status::Error("单元格 " + address + " 不能写入无效的数值");
    pugi::xml_node c = m->cell(sheet, *at, true);
    Impl::emptyCell(c);
    c.append_child("v").text().set(NumberFormat::Shortest(value).c_str());
    return Status::Ok();
}

Status XlsxWorkbook::SetText(int sheet, const std::string& address, const std::string& text)
{
    if (Status s = m->useSheet(sheet); !s)
        return s;
    const auto at = CellAddress::Parse(address);
    if (!at)
        return Status::Error("单元格地址\"" + address + "\"无效");
    const int index = m->sharedStringIndex(text);
    pugi::xml_node c = m->cell(sheet, *at, true);
    // Without this the appended t could double an existing one, and an old formula or value would
    // remain beside the new index.
    Impl::emptyCell(c);
    c.append_attribute("t").set_value("s");
    c.append_child("v").text().set(index);
    return Status::Ok();
}

Status XlsxWorkbook::Clear(int sheet, const std::string& address)
{
    if (Status s = m->useSheet(sheet); !s)
        return s;
    const auto at = CellAddress::Parse(address);
    if (!at)
        return Status::Error("单元格地址\"" + address + "\"无效");
    // Clearing does not create a cell; an existing one keeps its element and with it its format.
    if (pugi::xml_node c = m->cell(sheet, *at, false))
        Impl::emptyCell(c);
    return Status::Ok();
}

Status XlsxWorkbook::Merge(int sheet, const std::string& range)
{
    if (Status s = m->useSheet(sheet); !s)
        return s;
    const auto wanted = CellRange::Parse(range);
    if (!wanted)
        return Status::Error("单元格区域\"" + range + "\"无效");
    pugi::xml_node worksheet = m->sheetAt(sheet).doc->child("worksheet");
    pugi::xml_node merges = worksheet.child("mergeCells");
    // The existing ranges are checked before anything is added: the same range again succeeds
    // without a change, a partial overlap is an error. With A1:B2 merged, B2:C3 is refused because
    // both hold B2. A ref that cannot be parsed is passed over.
    for (pugi::xml_node merge : merges.children("mergeCell")) {
        const auto existing = CellRange::Parse(merge.attribute("ref").value());
        if (!existing)
            continue;
        if (*existing == *wanted)
            return Status::Ok();
        if (existing->Overlaps(*wanted))
            return Status::Error("单元格区域 " + wanted->ToString() + " 与已合并的区域 " + existing->ToString() +
                                 " 重叠");
    }
    if (!merges) {
        // The new element goes before the first child that must follow it, or at the end when
        // there is none.
        pugi::xml_node next;
        for (pugi::xml_node child : worksheet.children()) {
            const std::string childName = child.name();
            if (std::find(std::begin(kAfterMergeCells), std::end(kAfterMergeCells), childName) !=
                std::end(kAfterMergeCells)) {
                next = child;
                break;
            }
        }
        merges = next ? worksheet.insert_child_before("mergeCells", next) : worksheet.append_child("mergeCells");
        merges.append_attribute("count");
    }
    merges.append_child("mergeCell").append_attribute("ref").set_value(wanted->ToString().c_str());
    // Counted anew rather than raised by one, so a count that was wrong or missing in the file is
    // put right.
    int count = 0;
    for ([[maybe_unused]] pugi::xml_node merge : merges.children("mergeCell"))
        ++count;
    (merges.attribute("count") ? merges.attribute("count") : merges.append_attribute("count")).set_value(count);
    return Status::Ok();
}

std::vector<std::string> XlsxWorkbook::MergedRanges(int sheet) const
{
    std::vector<std::string> ranges;
    // An unknown sheet and one that cannot be read give an empty list, the same as a sheet without
    // merges.
    if (!m->useSheet(sheet))
        return ranges;
    for (pugi::xml_node merge : m->sheetAt(sheet).doc->child("worksheet").child("mergeCells").children("mergeCell"))
        ranges.push_back(merge.attribute("ref").value());
    return ranges;
}

std::string XlsxWorkbook::PrintArea(int sheet) const
{
    // checkSheet is enough: defined names live in the workbook part, so no sheet tree is read. The
    // result is the name's formula text, sheet name included, such as "'Data'!$A$1:$C$9".
    if (!m->checkSheet(sheet))
        return {};
    for (pugi::xml_node n : m->sheetAt(sheet).localNames)
        if (std::string(n.attribute("name").value()) == kPrintArea)
            return n.text().get();
    return {};
}
