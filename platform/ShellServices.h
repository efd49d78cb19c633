#pragma once
// Small services of the application shell that the report export and the investigation import
// call: the program-path readers, the standard names and the comma splitter. No Qt here, so the
// core can take these over unchanged.

#include <string>
#include <vector>

// "Program Path" of "Software\Varnholt\ZUVEK" (a longer value cut to 259 characters). False, with
// path untouched, when the key or value is missing.
bool ReadProgramPath(std::string& path);

// "Program Path" of "Software\Varnholt\QUIRN6", else whatever ReadProgramPath gives. Always true.
bool ReadCadProgramPath(std::string& path);

// "工民建标准" (0), "铁路标准" (1), "公路标准" (2), "水利标准" (3), "公用标准" for any other value.
std::string GetStandardName(int index);

// Splits a comma-separated line. The text is trimmed; an empty text gives -1 and leaves pieces
// as they were. Otherwise pieces becomes one empty element (index 0) followed by the pieces, and
// the result is the index of the last one, which is the number of pieces:
//   "a, b,c" -> 3 with "a", "b", "c" at 1..3;   ",a" -> 2 with "", "a";   "a ,b" -> "a ", "b".
// Only the text after each comma is trimmed, so a piece keeps blanks in front of its comma.
int SplitByComma(const std::string& text, std::vector<std::string>& pieces);
