// The JPEG decoder: the program's own picture, pictures written here with
// libjpeg, and data that must fail without taking the process with it.
#include "platform/Jpeg.h"

#include <QFile>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

QByteArray Logo()
{
    return ReadFile(QStringLiteral(LEXMOOR_SOURCE_DIR "/resources/pictures/donation-logo.jpg"));
}

// Encodes `image` (grey or RGB) at top quality.
QByteArray Encode(const QImage& image, bool gray)
{
    const QImage source = image.convertToFormat(gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(source.width());
    info.image_height = static_cast<JDIMENSION>(source.height());
    info.input_components = gray ? 1 : 3;
    info.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(source.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

// Four flat quadrants, so that compression keeps each colour close.
QImage Quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? (y < height / 2 ? qRgb(200, 30, 30) : qRgb(30, 200, 30))
                                               : (y < height / 2 ? qRgb(30, 30, 200) : qRgb(240, 240, 240)));
    return image;
}

bool Near(QRgb a, QRgb b, int tolerance = 12)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace

class TestJpeg final : public QObject {
    Q_OBJECT
private slots:
    void decodesTheDonationLogo();
    void decodesWhatLibjpegWrote_data();
    void decodesWhatLibjpegWrote();
    void refusesBrokenData_data();
    void refusesBrokenData();
};

void TestJpeg::decodesTheDonationLogo()
{
    const QImage image = platform::DecodeJpeg(Logo());
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(96, 30));
    QVERIFY(image.format() != QImage::Format_Grayscale8);   // three components
    // The corner outside the tablet is white, the tablet's rim navy.
    QVERIFY(Near(image.pixel(0, 0), qRgb(255, 255, 255)));
    QVERIFY(Near(image.pixel(48, 1), qRgb(22, 48, 112), 40));
}

void TestJpeg::decodesWhatLibjpegWrote_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("gray");
    // Odd widths give rows with padding at their ends in the image.
    QTest::newRow("rgb, rows padded") << QSize(97, 33) << false;
    QTest::newRow("rgb, rows unpadded") << QSize(64, 16) << false;
    QTest::newRow("grey, rows padded") << QSize(61, 7) << true;
    QTest::newRow("one pixel") << QSize(1, 1) << false;
}

void TestJpeg::decodesWhatLibjpegWrote()
{
    QFETCH(QSize, size);
    QFETCH(bool, gray);
    QImage original = Quadrants(size.width(), size.height());
    if (gray)
        original = original.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
    const QImage image = platform::DecodeJpeg(Encode(original, gray));
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format() == QImage::Format_Grayscale8, gray);
    // Away from the quadrants' edges the colours come back.
    const int w = size.width();
    const int h = size.height();
    for (QPoint p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
        QVERIFY2(Near(image.pixel(p), original.pixel(p), 24),
                 qPrintable(QStringLiteral("pixel %1,%2").arg(p.x()).arg(p.y())));
}

void TestJpeg::refusesBrokenData_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray logo = Logo();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("start marker only") << logo.left(2);
    QTest::newRow("cut in the header") << logo.left(40);
    QTest::newRow("cut in the scan") << logo.left(logo.size() / 2);
    QTest::newRow("end marker missing") << logo.left(logo.size() - 2);
    QTest::newRow("not a picture") << QByteArray("GIF89a and then some text that is no JPEG at all");
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    QTest::newRow("noise") << noise;
    QByteArray scrambled = logo;
    for (qsizetype i = 200; i < scrambled.size() - 2; i += 3)
        scrambled[i] = static_cast<char>(0xFF);   // markers where the scan should be
    QTest::newRow("scan overwritten") << scrambled;
}

void TestJpeg::refusesBrokenData()
{
    QFETCH(QByteArray, data);
    // A failure must come back as a null picture; getting here at all shows
    // that libjpeg did not end the process.
    QVERIFY(platform::DecodeJpeg(data).isNull());
}

QTEST_GUILESS_MAIN(TestJpeg)
#include "tst_jpeg.moc"
