#include "platform/Jpeg.h"

#include <csetjmp>
#include <cstddef>

#include <jpeglib.h>

namespace platform {

namespace {

// Pictures larger than this are refused rather than allocated: a forged
// header could otherwise ask for gigabytes.
constexpr unsigned long kMaxPixels = 1UL << 26;

// libjpeg reports failures by calling error_exit, which must not return. We
// jump back to the phase that was running; the phases below hold only
// trivially destructible locals so that the jump skips no destructor.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf resume;
};

void OnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->resume, 1);
}

// Warnings are what libjpeg says about data it patched up (a missing end of
// the stream, bytes out of place); such a picture is corrupt, so it fails.
void OnMessage(j_common_ptr info, int level)
{
    if (level < 0)
        std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->resume, 1);
}

void Silent(j_common_ptr) {}

struct Decoder {
    jpeg_decompress_struct info;
    ErrorManager errors;
};

bool ReadHeader(Decoder& decoder, const unsigned char* data, unsigned long size)
{
    if (setjmp(decoder.errors.resume))
        return false;
    jpeg_create_decompress(&decoder.info);
    jpeg_mem_src(&decoder.info, const_cast<unsigned char*>(data), size);
    if (jpeg_read_header(&decoder.info, TRUE) != JPEG_HEADER_OK)
        return false;
    switch (decoder.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        decoder.info.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        return false;   // libjpeg has no conversion of inks to RGB
    default:
        decoder.info.out_color_space = JCS_RGB;
        break;
    }
    jpeg_calc_output_dimensions(&decoder.info);
    const unsigned long width = decoder.info.output_width;
    const unsigned long height = decoder.info.output_height;
    if (width == 0 || height == 0 || width > kMaxPixels / height)
        return false;
    jpeg_start_decompress(&decoder.info);
    return true;
}

bool ReadRows(Decoder& decoder, unsigned char* bits, std::ptrdiff_t stride)
{
    if (setjmp(decoder.errors.resume))
        return false;
    jpeg_decompress_struct& info = decoder.info;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {bits + stride * static_cast<std::ptrdiff_t>(info.output_scanline)};
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    Decoder decoder{};
    decoder.info.err = jpeg_std_error(&decoder.errors.base);
    decoder.errors.base.error_exit = OnError;
    decoder.errors.base.emit_message = OnMessage;
    decoder.errors.base.output_message = Silent;

    QImage image;
    if (ReadHeader(decoder, reinterpret_cast<const unsigned char*>(data.constData()),
                   static_cast<unsigned long>(data.size()))) {
        const bool gray = decoder.info.out_color_space == JCS_GRAYSCALE;
        image = QImage(static_cast<int>(decoder.info.output_width), static_cast<int>(decoder.info.output_height),
                       gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        if (image.isNull() || !ReadRows(decoder, image.bits(), image.bytesPerLine()))
            image = QImage();
    }
    jpeg_destroy_decompress(&decoder.info);   // also fine when creation failed
    return image;
}

}  // namespace platform
