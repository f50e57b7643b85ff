#pragma once
// Reads the QR code a picture shows, as a phone's camera would.

#include <QImage>

#include <string>

namespace pxr9::testing {

// The text of the first QR code found anywhere in the picture; empty when none can be read.
[[nodiscard]] std::string ReadQrCode(const QImage& picture);

} // namespace pxr9::testing
