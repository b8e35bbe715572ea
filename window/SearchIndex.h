// The search methods over the letter tables. Folded copies of the headwords
// and definitions are made once, on first use, in one contiguous buffer each,
// so a search is one fast substring pass mapped back to entries. No Qt.
#pragma once

#include "store/Wendix.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace text {

enum class SearchMethod { Exact, Related, ContainingText, WordParsing };

using LetterTables = std::array<std::span<const TWendix>, 26>;

LetterTables StoreTables();

class SearchIndex final {
public:
    explicit SearchIndex(const LetterTables& tables);
    ~SearchIndex();

    // The index over the compiled-in store, built on the first call.
    static const SearchIndex& Store();

    // The entries the method finds for the query, in walk order (letter order,
    // then table order), each at most once.
    std::vector<const TWendix*> Find(SearchMethod method, std::string_view query) const;

    // Builds the folded copies and the ranks now, so that no later search
    // pays for them; what every search finds stays the same.
    void WarmUp() const;

    // An entry's place in the result list's order (platform::FoldedLess);
    // sorting matches by rank gives the list's order without comparing text.
    // An entry that is not in the index ranks after all others (UINT32_MAX).
    std::uint32_t Rank(const TWendix* entry) const;

private:
    struct Data;
    std::unique_ptr<Data> data_;
};

}  // namespace text
