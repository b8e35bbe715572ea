// Prints what the result export must hold after an Exact search for the
// query given as the one argument: every headword of the query's letter
// table that begins with it, "A" to "Z" folded, in the result list's order,
// each line ended by CR LF.
#include "platform/Collation.h"
#include "store/Wendix.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s QUERY\n", argv[0]);
        return 2;
    }
    std::string query = argv[1];
    for (char& c : query)
        c = static_cast<char>(platform::FoldByte(static_cast<unsigned char>(c)));
    std::vector<std::string_view> words;
    if (!query.empty() && query[0] >= 'a' && query[0] <= 'z') {
        for (const TWendix& entry : store::TableByLetter(query[0] - 'a')) {
            if (entry.Word.size() < query.size())
                continue;
            bool same = true;
            for (std::size_t i = 0; i < query.size() && same; ++i)
                same = platform::FoldByte(static_cast<unsigned char>(entry.Word[i]))
                       == static_cast<unsigned char>(query[i]);
            if (same)
                words.push_back(entry.Word);
        }
    }
    // Equal items keep the order in which the search adds them.
    std::stable_sort(words.begin(), words.end(), platform::FoldedLess);
    for (const std::string_view word : words) {
        std::fwrite(word.data(), 1, word.size(), stdout);
        std::fputs("\r\n", stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
