#include "window/MainText.h"

#include "platform/Collation.h"

namespace text {

std::string Fold(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(platform::FoldByte(static_cast<unsigned char>(c)));
    return out;
}

bool BeginsWith(std::string_view text, std::string_view query)
{
    return !query.empty() && text.substr(0, query.size()) == query;
}

bool Contains(std::string_view text, std::string_view sub)
{
    return !sub.empty() && text.find(sub) != std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view text)
{
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string> QueryPieces(std::string_view query)
{
    const std::string folded = Fold(query);
    const std::string_view trimmed = TrimBlanks(folded);
    std::vector<std::string> pieces;
    if (trimmed.empty())
        return pieces;

    std::string piece;
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (c != ' ' && c != '\r' && c != '\n') {
            piece += c;
            continue;
        }
        // CR LF and space LF are one break each, not two.
        if (c == '\n' && i > 0 && (trimmed[i - 1] == ' ' || trimmed[i - 1] == '\r'))
            continue;
        pieces.push_back(std::move(piece));
        piece.clear();
    }
    pieces.push_back(std::move(piece));
    return pieces;
}

bool ContainsAllWords(std::string_view query, std::string_view text)
{
    const std::vector<std::string> pieces = QueryPieces(query);
    if (pieces.empty())
        return false;
    const std::string folded = Fold(text);
    for (const std::string& piece : pieces) {
        if (!Contains(folded, piece))
            return false;
    }
    return true;
}

std::vector<int> PosList(std::string_view sub, std::string_view text)
{
    std::vector<int> positions;
    if (sub.empty() || text.empty())
        return positions;
    // Resume one character after the start of each hit, so overlapping
    // occurrences are all found.
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(sub, from);
        if (at == std::string_view::npos)
            break;
        positions.push_back(static_cast<int>(at + 1));
        from = at + 1;
    }
    return positions;
}

int PosCount(std::string_view sub, std::string_view text)
{
    if (sub.empty())
        return 0;
    int count = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(sub, from);
        if (at == std::string_view::npos)
            return count;
        ++count;
        from = at + 1;
    }
}

}  // namespace text
