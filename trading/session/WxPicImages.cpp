/*
 * Decodes a picture file with Qt and writes it out as BMP, at its own size or stretched to a fixed
 * square.
 */
#include "trading/session/WxPicImages.h"

#include <QImage>
#include <QString>

namespace {

QString ToQString(const CString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength());
}

} // namespace

namespace pxr9::trading {

bool ReencodeAsBmp(const CString& source, const CString& target)
{
    const QImage picture(ToQString(source));
    // The && skips the save when decoding failed.
    return !picture.isNull() && picture.save(ToQString(target), "BMP");
}

} // namespace pxr9::trading

bool MakeThumbnail(const CString& source, const CString& target)
{
    const QImage picture(ToQString(source));
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        return false;
    }
    // Ignoring the aspect ratio distorts: 200 x 50 becomes 100 x 100, not 100 x 25.
    const QImage copy =
        picture.convertToFormat(QImage::Format_ARGB32)
            .scaled(kWxThumbnailSide, kWxThumbnailSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return copy.save(ToQString(target), "BMP");
}
