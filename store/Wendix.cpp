/*
 * Gathers the twenty-six letter tables into one array in alphabet order, each span sized by its
 * array's declared length.
 */
#include "store/Wendix.h"

#include <array>

namespace store {
namespace {

constexpr std::array<std::span<const TWendix>, LetterCount> kTables{{
    WendixA, WendixB, WendixC, WendixD, WendixE, WendixF, WendixG, WendixH, WendixI,
    WendixJ, WendixK, WendixL, WendixM, WendixN, WendixO, WendixP, WendixQ, WendixR,
    WendixS, WendixT, WendixU, WendixV, WendixW, WendixX, WendixY, WendixZ,
}};

}  // namespace

std::span<const TWendix> TableByLetter(int index)
{
    // An index of -1 or 26 gives an empty span rather than reading past kTables.
    if (index < 0 || index >= LetterCount)
        return {};
    return kTables[static_cast<std::size_t>(index)];
}

std::size_t TotalEntries()
{
    std::size_t total = 0;
    for (const auto& table : kTables)
        total += table.size();
    return total;
}

}  // namespace store
