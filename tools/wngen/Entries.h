// Turns WordNet lemmas into dictionary entries: choice of words, headword
// form, definition text and table order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "WordNet.h"

namespace wngen {

struct Entry {
    std::string word;     // headword
    std::string meaning;  // definition text, lines separated by CR
};

// Every lemma of at most 30 characters that begins with a letter, holds no
// digit and has a sense with a frequency count, one entry each, sorted by
// HeadwordLess. Throws std::runtime_error when an entry breaks a text rule.
std::vector<Entry> BuildEntries(const Database& database);

// The definition part of a gloss: the examples cut off, characters outside
// the definition text's set mapped, and nothing left that the window would
// take for a label or a sense number.
std::string DefinitionOf(std::string_view gloss);

// Table order: "A"-"Z" folded, every mark before every letter, the marks as
// apostrophe < hyphen < space < period < ( < ) < comma < slash, and a prefix
// before the longer headword.
bool HeadwordLess(std::string_view a, std::string_view b);

// Empty when the entry keeps every rule of the store, else what it breaks.
std::string RuleBroken(const Entry& entry);

}  // namespace wngen
