// Draws every picture of the program into resources/pictures/. All pixels are
// set one by one from fixed numbers (no fonts, no anti-aliasing), so a run
// gives the same pictures on every machine.
//
//   mkpictures [output-folder]

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr QRgb kDarkRed = qRgb(163, 41, 41);
constexpr QRgb kLightRed = qRgb(227, 143, 143);
constexpr QRgb kPalePink = qRgb(240, 195, 195);
constexpr QRgb kMagenta = qRgb(255, 0, 255);

QRgb Mix(QRgb from, QRgb to, int step, int steps)
{
    if (steps <= 0)
        return from;
    auto channel = [&](int a, int b) { return (a * (steps - step) + b * step + steps / 2) / steps; };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)),
                channel(qBlue(from), qBlue(to)));
}

QImage NewRgb(int width, int height, QRgb fill)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(fill);
    image.setDotsPerMeterX(3780);   // 96 dpi, written into every file alike
    image.setDotsPerMeterY(3780);
    return image;
}

void FillRect(QImage& image, int x0, int y0, int width, int height, QRgb colour)
{
    for (int y = std::max(0, y0); y < std::min(image.height(), y0 + height); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x0 + width); ++x)
            image.setPixel(x, y, colour);
}

// A rectangle with corners cut by a quarter circle of the given radius.
bool InRoundRect(int x, int y, int x0, int y0, int width, int height, int radius)
{
    if (x < x0 || y < y0 || x >= x0 + width || y >= y0 + height)
        return false;
    const int cx = std::clamp(x, x0 + radius, x0 + width - 1 - radius);
    const int cy = std::clamp(y, y0 + radius, y0 + height - 1 - radius);
    const int dx = x - cx;
    const int dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

// 5 x 7 capitals, one string per row, '#' for a set pixel.
using Glyph = std::array<std::string_view, 7>;

const Glyph* GlyphOf(char letter)
{
    static const Glyph d{"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."};
    static const Glyph o{".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
    static const Glyph n{"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"};
    static const Glyph a{".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
    static const Glyph t{"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."};
    static const Glyph e{"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
    switch (letter) {
    case 'D': return &d;
    case 'O': return &o;
    case 'N': return &n;
    case 'A': return &a;
    case 'T': return &t;
    case 'E': return &e;
    default: return nullptr;
    }
}

int TextWidth(std::string_view text, int scale)
{
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
}

template <class Plot>
void DrawText(std::string_view text, int x0, int y0, int scale, Plot plot)
{
    int x = x0;
    for (char letter : text) {
        if (const Glyph* glyph = GlyphOf(letter)) {
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column)
                    if ((*glyph)[row][column] == '#')
                        for (int sy = 0; sy < scale; ++sy)
                            for (int sx = 0; sx < scale; ++sx)
                                plot(x + column * scale + sx, y0 + row * scale + sy);
        }
        x += 6 * scale;
    }
}

// The title strip's ramp, row by row.
QRgb TitleRow(int row)
{
    if (row == 0 || row == 28)
        return kDarkRed;
    if (row >= 1 && row <= 9)
        return Mix(qRgb(240, 195, 195), qRgb(230, 155, 155), row - 1, 8);
    if (row >= 10 && row <= 27)
        return Mix(qRgb(213, 86, 86), qRgb(227, 143, 143), row - 10, 17);
    return kPalePink;
}

QImage TitleStrip()
{
    QImage image = NewRgb(1, 30, kPalePink);
    for (int y = 0; y < 30; ++y)
        image.setPixel(0, y, TitleRow(y));
    return image;
}

QImage Corner(bool left)
{
    QImage image = NewRgb(6, 30, kPalePink);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 6; ++x)
            image.setPixel(x, y, TitleRow(y));
    FillRect(image, left ? 0 : 5, 0, 1, 30, kDarkRed);
    return image;
}

QImage Background()
{
    QImage image = NewRgb(1, 336, qRgb(255, 255, 255));
    for (int y = 0; y < 336; ++y)
        image.setPixel(0, y, Mix(qRgb(255, 255, 255), qRgb(238, 184, 184), y, 335));
    return image;
}

QImage SideBorder()
{
    QImage image = NewRgb(3, 1, kDarkRed);
    image.setPixel(1, 0, kLightRed);
    return image;
}

QImage BottomBorder()
{
    QImage image = NewRgb(1, 3, kDarkRed);
    image.setPixel(0, 1, kLightRed);
    return image;
}

QImage ClosePicture()
{
    QImage image = NewRgb(15, 15, qRgb(226, 84, 44));
    // A darker rim, then the white cross on the inner square.
    for (int i = 0; i < 15; ++i) {
        image.setPixel(i, 0, qRgb(170, 52, 30));
        image.setPixel(i, 14, qRgb(170, 52, 30));
        image.setPixel(0, i, qRgb(170, 52, 30));
        image.setPixel(14, i, qRgb(170, 52, 30));
    }
    for (int y = 3; y <= 11; ++y)
        for (int x = 3; x <= 11; ++x)
            if (std::abs(x - y) <= 1 || std::abs(x + y - 14) <= 1)
                image.setPixel(x, y, qRgb(255, 255, 255));
    for (auto [x, y] : {std::pair{0, 0}, {14, 0}, {0, 14}, {14, 14}})
        image.setPixel(x, y, kMagenta);
    return image;
}

// The maker's emblem: a weather vane in a ring, on the magenta ground that
// the picture leaves out.
QImage MakerLogo()
{
    constexpr QRgb navy = qRgb(22, 48, 112);
    constexpr QRgb teal = qRgb(24, 140, 150);
    constexpr QRgb amber = qRgb(236, 160, 32);
    QImage image = NewRgb(98, 96, kMagenta);
    const int cx = 48;
    const int cy = 47;
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 98; ++x) {
            const int dx = x - cx;
            const int dy = y - cy;
            const int d2 = dx * dx + dy * dy;
            if (d2 <= 45 * 45 && d2 >= 38 * 38)
                image.setPixel(x, y, navy);
            else if (d2 < 38 * 38)
                image.setPixel(x, y, qRgb(236, 242, 250));
        }
    }
    // The vane's shaft, a diagonal bar from lower left to upper right.
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 98; ++x) {
            const int dx = x - cx;
            const int dy = y - cy;
            const int along = dx - dy;        // grows towards the upper right
            const int across = dx + dy;
            if (std::abs(across) <= 2 && along >= -44 && along <= 34)
                image.setPixel(x, y, navy);
            // Arrow head at the upper right end.
            if (along > 34 && along <= 58 && std::abs(across) <= (58 - along) / 2 + 1)
                image.setPixel(x, y, amber);
            // Tail fin at the lower left end.
            if (along >= -50 && along <= -30 && across >= 3 && across <= 16)
                image.setPixel(x, y, teal);
        }
    }
    // The four points of the compass on the ring.
    FillRect(image, cx - 3, cy - 49, 7, 8, amber);
    FillRect(image, cx - 3, cy + 42, 7, 7, amber);
    FillRect(image, cx - 49, cy - 3, 8, 7, amber);
    FillRect(image, cx + 42, cy - 3, 7, 7, amber);
    return image;
}

QImage ProgramIcon()
{
    QImage image = NewRgb(32, 32, qRgb(255, 255, 255));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (!InRoundRect(x, y, 0, 0, 32, 32, 5))
                image.setPixel(x, y, qRgb(255, 255, 255));
            else
                image.setPixel(x, y, Mix(qRgb(213, 86, 86), kDarkRed, y, 31));
    // An open book: two pale pages with a dark spine.
    FillRect(image, 5, 9, 10, 16, qRgb(252, 246, 238));
    FillRect(image, 17, 9, 10, 16, qRgb(252, 246, 238));
    FillRect(image, 15, 8, 2, 18, qRgb(90, 24, 24));
    for (int row = 12; row <= 21; row += 3) {
        FillRect(image, 7, row, 6, 1, qRgb(180, 150, 150));
        FillRect(image, 19, row, 6, 1, qRgb(180, 150, 150));
    }
    return image;
}

// The donation button: an amber pill with "DONATE", on an 8-bit palette.
QImage DonateButton()
{
    QImage image(62, 31, QImage::Format_Indexed8);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QList<QRgb> palette;
    palette.append(qRgb(255, 255, 255));             // 0: ground
    palette.append(qRgb(150, 96, 16));               // 1: rim
    palette.append(qRgb(22, 48, 112));               // 2: lettering
    const int shades = 12;                           // 3..: face, light to dark
    for (int i = 0; i < shades; ++i)
        palette.append(Mix(qRgb(255, 226, 140), qRgb(244, 170, 40), i, shades - 1));
    while (palette.size() < 256)
        palette.append(qRgb(0, 0, 0));
    image.setColorTable(palette);
    image.fill(0);
    for (int y = 0; y < 31; ++y) {
        for (int x = 0; x < 62; ++x) {
            if (InRoundRect(x, y, 1, 2, 60, 27, 8)) {
                const bool inner = InRoundRect(x, y, 2, 3, 58, 25, 7);
                const int shade = std::min(shades - 1, (y - 3) * shades / 25);
                image.setPixel(x, y, inner ? 3 + std::max(0, shade) : 1);
            }
        }
    }
    DrawText("DONATE", (62 - TextWidth("DONATE", 1)) / 2, 12, 1,
             [&](int x, int y) { image.setPixel(x, y, 2); });
    return image;
}

// The donation box's background: one white pixel of a two-colour bitmap.
QImage WhitePixel()
{
    QImage image(1, 1, QImage::Format_Mono);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(1);   // also clears the row's padding bits

    return image;
}

// The donation picture: "DONATE" on a pale blue tablet.
QImage DonationLogo()
{
    constexpr QRgb navy = qRgb(22, 48, 112);
    QImage image = NewRgb(96, 30, qRgb(255, 255, 255));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 96; ++x)
            if (InRoundRect(x, y, 1, 1, 94, 28, 6))
                image.setPixel(x, y, InRoundRect(x, y, 3, 3, 90, 24, 4)
                                         ? Mix(qRgb(232, 240, 252), qRgb(196, 214, 240), y - 3, 23)
                                         : navy);
    DrawText("DONATE", (96 - TextWidth("DONATE", 2)) / 2, 8, 2,
             [&](int x, int y) { image.setPixel(x, y, navy); });
    return image;
}

bool WritePng(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "mkpictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Baseline JFIF with three components, written with libjpeg itself.
bool WriteJpeg(const QImage& picture, const QString& path)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file) {
        std::fprintf(stderr, "mkpictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);   // a failure here ends the tool
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    info.density_unit = 1;   // dots per inch
    info.X_density = 96;
    info.Y_density = 96;
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(rgb.width()) * 3);
    while (info.next_scanline < info.image_height) {
        const uchar* line = rgb.constScanLine(static_cast<int>(info.next_scanline));
        std::copy(line, line + row.size(), row.begin());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const bool ok = std::fclose(file) == 0;
    if (!ok)
        std::fprintf(stderr, "mkpictures: cannot write %s\n", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LEXMOOR_PICTURES_DIR);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "mkpictures: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    const QDir dir(folder);
    bool ok = true;
    ok &= WritePng(TitleStrip(), dir.filePath("ft.png"));
    ok &= WritePng(Background(), dir.filePath("back.png"));
    ok &= WritePng(ClosePicture(), dir.filePath("close.png"));
    ok &= WritePng(SideBorder(), dir.filePath("border.png"));
    ok &= WritePng(BottomBorder(), dir.filePath("bottom.png"));
    ok &= WritePng(Corner(true), dir.filePath("tl.png"));
    ok &= WritePng(Corner(false), dir.filePath("tr.png"));
    ok &= WritePng(WhitePixel(), dir.filePath("white.png"));
    ok &= WritePng(MakerLogo(), dir.filePath("logo.png"));
    ok &= WritePng(DonateButton(), dir.filePath("donate-button.png"));
    ok &= WritePng(ProgramIcon(), dir.filePath("lexmoor.png"));
    ok &= WriteJpeg(DonationLogo(), dir.filePath("donation-logo.jpg"));
    return ok ? 0 : 1;
}
