/*
 * Turns the picture into 8-bit grey, one byte a pixel, and lets ZXing search it for QR codes
 * alone.
 */
#include "testsupport/QrCodeText.h"

// The decoder's texts as UTF-8.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace pxr9::testing {

std::string ReadQrCode(const QImage& picture)
{
    if (picture.isNull())
        return {};
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // The row length is passed because QImage pads rows to four bytes: 21 grey pixels take 24. The
    // view borrows the pixels, so `grey` must outlive the decoding.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? result.text() : std::string();
}

} // namespace pxr9::testing
