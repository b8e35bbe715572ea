// The whole search over the compiled-in word list, index against plain scan.
#include "Check.h"
#include "tests/PlainScan.h"
#include "window/SearchIndex.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Folded {
    const TWendix* entry;
    std::size_t table;
    std::string word;
    std::string meaning;
};

// The C library's memmem is not built with the fuzzer's coverage, so a whole
// pass over the store costs a few milliseconds even for a long query.
bool Has(const std::string& text, const std::string& sub)
{
    return !sub.empty() && memmem(text.data(), text.size(), sub.data(), sub.size()) != nullptr;
}

// The plain scan, with each field folded once up front and memmem, so a run
// stays quick enough for libFuzzer to reach long queries.
std::vector<const TWendix*> PlainFind(text::SearchMethod method, std::string_view query)
{
    static const std::vector<Folded> all = [] {
        std::vector<Folded> out;
        const auto tables = text::StoreTables();
        for (std::size_t t = 0; t < tables.size(); ++t) {
            for (const TWendix& e : tables[t])
                out.push_back({&e, t, plain::Lower(e.Word), plain::Lower(plain::MeaningOf(e))});
        }
        return out;
    }();
    std::vector<const TWendix*> found;
    if (query.empty())
        return found;
    const std::string q = plain::Lower(query);
    const std::vector<std::string> pieces = plain::Pieces(query);
    for (const Folded& f : all) {
        bool match = false;
        switch (method) {
        case text::SearchMethod::Exact:
            match = q[0] >= 'a' && q[0] <= 'z' && f.table == static_cast<std::size_t>(q[0] - 'a')
                    && plain::StartsWith(f.word, q);
            break;
        case text::SearchMethod::Related:
            match = Has(f.word, q);
            break;
        case text::SearchMethod::ContainingText:
            match = Has(f.meaning, q);
            break;
        case text::SearchMethod::WordParsing:
            match = !pieces.empty();
            for (const std::string& piece : pieces)
                match = match && Has(f.meaning, piece);
            break;
        }
        if (match)
            found.push_back(f.entry);
    }
    return found;
}

// The table the untouched scan compares on: for Exact the one the query's
// first letter picks (any other finds nothing either way), else one chosen by
// the query's length so a run visits them all.
std::size_t OneTable(text::SearchMethod method, std::string_view query)
{
    const std::string q = plain::Lower(query.substr(0, 1));
    if (method == text::SearchMethod::Exact && !q.empty() && q[0] >= 'a' && q[0] <= 'z')
        return static_cast<std::size_t>(q[0] - 'a');
    return query.size() % 26;
}

std::vector<const TWendix*> InTable(const std::vector<const TWendix*>& found, std::size_t table)
{
    const std::span<const TWendix> entries = text::StoreTables()[table];
    const std::less<const TWendix*> before;
    std::vector<const TWendix*> out;
    for (const TWendix* e : found) {
        if (!entries.empty() && !before(e, entries.data()) && before(e, entries.data() + entries.size()))
            out.push_back(e);
    }
    return out;
}

std::vector<const TWendix*> PlainInOneTable(std::size_t table, text::SearchMethod method, std::string_view query)
{
    plain::Tables one{};
    one[table] = text::StoreTables()[table];
    return plain::Search(one, static_cast<plain::Method>(method), query);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 256)
        return 0;
    const auto method = static_cast<text::SearchMethod>(data[0] % 4);
    const std::string_view query(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto fast = text::SearchIndex::Store().Find(method, query);
    FUZZ_CHECK(fast == PlainFind(method, query));
    // Now and then the untouched plain scan too, so the shortcut above is
    // itself checked. Over the whole store it folds every definition anew,
    // half a second under the sanitizers, so it takes one letter's table: the
    // Exact query's own letter, another table for the other methods.
    if (data[0] >= 0xF0) {
        const std::size_t table = OneTable(method, query);
        FUZZ_CHECK(InTable(fast, table) == PlainInOneTable(table, method, query));
    }
    return 0;
}
