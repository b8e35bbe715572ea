// The order of the result list, shared by the list control and by code that
// prepares batches for it. No Qt.
#pragma once

#include <algorithm>
#include <string_view>

namespace platform {

constexpr unsigned char FoldByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

// Ascending, "A" to "Z" taken as "a" to "z", then by unsigned byte value; a
// text that begins another comes first.
constexpr bool FoldedLess(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldByte(static_cast<unsigned char>(a[i]));
        const unsigned char y = FoldByte(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

}  // namespace platform
