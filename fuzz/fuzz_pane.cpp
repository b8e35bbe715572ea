// The rich pane's CR LF text and positions against a plain model of them:
// arbitrary bytes as lines, then selections, attribute changes and event
// rounds read back through the pane.
//
// Input: a 16-bit little-endian text length, the text, then records of five
// bytes: an operation and two 16-bit values (start, length).
#include "Check.h"
#include "platform/RichPane.h"

#include <QApplication>
#include <QColor>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void StartApplication()
{
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzz_pane";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// What the pane should hold: lines broken at CR, LF or CR LF, a final break
// opening no further line, nothing from the first NUL on.
struct Model {
    std::vector<std::string> lines;
    std::string text;   // every line followed by CR LF
};

Model Expect(std::string_view input)
{
    Model model;
    std::string line;
    bool afterCr = false;
    for (const char c : input) {
        if (c == '\0')
            break;
        if (c == '\n' && afterCr) {   // the second half of a CR LF
            afterCr = false;
            continue;
        }
        afterCr = c == '\r';
        if (c == '\r' || c == '\n') {
            model.lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        model.lines.push_back(line);
    for (const std::string& l : model.lines)
        model.text += l + "\r\n";
    return model;
}

// The pane's selection edges sit between paragraphs, never between the CR
// and the LF of a break: an edge on the LF moves past it.
int Edge(const std::string& text, long long position)
{
    const long long n = static_cast<long long>(text.size());
    const auto p = static_cast<std::size_t>(std::clamp(position, 0LL, n));
    if (p > 0 && p < text.size() && text[p] == '\n' && text[p - 1] == '\r')
        return static_cast<int>(p + 1);
    return static_cast<int>(p);
}

// A count from a start cut to the text: it runs from that start even when
// the start itself, on a LF, is shown after it.
void Extend(const std::string& text, long long start, int count, int& selStart, int& selLength)
{
    const int a = Edge(text, start);
    const int b = Edge(text, start + count);
    selStart = std::min(a, b);
    selLength = std::max(a, b) - selStart;
}

class Reader final {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t Left() const { return size_ - at_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t Word()
    {
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | (Byte() << 8));
    }
    std::string_view Bytes(std::size_t count)
    {
        count = std::min(count, Left());
        const std::string_view out(reinterpret_cast<const char*>(data_ + at_), count);
        at_ += count;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Near the text mostly; with the wide flag anything an int holds.
int Position(std::uint16_t raw, bool wide, int textLength)
{
    if (wide) {
        const auto value = static_cast<std::int16_t>(raw);
        if (value == INT16_MAX)
            return INT_MAX;
        if (value == INT16_MIN)
            return INT_MIN;
        return value * 65537;
    }
    return static_cast<int>(raw % (textLength + 7)) - 3;
}

int Count(std::uint16_t raw, bool wide, int textLength)
{
    if (wide)
        return Position(raw, true, textLength);
    return static_cast<int>(raw % (2 * textLength + 9)) - (textLength + 4);
}

// The document itself, read line by line past the pane's cached text.
void CheckLines(const platform::RichPane& pane, const Model& model)
{
    FUZZ_CHECK(pane.Text() == model.text);
    FUZZ_CHECK(pane.LineCount() == static_cast<int>(model.lines.size()));
    for (std::size_t i = 0; i < model.lines.size(); ++i)
        FUZZ_CHECK(pane.Line(static_cast<int>(i)) == model.lines[i]);
}

void CheckSelection(const platform::RichPane& pane, const std::string& text, int start, int length)
{
    FUZZ_CHECK(pane.SelStart() == start);
    FUZZ_CHECK(pane.SelLength() == length);
    FUZZ_CHECK(pane.SelText() == text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
}

enum Operation : std::uint8_t {
    kSelect,
    kCaret,
    kLength,
    kColor,
    kStyle,
    kSize,
    kWrapOffset,
    kEvents,
    kSelectAll,
    kOperations
};

}  // namespace

// Fontconfig keeps a few blocks for the life of the process once the first
// font is looked up; leaks of our own code are still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    StartApplication();
    Reader input(data, size);
    const std::string_view bytes = input.Bytes(input.Word());
    const Model model = Expect(bytes);
    const std::string& text = model.text;
    const int length = static_cast<int>(text.size());

    platform::RichPane pane;
    pane.SetLines(bytes);
    CheckLines(pane, model);
    CheckSelection(pane, text, 0, 0);

    int selStart = 0;
    int selLength = 0;
    long long asked = -1;   // the start last given, cut to the text; -1: none since
    for (int step = 0; step < 64 && input.Left() >= 5; ++step) {
        const std::uint8_t code = input.Byte();
        const std::uint16_t first = input.Word();
        const std::uint16_t second = input.Word();
        const bool wide = (code & 0x80) != 0;
        switch (static_cast<Operation>((code & 0x7f) % kOperations)) {
        case kSelect: {
            const int s = Position(first, wide, length);
            const int l = Count(second, wide, length);
            pane.SetSelStart(s);
            asked = std::clamp(static_cast<long long>(s), 0LL, static_cast<long long>(length));
            CheckSelection(pane, text, Edge(text, asked), 0);
            pane.SetSelLength(l);
            Extend(text, asked, l, selStart, selLength);
            break;
        }
        case kCaret: {
            const int s = Position(first, wide, length);
            pane.SetSelStart(s);
            asked = std::clamp(static_cast<long long>(s), 0LL, static_cast<long long>(length));
            selStart = Edge(text, s);
            selLength = 0;
            break;
        }
        case kLength: {
            // A count alone runs from the start given last or, after
            // SelectAll, from the selection's start.
            const int l = Count(second, wide, length);
            pane.SetSelLength(l);
            Extend(text, asked >= 0 ? asked : selStart, l, selStart, selLength);
            break;
        }
        case kColor:
            pane.SetSelColor(QColor(first & 0xff, first >> 8, second & 0xff));
            break;
        case kStyle:
            pane.SetSelStyle({(first & 1) != 0, (first & 2) != 0, (first & 4) != 0, (first & 8) != 0});
            break;
        case kSize:
            pane.SetSelSize(1 + first % 72 + (second % 4) / 4.0);
            break;
        case kWrapOffset:
            pane.SetParaWrapOffset(static_cast<std::int8_t>(first & 0xff) / 2.0);
            break;
        case kEvents:
            QCoreApplication::processEvents();
            break;
        case kSelectAll:
            pane.SelectAll();
            asked = -1;
            selStart = 0;
            selLength = length;
            break;
        case kOperations:
            break;
        }
        // Neither attributes nor events move the text or the selection.
        CheckSelection(pane, text, selStart, selLength);
        CheckLines(pane, model);
    }
    return 0;
}
