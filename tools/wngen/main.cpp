// wngen OUTPUT_DIR [WORDNET_DIR]
//
// Writes store/WendixTables.h and the five store/Lexmoor_*.cpp units from a
// WordNet 3.0 database (default /usr/share/wordnet, as Debian's wordnet-base
// installs it), then prints the count of each table and the longest entry.
// The same database always gives byte-identical files.
#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "Emit.h"
#include "Entries.h"
#include "WordNet.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [WORDNET_DIR]\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path output = argv[1];
        const wngen::Database database(argc == 3 ? argv[2] : "/usr/share/wordnet");
        const std::vector<wngen::Entry> entries = wngen::BuildEntries(database);
        wngen::WriteStore(entries, output);

        std::array<std::size_t, 26> counts{};
        for (const wngen::Entry& entry : entries) {
            const char c = entry.word.front();
            ++counts[static_cast<std::size_t>(c >= 'a' ? c - 'a' : c - 'A')];
        }
        for (std::size_t i = 0; i < counts.size(); ++i)
            std::printf("%c %zu\n", static_cast<char>('a' + i), counts[i]);
        const auto longest = std::max_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.meaning.size() < b.meaning.size();
        });
        if (longest != entries.end()) {
            const auto lines = 1 + std::count(longest->meaning.begin(), longest->meaning.end(), '\r');
            std::printf("total %zu, longest \"%s\": %td lines, %zu characters\n", entries.size(),
                        longest->word.c_str(), lines, longest->meaning.size());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wngen: %s\n", error.what());
        return 1;
    }
    return 0;
}
