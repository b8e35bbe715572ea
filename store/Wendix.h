// The compiled-in word list: one table of entries per initial letter.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// One dictionary entry. Both fields point at constant program data.
struct TWendix {
    std::string_view Word;   // the headword, exactly as listed and searched
    const char* Meaning;     // definition text, lines separated by a single CR, NUL-terminated
};

#include "store/WendixTables.h"

namespace store {

constexpr int LetterCount = 26;

// The table of letter 'a' + index; an empty span for an index outside 0..25.
std::span<const TWendix> TableByLetter(int index);

// Sum of the twenty-six table lengths.
std::size_t TotalEntries();

}  // namespace store
