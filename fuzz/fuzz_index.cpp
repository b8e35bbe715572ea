// The search index over word lists made from the input, against the plain
// scan: arbitrary bytes, lengths and table sizes, NULs in headwords.
#include "Check.h"
#include "platform/Collation.h"
#include "tests/PlainScan.h"
#include "window/SearchIndex.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string query = input.ConsumeRandomLengthString(48);

    std::deque<std::string> texts;  // stable addresses for the entries
    std::array<std::vector<TWendix>, 26> letters;
    const int count = input.ConsumeIntegralInRange(0, 48);
    for (int i = 0; i < count && input.remaining_bytes() > 0; ++i) {
        const auto letter = input.ConsumeIntegralInRange<std::size_t>(0, 25);
        const std::string& word = texts.emplace_back(input.ConsumeRandomLengthString(40));
        const std::string& meaning = texts.emplace_back(input.ConsumeRandomLengthString(400));
        letters[letter].push_back(TWendix{word, meaning.c_str()});
    }
    text::LetterTables tables;
    plain::Tables plainTables;
    for (std::size_t t = 0; t < 26; ++t)
        tables[t] = plainTables[t] = letters[t];

    const text::SearchIndex index(tables);
    for (const auto method : {text::SearchMethod::Exact, text::SearchMethod::Related,
                              text::SearchMethod::ContainingText, text::SearchMethod::WordParsing}) {
        FUZZ_CHECK(index.Find(method, query) == plain::Search(plainTables, static_cast<plain::Method>(method), query));
    }

    // Ranks: every entry a distinct place, in list order, ties in walk order.
    std::vector<const TWendix*> walk;
    for (const auto& table : letters) {
        for (const TWendix& e : table)
            walk.push_back(&e);
    }
    std::vector<const TWendix*> byRank(walk.size(), nullptr);
    for (const TWendix* e : walk) {
        const std::uint32_t rank = index.Rank(e);
        FUZZ_CHECK(rank < byRank.size() && byRank[rank] == nullptr);
        byRank[rank] = e;
    }
    auto walkIndex = [&walk](const TWendix* e) { return std::find(walk.begin(), walk.end(), e) - walk.begin(); };
    for (std::size_t i = 1; i < byRank.size(); ++i) {
        FUZZ_CHECK(!platform::FoldedLess(byRank[i]->Word, byRank[i - 1]->Word));
        if (!platform::FoldedLess(byRank[i - 1]->Word, byRank[i]->Word))
            FUZZ_CHECK(walkIndex(byRank[i - 1]) < walkIndex(byRank[i]));
    }
    return 0;
}
