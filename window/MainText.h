// Text routines of the dictionary window, on 8-bit (Windows-1252) text. No Qt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace text {

// "A" to "Z" become "a" to "z"; every other byte, 128 to 255 included, stays.
std::string Fold(std::string_view text);

// The first query.size() characters of text equal the query (non-empty query).
bool BeginsWith(std::string_view text, std::string_view query);

// sub occurs in text; an empty sub is contained in nothing.
bool Contains(std::string_view text, std::string_view sub);

// Removes every character of code 32 or less from both ends (the no-break
// space, 160, stays).
std::string_view TrimBlanks(std::string_view text);

// The Word Parsing pieces of a query: folded, trimmed, cut at every space, CR
// and LF (an LF right after a space or CR belongs to that break); empty pieces
// kept.
std::vector<std::string> QueryPieces(std::string_view query);

// Word Parsing test: every piece of the query occurs in the folded text;
// false when the query has no piece.
bool ContainsAllWords(std::string_view query, std::string_view text);

// 1-based start positions of every occurrence of sub in text, overlapping ones
// included, compared exactly; empty for an empty sub or text.
std::vector<int> PosList(std::string_view sub, std::string_view text);
int PosCount(std::string_view sub, std::string_view text);

}  // namespace text
