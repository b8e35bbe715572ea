// The whole search over the compiled-in word list, index against plain scan.
#include "Check.h"
#include "tests/PlainScan.h"
#include "window/SearchIndex.h"

#include <cstdint>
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

bool Has(const std::string& text, const std::string& sub)
{
    return !sub.empty() && text.find(sub) != std::string::npos;
}

// The plain scan, with each field folded once up front and the library's
// find, so a run stays quick.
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
    // itself checked.
    if (data[0] >= 0xF0)
        FUZZ_CHECK(fast == plain::Search(text::StoreTables(), static_cast<plain::Method>(method), query));
    return 0;
}
