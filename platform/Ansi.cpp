#include "platform/Ansi.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// Characters of the bytes 0x80 to 0x9F; the rest of the code page equals
// Latin-1. The five unassigned bytes stand for the C1 controls of the same
// value so that every byte survives a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::array<char16_t, 256> MakeToUnicode()
{
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = static_cast<char16_t>(b);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        table[0x80 + i] = kHighControls[i];
    return table;
}

constexpr std::array<char16_t, 256> kToUnicode = MakeToUnicode();

// Byte for every UTF-16 unit; 0 means "no code" except for U+0000 itself.
struct FromUnicodeTable {
    std::array<unsigned char, 0x10000> bytes{};
    FromUnicodeTable()
    {
        for (int b = 0; b < 256; ++b)
            bytes[kToUnicode[static_cast<std::size_t>(b)]] = static_cast<unsigned char>(b);
    }
};

const FromUnicodeTable& FromUnicode()
{
    static const FromUnicodeTable table;
    return table;
}

}  // namespace

QString FromAnsi(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = QChar(kToUnicode[static_cast<unsigned char>(bytes[i])]);
    return text;
}

std::string ToAnsi(const QString& text)
{
    const auto& table = FromUnicode().bytes;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    const QChar* in = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = in[i].unicode();
        if (unit == 0) {
            bytes.push_back('\0');
            continue;
        }
        if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(in[i + 1].unicode())) {
            ++i;  // one character outside the plane, one "?"
            bytes.push_back('?');
            continue;
        }
        const unsigned char byte = table[unit];
        bytes.push_back(byte != 0 ? static_cast<char>(byte) : '?');
    }
    return bytes;
}

}  // namespace platform
