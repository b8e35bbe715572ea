/*
 * Reads the four parts of speech of a WordNet database in plain-text form. The constructor parses
 * every index file into IndexLine records and keeps each data file whole in memory. ReadSynset
 * later parses the single data line found at a byte offset taken from an IndexLine. Files are read
 * in binary mode, so those offsets are byte positions in the kept strings. Malformed lines that
 * the parsers detect throw std::runtime_error, usually naming the line.
 */
#include "WordNet.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace wngen {
namespace {

constexpr std::array<const char*, 4> kFileSuffix{"noun", "verb", "adj", "adv"};

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Runs of spaces separate fields, leading and trailing spaces are ignored, and no empty field is
// produced.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
        const std::size_t end = line.find(' ', pos);
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        if (stop > pos)
            fields.push_back(line.substr(pos, stop - pos));
        pos = stop;
    }
    return fields;
}

// Accepts decimal digits, and lowercase 'a' to 'f' only when base is 16; any other character,
// including a sign, throws.
long ToNumber(std::string_view field, int base, std::string_view context)
{
    if (field.empty())
        throw std::runtime_error("empty number in: " + std::string(context));
    long value = 0;
    for (const char c : field) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0 || digit >= base)
            throw std::runtime_error("bad number in: " + std::string(context));
        value = value * base + digit;
    }
    return value;
}

// index line: lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt synset_offset...
IndexLine ParseIndexLine(std::string_view line)
{
    const auto f = SplitFields(line);
    // Six fields guarantee that f[2] and f[3] exist before they are read.
    if (f.size() < 6)
        throw std::runtime_error("short index line: " + std::string(line));
    const auto synsets = static_cast<std::size_t>(ToNumber(f[2], 10, line));
    const auto pointers = static_cast<std::size_t>(ToNumber(f[3], 10, line));
    const std::size_t first = 6 + pointers;
    // Example: with p_cnt 2 the pointer symbols are f[4] and f[5], sense_cnt is f[6], tagsense_cnt
    // is f[7] and the offsets start at f[8], so the line must hold exactly 8 + synset_cnt fields.
    // This check also keeps f[5 + pointers] in range before it is read.
    if (f.size() != first + synsets)
        throw std::runtime_error("index line with wrong field count: " + std::string(line));
    IndexLine entry;
    entry.lemma = std::string(f[0]);
    entry.taggedSenses = static_cast<int>(ToNumber(f[5 + pointers], 10, line));
    for (std::size_t i = first; i < f.size(); ++i)
        entry.offsets.push_back(ToNumber(f[i], 10, line));
    return entry;
}

// Adjectives may carry a syntactic marker: "galore(ip)".
std::string_view WithoutMarker(std::string_view word)
{
    // Removes a trailing parenthesised part only when at least one character precedes it:
    // "galore(ip)" becomes "galore", while a word starting with '(' is kept whole.
    if (!word.empty() && word.back() == ')') {
        const std::size_t open = word.rfind('(');
        if (open != std::string_view::npos && open > 0)
            return word.substr(0, open);
    }
    return word;
}

}  // namespace

Database::Database(const std::string& directory)
{
    for (const Pos pos : kAllPos) {
        const std::string suffix = kFileSuffix[Slot(pos)];
        // The index text is parsed and then dropped; the data text is kept in data_ for
        // ReadSynset.
        const std::string index = ReadWhole(directory + "/index." + suffix);
        data_[Slot(pos)] = ReadWhole(directory + "/data." + suffix);

        std::string_view rest(index);
        // Lines are split on '\n' only; a final line without a newline is still parsed.
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            // The licence header lines begin with a space.
            if (line.empty() || line.front() == ' ')
                continue;
            index_[Slot(pos)].push_back(ParseIndexLine(line));
        }
    }
}

// data line: offset lex_filenum ss_type w_cnt(hex) word lex_id ... p_cnt ... | gloss
Synset Database::ReadSynset(Pos pos, long offset) const
{
    const std::string& data = data_[Slot(pos)];
    if (offset < 0 || static_cast<std::size_t>(offset) >= data.size())
        throw std::runtime_error("synset offset out of range");
    const std::string_view all(data);
    const std::size_t start = static_cast<std::size_t>(offset);
    const std::size_t end = all.find('\n', start);
    const std::string_view line = all.substr(start, end == std::string_view::npos ? end : end - start);

    const std::size_t bar = line.find(" | ");
    if (bar == std::string_view::npos)
        throw std::runtime_error("synset without gloss: " + std::string(line));
    const auto f = SplitFields(line.substr(0, bar));
    // The first field must repeat the offset, which confirms that the offset points at the start
    // of a synset line rather than into one.
    if (f.size() < 4 || ToNumber(f[0], 10, line) != offset)
        throw std::runtime_error("no synset at offset " + std::to_string(offset));
    // w_cnt is hexadecimal, and each word is followed by its lex_id, so words sit at f[4], f[6]
    // and so on; "0a" (ten words) needs at least 24 fields.
    const auto words = static_cast<std::size_t>(ToNumber(f[3], 16, line));
    if (f.size() < 4 + 2 * words)
        throw std::runtime_error("short synset line: " + std::string(line));

    Synset synset;
    for (std::size_t i = 0; i < words; ++i)
        synset.words.emplace_back(WithoutMarker(f[4 + 2 * i]));
    std::string_view gloss = line.substr(bar + 3);
    // Trailing spaces and a CR left by CRLF line ends are dropped from the gloss.
    while (!gloss.empty() && (gloss.back() == ' ' || gloss.back() == '\r'))
        gloss.remove_suffix(1);
    synset.gloss = std::string(gloss);
    return synset;
}

}  // namespace wngen
