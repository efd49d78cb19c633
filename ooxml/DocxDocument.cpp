/*
 * Opens a Word package, edits the XML tree of its main document part and writes the package back.
 * Open must succeed first: it finds the part through the package relationships and parses it into
 * the Impl, whose tree the other methods read and change in place. Word replacement flattens each
 * paragraph's runs into one searched string with a table of pieces, finds the matches there and
 * maps them back to the runs. The bookmark and paragraph insertions add new runs that borrow the
 * format of a neighbour. Edits reach the package only in Save.
 */
#include "ooxml/DocxDocument.h"

#include "ooxml/XmlPart.h"
#include "ooxml/ZipPackage.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* kRelOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
// Marks a tab, a break or any other non-text piece of a run in the searched text, so that no
// word is found across it.
constexpr char kNotText = '\x01';

// Folds ASCII letters only, one byte to one byte, so offsets in the folded copy are also offsets
// in the original and the bytes of Chinese UTF-8 text stay as they are.
char folded(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The runs of a paragraph in reading order, also those inside hyperlinks, insertions, fields or
// content controls; not those of paragraphs nested in text boxes.
void collectRuns(pugi::xml_node node, std::vector<pugi::xml_node>& runs)
{
    for (pugi::xml_node child : node.children()) {
        const char* name = child.name();
        if (std::strcmp(name, "w:r") == 0)
            runs.push_back(child);
        else if (std::strcmp(name, "w:p") != 0 && std::strcmp(name, "w:pPr") != 0 && child.type() == pugi::node_element)
            collectRuns(child, runs);
    }
}

// Goes down through tables and content controls but stops at a paragraph or a run, so a paragraph
// in a text box is not listed and no listed paragraph contains another.
void collectParagraphs(pugi::xml_node node, std::vector<pugi::xml_node>& paragraphs)
{
    for (pugi::xml_node child : node.children()) {
        if (std::strcmp(child.name(), "w:p") == 0)
            paragraphs.push_back(child);
        else if (std::strcmp(child.name(), "w:r") != 0 && child.type() == pugi::node_element)
            collectParagraphs(child, paragraphs);
    }
}

// One piece of a paragraph's text: a <w:t> (node set) or a non-text piece.
struct Piece
{
    pugi::xml_node text; // the w:t, or null for a tab, break or other piece
    std::size_t start;   // offset in the paragraph's searched text
    std::size_t length;
};

// Flattens the runs into searched and records where each piece lies in it. Runs holding "Ho", a
// tab and "le 1" give pieces at 0, 2 and 3 with lengths 2, 1 and 4. The offsets describe the text
// before any edit and are not updated by later replacements.
std::vector<Piece> piecesOf(const std::vector<pugi::xml_node>& runs, std::string& searched)
{
    std::vector<Piece> pieces;
    searched.clear();
    for (pugi::xml_node run : runs)
        for (pugi::xml_node child : run.children()) {
            const char* name = child.name();
            if (std::strcmp(name, "w:rPr") == 0)
                continue;
            if (std::strcmp(name, "w:t") == 0) {
                const std::string text = child.text().get();
                pieces.push_back({child, searched.size(), text.size()});
                searched += text;
            } else if (std::strcmp(name, "w:tab") == 0 || std::strcmp(name, "w:br") == 0 ||
                       std::strcmp(name, "w:cr") == 0 || std::strcmp(name, "w:sym") == 0 ||
                       std::strcmp(name, "w:drawing") == 0 || std::strcmp(name, "w:fldChar") == 0 ||
                       std::strcmp(name, "w:instrText") == 0) {
                pieces.push_back({{}, searched.size(), 1});
                searched += kNotText;
            }
        }
    return pieces;
}

void setText(pugi::xml_node t, const std::string& text)
{
    t.text().set(text.c_str());
    // Without this attribute Word may drop spaces at the ends of the text, and splitting a run at
    // a word often leaves a space there.
    if (!t.attribute("xml:space"))
        t.append_attribute("xml:space").set_value("preserve");
}

// The run properties of run with bold switched off, placed where the schema wants them.
void copyPropertiesNotBold(pugi::xml_node from, pugi::xml_node to, bool notBold)
{
    pugi::xml_node props = from.child("w:rPr");
    // The properties must be the first child of a run, so they are prepended.
    pugi::xml_node copy = props ? to.prepend_copy(props) : to.prepend_child("w:rPr");
    if (!notBold) {
        // The source had no properties, so the empty element just made is taken away again.
        if (!props)
            to.remove_child(copy);
        return;
    }
    // Removing the bold marks is not enough, because a style could still make the text bold. An
    // explicit "0" is written below to override it.
    copy.remove_child("w:b");
    copy.remove_child("w:bCs");
    pugi::xml_node after;
    // Finds the last of the style and font elements, which the schema puts before w:b. With
    // neither present, w:b goes first.
    for (pugi::xml_node child : copy.children())
        if (std::strcmp(child.name(), "w:rStyle") == 0 || std::strcmp(child.name(), "w:rFonts") == 0)
            after = child;
    pugi::xml_node b = after ? copy.insert_child_after("w:b", after) : copy.prepend_child("w:b");
    b.append_attribute("w:val").set_value("0");
    copy.insert_child_after("w:bCs", b).append_attribute("w:val").set_value("0");
}

// Appends text to run as <w:t>, <w:tab/> and <w:br/> pieces.
void appendText(pugi::xml_node run, const std::string& text)
{
    std::string pending;
    // Writes the collected characters as one w:t before a tab or break is added, which keeps the
    // pieces in order: "a\tb" gives w:t, w:tab, w:t.
    const auto flush = [&] {
        if (!pending.empty())
            setText(run.append_child("w:t"), pending);
        pending.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            flush();
            run.append_child("w:tab");
        } else if (c == '\r' || c == '\n') {
            flush();
            run.append_child("w:br");
            // "\r\n" makes one break, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            pending += c;
        }
    }
    flush();
}

// A new run after `after` (inside the same parent) holding text in the format of model.
pugi::xml_node newRunAfter(pugi::xml_node after, pugi::xml_node model, const std::string& text, bool notBold)
{
    pugi::xml_node run = after.parent().insert_child_after("w:r", after);
    if (model)
        copyPropertiesNotBold(model, run, notBold);
    appendText(run, text);
    return run;
}

// A found word as a byte range of the searched text. The new text is borrowed from the caller's
// word list, so a match must not outlive the ReplaceWords call.
struct Match
{
    std::size_t start;
    std::size_t length;
    const std::string* text;
};
}

struct DocxDocument::Impl
{
    ZipPackage package;
    // Name of the main part without a leading slash, set by Open and used again by Save to put the
    // part back in its place.
    std::string documentPart;
    pugi::xml_document document;

    pugi::xml_node body() const { return document.child("w:document").child("w:body"); }

    std::vector<pugi::xml_node> paragraphs() const
    {
        std::vector<pugi::xml_node> list;
        collectParagraphs(body(), list);
        return list;
    }

    // Gives the first bookmark of that name in document order, or a null node. The name is
    // compared exactly, including case.
    pugi::xml_node bookmark(const std::string& name) const
    {
        return body().find_node([&](pugi::xml_node n) {
            return std::strcmp(n.name(), "w:bookmarkStart") == 0 && name == n.attribute("w:name").value();
        });
    }

    // Unlike piecesOf, this gives tabs and breaks as '\t' and '\n' and leaves out drawings,
    // symbols and field codes.
    static std::string paragraphText(pugi::xml_node p)
    {
        std::vector<pugi::xml_node> runs;
        collectRuns(p, runs);
        std::string text;
        for (pugi::xml_node run : runs)
            for (pugi::xml_node child : run.children()) {
                if (std::strcmp(child.name(), "w:t") == 0)
                    text += child.text().get();
                else if (std::strcmp(child.name(), "w:tab") == 0)
                    text += '\t';
                else if (std::strcmp(child.name(), "w:br") == 0 || std::strcmp(child.name(), "w:cr") == 0)
                    text += '\n';
            }
        return text;
    }

    // Replaces one found word: the text before it stays in its run, the new text follows in a
    // run of its own, and the text after it goes on in a run of the last piece's format.
    static void replace(const std::vector<Piece>& pieces, const Match& match)
    {
        // Take "ab HO" at 0 and "LE cd" at 5, with "HOLE" found at 3: end is 7, the first piece
        // keeps "ab ", the last keeps its text from byte 2, " cd", and the new run stands between
        // them. Both loops below stop because a match always lies inside the pieces.
        const std::size_t end = match.start + match.length;
        std::size_t first = 0;
        // An empty w:t, or one that ends just where the word starts, does not hold the word's
        // first byte and is passed over.
        while (!(pieces[first].text && pieces[first].start <= match.start &&
                 match.start < pieces[first].start + pieces[first].length))
            ++first;
        std::size_t last = first;
        while (!(pieces[last].text && end <= pieces[last].start + pieces[last].length))
            ++last;
        pugi::xml_node firstText = pieces[first].text;
        pugi::xml_node firstRun = firstText.parent();
        const std::string firstValue = firstText.text().get();
        setText(firstText, firstValue.substr(0, match.start - pieces[first].start));

        // What follows the word's first piece inside its run moves to a run of the same format
        // after it, so the new text can stand between them.
        pugi::xml_node rest = firstRun.parent().insert_child_after("w:r", firstRun);
        copyPropertiesNotBold(firstRun, rest, false);
        // Compares with the current value, not the recorded length, because a later match in the
        // same piece may already have cut it short.
        if (first == last && end < pieces[first].start + firstValue.size())
            setText(rest.append_child("w:t"), firstValue.substr(end - pieces[first].start));
        // The next sibling is read before the move, which relinks the node. Moving rather than
        // copying keeps the handles in pieces valid for the matches still to be handled.
        for (pugi::xml_node next = firstText.next_sibling(); next;) {
            pugi::xml_node following = next.next_sibling();
            rest.append_move(next);
            next = following;
        }
        if (first != last) {
            // Pieces wholly inside the word are emptied but not removed, so their handles stay
            // usable.
            for (std::size_t i = first + 1; i < last; ++i)
                if (pieces[i].text)
                    setText(pieces[i].text, "");
            const std::string lastValue = pieces[last].text.text().get();
            setText(pieces[last].text, lastValue.substr(end - pieces[last].start));
        }
        // Nothing followed the word in its run, so a rest holding no more than properties is
        // removed.
        if (!rest.first_child() || (rest.first_child() == rest.child("w:rPr") && !rest.child("w:rPr").next_sibling()))
            rest.parent().remove_child(rest);
        // Inserted directly after the first run, and so before rest. The new text takes that run's
        // format with bold switched off, even where the word was bold.
        newRunAfter(firstRun, firstRun, *match.text, true);
    }
};

DocxDocument::DocxDocument() : m(std::make_unique<Impl>()) {}
DocxDocument::~DocxDocument() = default;

Status DocxDocument::Open(const std::filesystem::path& path)
{
    // Starts from an empty state, so nothing of a document opened earlier remains, even when this
    // Open fails.
    m = std::make_unique<Impl>();
    if (Status s = m->package.Open(path); !s)
        return s;
    const std::string file = path.string();
    pugi::xml_document rels;
    const std::string* relsBytes = m->package.Find("_rels/.rels");
    if (!relsBytes)
        return Status::Error("文件 " + file + " 不是有效的 Word 文档: 缺少部件 _rels/.rels");
    if (Status s = XmlPart::Parse(*relsBytes, "_rels/.rels", rels); !s)
        return s;
    for (pugi::xml_node rel : rels.child("Relationships").children("Relationship"))
        if (std::string(rel.attribute("Type").value()) == kRelOfficeDocument) {
            m->documentPart = rel.attribute("Target").value();
            // A target may be written from the package root: "/word/document.xml" is looked up as
            // "word/document.xml".
            if (!m->documentPart.empty() && m->documentPart[0] == '/')
                m->documentPart.erase(0, 1);
        }
    const std::string* bytes = m->documentPart.empty() ? nullptr : m->package.Find(m->documentPart);
    if (!bytes)
        return Status::Error("文件 " + file + " 不是有效的 Word 文档: 没有正文部件");
    if (Status s = XmlPart::Parse(*bytes, m->documentPart, m->document); !s)
        return s;
    // Elements are matched by their literal "w:" names, so a part that uses another prefix is
    // refused here too.
    if (!m->body())
        return Status::Error("文件 " + file + " 不是有效的 Word 文档: 正文为空");
    return Status::Ok();
}

Status DocxDocument::Save(const std::filesystem::path& path)
{
    // The package holds the old bytes of the part until this point. The tree stays loaded, so
    // editing and saving can go on afterwards.
    m->package.Put(m->documentPart, XmlPart::Serialize(m->document));
    return m->package.SaveAs(path);
}

Status DocxDocument::ReplaceWords(const std::vector<std::pair<std::string, std::string>>& words, int* count)
{
    // Longer words first, so that one word that begins another never takes its place.
    std::vector<const std::pair<std::string, std::string>*> order;
    for (const auto& word : words)
        if (!word.first.empty())
            order.push_back(&word);
    // The sort is stable: of two equal words the one given first wins.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->first.size() > b->first.size(); });

    int replaced = 0;
    for (pugi::xml_node paragraph : m->paragraphs()) {
        std::vector<pugi::xml_node> runs;
        collectRuns(paragraph, runs);
        std::string searched;
        const std::vector<Piece> pieces = piecesOf(runs, searched);
        std::string lower(searched.size(), ' ');
        std::transform(searched.begin(), searched.end(), lower.begin(), folded);

        std::vector<Match> matches;
        // Scans left to right and continues after each match, so matches never overlap. With the
        // words "ab" and "abc", the text "xabcab" gives "abc" at 1 and "ab" at 4. All matches are
        // found before any edit, so inserted text is not searched again.
        for (std::size_t at = 0; at < lower.size();) {
            const std::pair<std::string, std::string>* found = nullptr;
            for (const auto* word : order) {
                const std::string& w = word->first;
                if (lower.size() - at >= w.size() &&
                    std::equal(w.begin(), w.end(), lower.begin() + std::ptrdiff_t(at),
                               [](char a, char b) { return folded(a) == b; })) {
                    found = word;
                    break;
                }
            }
            if (found) {
                matches.push_back({at, found->first.size(), &found->second});
                at += found->first.size();
            } else {
                ++at;
            }
        }
        // From the last to the first: each replacement leaves the text before it untouched.
        for (auto it = matches.rbegin(); it != matches.rend(); ++it)
            Impl::replace(pieces, *it);
        replaced += int(matches.size());
    }
    if (count)
        *count = replaced;
    return Status::Ok();
}

int DocxDocument::BookmarkCount() const
{
    int count = 0;
    for ([[maybe_unused]] pugi::xpath_node n : m->body().select_nodes(".//w:bookmarkStart"))
        ++count;
    return count;
}

bool DocxDocument::HasBookmark(const std::string& name) const
{
    return bool(m->bookmark(name));
}

Status DocxDocument::TypeAtBookmark(const std::string& name, const std::string& text)
{
    // The bookmark itself stays in place and text goes in right after its start, so a second call
    // at the same bookmark puts its text before that of the first.
    pugi::xml_node start = m->bookmark(name);
    if (!start)
        return Status::Error("文档中没有书签 " + name);
    pugi::xml_node paragraph = start.parent();
    pugi::xml_node after = start;
    if (std::strcmp(paragraph.name(), "w:p") != 0) {
        // A bookmark between paragraphs: the text goes to the start of the next one.
        paragraph = start.next_sibling("w:p");
        // No paragraph follows among the siblings, so an empty one is made to hold the text.
        if (!paragraph)
            paragraph = start.parent().insert_child_after("w:p", start);
        // Text must come after the paragraph properties. When there are none, after is null and
        // the run is prepended below.
        after = paragraph.child("w:pPr");
    }
    // The text takes the format of the run it joins: the one after the bookmark, else before.
    pugi::xml_node model;
    // The search for a model comes before the new run is inserted; otherwise that run would be
    // found as its own model.
    for (pugi::xml_node n = after ? after.next_sibling() : paragraph.first_child(); n && !model; n = n.next_sibling())
        if (std::strcmp(n.name(), "w:r") == 0)
            model = n;
    for (pugi::xml_node n = after ? after.previous_sibling() : pugi::xml_node(); n && !model; n = n.previous_sibling())
        if (std::strcmp(n.name(), "w:r") == 0)
            model = n;
    pugi::xml_node run = after ? paragraph.insert_child_after("w:r", after) : paragraph.prepend_child("w:r");
    if (model)
        copyPropertiesNotBold(model, run, false);
    appendText(run, text);
    return Status::Ok();
}

Status DocxDocument::InsertParagraphAfter(const std::string& marker, const std::string& text)
{
    // Only the first paragraph containing the marker gets a follower. The marker is matched with
    // case, and may span several runs because the paragraph's text is joined first.
    for (pugi::xml_node paragraph : m->paragraphs()) {
        if (Impl::paragraphText(paragraph).find(marker) == std::string::npos)
            continue;
        pugi::xml_node added = paragraph.parent().insert_child_after("w:p", paragraph);
        // Copied before the run is added, as the properties have to lead the paragraph.
        if (pugi::xml_node props = paragraph.child("w:pPr"))
            added.append_copy(props);
        // Takes the paragraph's first direct run. When its runs all sit inside hyperlinks or the
        // like, the new text gets no run properties.
        pugi::xml_node model = paragraph.child("w:r");
        pugi::xml_node run = added.append_child("w:r");
        if (model)
            copyPropertiesNotBold(model, run, false);
        appendText(run, text);
        return Status::Ok();
    }
    return Status::Error("文档中没有含\"" + marker + "\"的段落");
}

std::string DocxDocument::Text() const
{
    std::string text;
    // Each paragraph ends with a line feed, so an empty one still shows as an empty line.
    for (pugi::xml_node paragraph : m->paragraphs())
        text += Impl::paragraphText(paragraph) + "\n";
    return text;
}
