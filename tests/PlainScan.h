// A deliberately naive search over the letter tables, written step by step
// from the rules of the four methods and sharing no code with the index or
// the text routines, so the two can be compared.
#pragma once

#include "store/Wendix.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plain {

using Tables = std::array<std::span<const TWendix>, 26>;

inline std::string Lower(std::string_view s)
{
    std::string out;
    for (const char c : s) {
        const int code = static_cast<unsigned char>(c);
        out += (code >= 65 && code <= 90) ? static_cast<char>(code + 32) : c;
    }
    return out;
}

// Does sub occur at some position of text? Character by character.
inline bool Occurs(const std::string& text, const std::string& sub)
{
    if (sub.empty())
        return false;
    for (std::size_t start = 0; start + sub.size() <= text.size(); ++start) {
        bool same = true;
        for (std::size_t k = 0; k < sub.size() && same; ++k)
            same = text[start + k] == sub[k];
        if (same)
            return true;
    }
    return false;
}

inline bool StartsWith(const std::string& text, const std::string& query)
{
    if (query.empty() || text.size() < query.size())
        return false;
    for (std::size_t k = 0; k < query.size(); ++k) {
        if (text[k] != query[k])
            return false;
    }
    return true;
}

inline std::string MeaningOf(const TWendix& e)
{
    return e.Meaning != nullptr ? std::string(e.Meaning) : std::string();
}

// Word Parsing pieces: folded, trimmed of codes 0..32, then cut at each
// space, CR or LF, except an LF straight after a space or CR. None when the
// trimmed query is empty.
inline std::vector<std::string> Pieces(std::string_view query)
{
    std::string q = Lower(query);
    std::size_t b = 0, e = q.size();
    while (b < e && static_cast<unsigned char>(q[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(q[e - 1]) <= 32)
        --e;
    q = q.substr(b, e - b);
    if (q.empty())
        return {};
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < q.size(); ++i) {
        const char c = q[i];
        const bool breaks = c == ' ' || c == '\r' || c == '\n';
        if (!breaks) {
            pieces.back() += c;
        } else if (!(c == '\n' && i > 0 && (q[i - 1] == ' ' || q[i - 1] == '\r'))) {
            pieces.emplace_back();
        }
    }
    return pieces;
}

// Every piece occurs in the already folded text; false without pieces.
inline bool AllFound(const std::vector<std::string>& pieces, const std::string& folded)
{
    if (pieces.empty())
        return false;
    for (const std::string& piece : pieces) {
        if (!Occurs(folded, piece))
            return false;
    }
    return true;
}

inline bool AllWords(std::string_view query, std::string_view text)
{
    return AllFound(Pieces(query), Lower(text));
}

enum class Method { Exact, Related, ContainingText, WordParsing };

inline std::vector<const TWendix*> Search(const Tables& tables, Method method, std::string_view query)
{
    std::vector<const TWendix*> out;
    if (query.empty())
        return out;
    const std::string q = Lower(query);
    switch (method) {
    case Method::Exact: {
        const char first = q[0];
        if (first < 'a' || first > 'z')
            return out;
        for (const TWendix& e : tables[static_cast<std::size_t>(first - 'a')]) {
            if (StartsWith(Lower(e.Word), q))
                out.push_back(&e);
        }
        break;
    }
    case Method::Related:
        for (const auto& table : tables) {
            for (const TWendix& e : table) {
                if (Occurs(Lower(e.Word), q))
                    out.push_back(&e);
            }
        }
        break;
    case Method::ContainingText:
        for (const auto& table : tables) {
            for (const TWendix& e : table) {
                if (Occurs(Lower(MeaningOf(e)), q))
                    out.push_back(&e);
            }
        }
        break;
    case Method::WordParsing:
        for (const auto& table : tables) {
            for (const TWendix& e : table) {
                if (AllWords(query, MeaningOf(e)))
                    out.push_back(&e);
            }
        }
        break;
    }
    return out;
}

}  // namespace plain
