// Read access to a WordNet 3.0 database in its plain-text form
// (index.<pos> and data.<pos>).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace wngen {

// Parts of speech in the order in which a definition lists them.
enum class Pos { Noun, Verb, Adj, Adv };
inline constexpr std::array<Pos, 4> kAllPos{Pos::Noun, Pos::Verb, Pos::Adj, Pos::Adv};

// One line of an index file: a lemma and its synsets in sense order.
struct IndexLine {
    std::string lemma;            // lower case, words joined by '_'
    int taggedSenses = 0;         // senses with a frequency count in the tagged corpora
    std::vector<long> offsets;    // byte offsets into the data file, sense 1 first
};

struct Synset {
    std::vector<std::string> words;  // as written, '_' between words, no adjective marker
    std::string gloss;               // definition and examples, as in the file
};

class Database final {
public:
    // Loads the four index and data files; throws std::runtime_error on a
    // missing file or a malformed line.
    explicit Database(const std::string& directory);

    const std::vector<IndexLine>& Index(Pos pos) const { return index_[Slot(pos)]; }
    Synset ReadSynset(Pos pos, long offset) const;

private:
    static std::size_t Slot(Pos pos) { return static_cast<std::size_t>(pos); }

    std::array<std::vector<IndexLine>, 4> index_;
    std::array<std::string, 4> data_;
};

}  // namespace wngen
