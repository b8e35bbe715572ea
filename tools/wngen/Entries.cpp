/*
 * Selects WordNet lemmas and turns each into an Entry whose meaning is CR-separated text. That
 * text is the headword line, then for each part of speech a label: with one sense, the definition
 * follows the label on the same line; with several, numbered sense lines follow it. BuildEntries
 * groups index lines by lemma and keeps only lemmas with a tagged sense. It then forms the
 * headword with HeadwordOf and the definitions with DefinitionOf, checks each entry with
 * RuleBroken and sorts the result by HeadwordLess. DefinitionOf rewrites glosses so that
 * RuleBroken's checks on labels, sense numbers and the "(K:" marker pass, so the two must change
 * together.
 */
#include "Entries.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace wngen {
namespace {

// Wanted and RuleBroken share these limits; kMaxSenses bounds the numbering RuleBroken accepts,
// matching the tens digits 1 to 5 that LooksLikeSenseNumber treats as a sense number.
constexpr std::size_t kMaxHeadword = 30;
constexpr std::size_t kMaxSenses = 59;
// Written between a single-sense label and its definition, and after a period that would otherwise
// read as a sense number; RuleBroken admits it as the only byte outside printable ASCII besides
// CR.
constexpr char kNoBreakSpace = '\xA0';

// Indexed by Pos, so the order must stay Noun, Verb, Adj, Adv as in the enum.
constexpr std::array<std::string_view, 4> kLabel{"[noun]", "[verb]", "[adj.]", "[adv.]"};

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string Lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

// Marks in table order; letters follow all of them.
constexpr std::string_view kMarks = "'- .(),/";

// Letters rank 100 to 125 with case folded, the eight marks rank 0 to 7 by position in kMarks, and
// any other byte ranks 50. For example "a-b" precedes "ab" because '-' ranks 1 against 101 for
// 'b'.
int SortRank(char c)
{
    if (IsLetter(c))
        return 100 + (Lower(c) - 'a');
    const std::size_t mark = kMarks.find(c);
    return mark == std::string_view::npos ? 50 : static_cast<int>(mark);
}

bool IsHeadwordMark(char c)
{
    return kMarks.find(c) != std::string_view::npos;
}

// Filters index lines before grouping: the lemma must fit kMaxHeadword, start with a letter and
// hold only letters, '_' and the marks other than space, so any digit excludes it; HeadwordOf
// later turns '_' into a space.
bool Wanted(const IndexLine& line)
{
    const std::string_view lemma = line.lemma;
    if (lemma.empty() || lemma.size() > kMaxHeadword || !IsLetter(lemma.front()))
        return false;
    return std::all_of(lemma.begin(), lemma.end(), [](char c) {
        return IsLetter(c) || c == '_' || (c != ' ' && IsHeadwordMark(c));
    });
}

// The lemma as a headword: small letters where any synset writes it so,
// otherwise as its first sense writes it ("January").
std::string HeadwordOf(const Database& database, const std::string& lemma,
                       const std::array<const IndexLine*, 4>& lines)
{
    std::string first;
    // Returns true as soon as any synset of any part of speech lists the lemma exactly; while
    // scanning, it records in first the earliest word that matches only after case folding.
    const auto smallFound = [&] {
        for (const Pos pos : kAllPos) {
            const IndexLine* line = lines[static_cast<std::size_t>(pos)];
            if (line == nullptr)
                continue;
            for (const long offset : line->offsets) {
                for (const std::string& word : database.ReadSynset(pos, offset).words) {
                    if (word == lemma)
                        return true;
                    if (first.empty() && Lowered(word) == lemma)
                        first = word;
                }
            }
        }
        return false;
    };
    // Example: lemma "january" whose synsets write only "January" gives "January"; if any synset
    // also wrote "january", the lemma itself is kept, as it is when nothing matches.
    std::string form = smallFound() || first.empty() ? lemma : first;
    std::replace(form.begin(), form.end(), '_', ' ');
    return form;
}

void TrimRight(std::string& text, std::string_view chars)
{
    // Erases the whole text when it consists only of chars.
    const std::size_t keep = text.find_last_not_of(chars);
    text.erase(keep == std::string::npos ? 0 : keep + 1);
}

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Would the window take the digits before text[dot] for a sense number
// ("1. " to "59. ")? Only the last one or two digits count.
bool LooksLikeSenseNumber(std::string_view text, std::size_t dot)
{
    // Needs a period followed by a space at dot, with a digit before it. A nonzero last digit
    // always counts; a final '0' counts only after a tens digit 1 to 5, so "in 1945. " and "50. "
    // match while "1900. " and "60. " do not.
    if (dot == 0 || dot + 1 >= text.size() || text[dot] != '.' || text[dot + 1] != ' ')
        return false;
    const char last = text[dot - 1];
    if (!IsDigit(last))
        return false;
    if (last != '0')
        return true;
    return dot >= 2 && text[dot - 2] >= '1' && text[dot - 2] <= '5';
}

}  // namespace

bool HeadwordLess(std::string_view a, std::string_view b)
{
    // Ranks are compared over the common length only; when they all agree, the shorter string
    // sorts first.
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int ra = SortRank(a[i]);
        const int rb = SortRank(b[i]);
        if (ra != rb)
            return ra < rb;
    }
    return a.size() < b.size();
}

std::string DefinitionOf(std::string_view gloss)
{
    // Examples are the quoted parts; a quote inside parentheses is part of
    // the definition: spread by scattering ("straw" is archaic).
    int depth = 0;
    // end stays at gloss.size() when no quote lies outside parentheses, so nothing is cut; depth
    // is clamped at zero so an unmatched ')' cannot make a later quote look parenthesised.
    std::size_t end = gloss.size();
    for (std::size_t i = 0; i < gloss.size(); ++i) {
        const char c = gloss[i];
        if (c == '(')
            ++depth;
        else if (c == ')')
            depth = std::max(0, depth - 1);
        else if (c == '"' && depth == 0) {
            end = i;
            break;
        }
    }
    const bool cut = end < gloss.size();

    // Plain ASCII only, single spaces; brackets would read as labels.
    std::string text;
    for (const char raw : gloss.substr(0, end)) {
        // Control bytes and bytes outside printable ASCII become spaces, whether char is signed or
        // not; the check below then collapses runs of spaces and drops leading ones.
        char c = (raw >= 0x20 && raw <= 0x7E) ? raw : ' ';
        if (c == '[')
            c = '(';
        else if (c == ']')
            c = ')';
        if (c == ' ' && (text.empty() || text.back() == ' '))
            continue;
        text.push_back(c);
    }
    TrimRight(text, " ;,:");
    // Example: 'a cheerful mood; e.g., "he was happy"' is cut at the quote. The first trim drops
    // the trailing comma, leaving "...; e.g.", which matches the second lead and is erased, and
    // the next trim leaves "a cheerful mood".
    if (cut) {
        // "...; e.g." announced the examples just removed.
        for (const std::string_view lead : {"e.g.,", "e.g."}) {
            if (EndsWith(text, lead)) {
                text.erase(text.size() - lead.size());
                TrimRight(text, " ;,:");
                break;
            }
        }
    }

    // "in 1945. Then" would be coloured as sense number 5: a no-break space
    // after the period looks the same and is not matched.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Tested at every index; once the space is replaced the same period no longer matches,
        // which is the state RuleBroken requires.
        if (LooksLikeSenseNumber(text, i))
            text[i + 1] = kNoBreakSpace;
    }
    // The marker count looks for "(K:"; no definition may hold it.
    std::string out;
    std::size_t from = 0;
    // Each "(K:" becomes "(K :": copying stops after "(K", a space is added and copying resumes at
    // the colon, so the next search cannot find the same occurrence again.
    for (std::size_t at = text.find("(K:"); at != std::string::npos; at = text.find("(K:", from)) {
        out.append(text, from, at + 2 - from);
        out += ' ';
        from = at + 2;
    }
    out.append(text, from);
    return out;
}

std::vector<Entry> BuildEntries(const Database& database)
{
    // One record per lemma with its index line of each part of speech.
    std::map<std::string, std::array<const IndexLine*, 4>> lemmas;
    // The map key is the lowercase lemma, so a lemma listed under several parts of speech shares
    // one record; the stored pointers refer into database's index vectors and stay valid while
    // database lives.
    for (const Pos pos : kAllPos) {
        for (const IndexLine& line : database.Index(pos)) {
            if (!Wanted(line))
                continue;
            auto& slots = lemmas[line.lemma];
            slots[static_cast<std::size_t>(pos)] = &line;
        }
    }

    std::vector<Entry> entries;
    for (const auto& [lemma, lines] : lemmas) {
        // A lemma is skipped when no part of speech has a sense counted in the tagged corpora.
        const bool tagged = std::any_of(lines.begin(), lines.end(), [](const IndexLine* line) {
            return line != nullptr && line->taggedSenses > 0;
        });
        if (!tagged)
            continue;

        Entry entry;
        entry.word = HeadwordOf(database, lemma, lines);
        entry.meaning = entry.word;
        for (const Pos pos : kAllPos) {
            const IndexLine* line = lines[static_cast<std::size_t>(pos)];
            if (line == nullptr)
                continue;
            const std::string_view label = kLabel[static_cast<std::size_t>(pos)];
            // Layout example: a noun with one sense adds "\r[noun] \xA0definition"; a verb with
            // two senses adds "\r[verb]", "\r1. first" and "\r2. second". RuleBroken accepts
            // exactly these shapes.
            entry.meaning += '\r';
            entry.meaning += label;
            if (line->offsets.size() == 1) {
                entry.meaning += ' ';
                entry.meaning += kNoBreakSpace;
                entry.meaning += DefinitionOf(database.ReadSynset(pos, line->offsets.front()).gloss);
                continue;
            }
            for (std::size_t i = 0; i < line->offsets.size(); ++i) {
                entry.meaning += '\r';
                entry.meaning += std::to_string(i + 1) + ". ";
                entry.meaning += DefinitionOf(database.ReadSynset(pos, line->offsets[i]).gloss);
            }
        }
        // A rule failure throws with the headword, so a bad entry stops the whole run instead of
        // being left out.
        if (const std::string broken = RuleBroken(entry); !broken.empty())
            throw std::runtime_error("entry \"" + entry.word + "\": " + broken);
        entries.push_back(std::move(entry));
    }

    // HeadwordLess folds case and ranks every other allowed character distinctly, so two headwords
    // it ranks equal differ in case alone. The check below rejects those pairs, which also keeps
    // std::sort's unspecified order of equal elements out of the output.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return HeadwordLess(a.word, b.word); });
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (Lowered(entries[i - 1].word) == Lowered(entries[i].word))
            throw std::runtime_error("headwords differ in case alone: " + entries[i].word);
    }
    return entries;
}

std::string RuleBroken(const Entry& entry)
{
    const std::string_view word = entry.word;
    // Mirrors Wanted, but allows the spaces HeadwordOf made from '_' and rejects two in a row.
    if (word.empty() || word.size() > kMaxHeadword || !IsLetter(word.front()))
        return "headword length or first character";
    for (const char c : word) {
        if (!IsLetter(c) && !IsHeadwordMark(c))
            return "character in headword";
    }
    if (word.find("  ") != std::string_view::npos)
        return "two spaces in headword";

    const std::string_view text = entry.meaning;
    // Only printable ASCII, CR as line separator and the no-break space byte may appear.
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!((byte >= 0x20 && byte <= 0x7E) || c == '\r' || c == kNoBreakSpace))
            return "character outside the definition text's set";
    }
    if (text.find("(K:") != std::string_view::npos)
        return "marker (K:";

    std::size_t lineNo = 0;
    std::size_t expected = 0;  // next sense number in a numbered block, 0 outside one
    std::size_t start = 0;
    // Using <= lets a text ending in CR yield a final empty line, which is then rejected; stop
    // turns npos into the text end for the last line.
    while (start <= text.size()) {
        const std::size_t stop = std::min(text.find('\r', start), text.size());
        const std::string_view line = text.substr(start, stop - start);
        start = stop + 1;
        ++lineNo;
        if (line.empty() || line.front() == ' ')
            return "empty line or line starting with a space";
        if (lineNo == 1) {
            if (line != word)
                return "headword line";
            continue;
        }
        std::size_t body = 0;  // where the running text begins
        // A bare label opens a numbered block, which must start at 1.
        if (std::find(kLabel.begin(), kLabel.end(), line) != kLabel.end()) {
            expected = 1;
            continue;
        }
        // A label with text on the same line must be followed by a space and a no-break space, as
        // BuildEntries writes for a single sense. It also ends any numbered block, so a numbered
        // line right after it fails.
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos ||
                std::find(kLabel.begin(), kLabel.end(), line.substr(0, close + 1)) == kLabel.end() ||
                line.substr(close + 1, 2) != " \xA0")
                return "label";
            body = close + 3;
            expected = 0;
        } else {
            // Example: after "[verb]" the lines must read "1. ", "2. " and so on. A "3. " where 2
            // is expected fails, as do a number before any bare label and a 60th sense.
            const std::string prefix = std::to_string(expected) + ". ";
            if (expected == 0 || expected > kMaxSenses || line.substr(0, prefix.size()) != prefix)
                return "sense numbering";
            body = prefix.size();
            ++expected;
        }
        const std::string_view rest = line.substr(body);
        if (rest.empty() || rest.front() == ' ')
            return "empty sense";
        if (rest.find('[') != std::string_view::npos || rest.find(']') != std::string_view::npos)
            return "bracket in running text";
        // Sense numbers may appear only at the start of a line; DefinitionOf has already replaced
        // the space after any such period inside a definition.
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (LooksLikeSenseNumber(rest, i))
                return "number that reads as a sense number";
        }
    }
    return {};
}

}  // namespace wngen
