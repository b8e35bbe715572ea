// The text routines against naive versions written separately.
#include "Check.h"
#include "tests/PlainScan.h"
#include "window/MainText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<int> NaivePositions(const std::string& sub, const std::string& text)
{
    std::vector<int> out;
    if (sub.empty())
        return out;
    for (std::size_t start = 0; start + sub.size() <= text.size(); ++start) {
        if (text.compare(start, sub.size(), sub) == 0)
            out.push_back(static_cast<int>(start + 1));
    }
    return out;
}

std::string NaiveTrim(const std::string& s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
        --e;
    return s.substr(b, e - b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string a = input.ConsumeRandomLengthString(64);
    const std::string b = input.ConsumeRemainingBytesAsString();

    FUZZ_CHECK(text::Fold(a) == plain::Lower(a));
    FUZZ_CHECK(text::Fold(b) == plain::Lower(b));
    FUZZ_CHECK(text::BeginsWith(b, a) == plain::StartsWith(b, a));
    FUZZ_CHECK(text::Contains(b, a) == plain::Occurs(b, a));
    FUZZ_CHECK(std::string(text::TrimBlanks(a)) == NaiveTrim(a));
    FUZZ_CHECK(text::ContainsAllWords(a, b) == plain::AllWords(a, b));

    const std::vector<int> positions = NaivePositions(a, b);
    FUZZ_CHECK(text::PosList(a, b) == positions);
    FUZZ_CHECK(text::PosCount(a, b) == static_cast<int>(positions.size()));
    return 0;
}
