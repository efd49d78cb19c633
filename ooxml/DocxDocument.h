#pragma once
// A word-processing package (.docx) opened from a template, filled and saved: replacing
// placeholder words in the body and typing text at a bookmark, the operations the fee report
// needs. Texts are literal: nothing in a replacement is read as a pattern or as markup. Inside a
// replacement "\t" becomes a tab and "\r", "\n" or "\r\n" a line break.
//
// Every operation returns a Status whose message is a Chinese text for the user; nothing throws.

#include "platform/Status.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DocxDocument
{
public:
    DocxDocument();
    ~DocxDocument();
    DocxDocument(const DocxDocument&) = delete;
    DocxDocument& operator=(const DocxDocument&) = delete;

    Status Open(const std::filesystem::path& path);
    // Writes the document to path through a temporary file beside it.
    Status Save(const std::filesystem::path& path);

    // Replaces, in one pass over the body (tables included), every occurrence of each word by
    // its text. Words match without regard to the case of ASCII letters and also when the
    // template splits them across runs; a text put in is never searched again, so a
    // replacement that contains another word stays as it is. The new text takes the format of
    // the word's first character, not bold. count (when given) receives the number replaced.
    Status ReplaceWords(const std::vector<std::pair<std::string, std::string>>& words, int* count = nullptr);

    int BookmarkCount() const;
    bool HasBookmark(const std::string& name) const;
    // Types text where the bookmark starts. An error when there is no such bookmark.
    Status TypeAtBookmark(const std::string& name, const std::string& text);
    // Puts text in a new paragraph (formatted as the one found) right after the first paragraph
    // whose text holds marker. An error when no paragraph holds it.
    Status InsertParagraphAfter(const std::string& marker, const std::string& text);

    // The body's text: paragraphs end in "\n", tabs are "\t", line breaks "\n".
    std::string Text() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
