// Baseline JPEG decoding through libjpeg.
#pragma once

#include <QByteArray>
#include <QImage>

namespace platform {

// A null image for data that libjpeg rejects (corrupt or truncated); never
// exits or crashes.
QImage DecodeJpeg(const QByteArray& data);

}  // namespace platform
