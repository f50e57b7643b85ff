/*
 * Loads a picture by one of two routes: a name ending in .svg, in any case, is rendered by
 * ReadSvg, and everything else is decoded by QImageReader. Both routes hold the size against
 * FitsPictureLimits, before allocating pixels where the size is known by then. ReadPicture logs
 * the failures of both through LogFailureOnce and returns the same pixel format from either.
 */
#include "platform/gui/PictureFile.h"

#include "platform/core/PictureLimits.h"

#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>

#include <mutex>
#include <set>
#include <string>

namespace pxr9::gui::detail {
namespace {

Q_LOGGING_CATEGORY(lcPictures, "pxr9.gui.pictures")

void LogFailureOnce(const QString& path, const QString& reason)
{
    static std::mutex mutex;
    static std::set<QString> logged;
    const std::lock_guard lock(mutex);
    // insert reports true only for a path not yet in the set, so a later failure of the same path
    // stays silent even when its reason differs. The lock covers the set, which all callers share.
    if (logged.insert(path).second) {
        qCWarning(lcPictures).noquote() << "cannot read picture" << path << ":" << reason;
    }
}

QImage ReadSvg(const QString& path)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    // An SVG that gives no valid default size is drawn at 16 by 16.
    const QSize size = renderer.defaultSize().isValid() ? renderer.defaultSize() : QSize(16, 16);
    if (!core::FitsPictureLimits(size.width(), size.height())) {
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this fill, the parts the SVG leaves unpainted
    // would show them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

QImage ReadPicture(const CString& path)
{
    const QString file = QString::fromWCharArray(path.GetString());
    if (file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QImage image = ReadSvg(file);
        if (image.isNull()) {
            LogFailureOnce(file, QStringLiteral("not a readable SVG file"));
        }
        return image;
    }
    QImageReader reader(file);
    // The content outweighs the extension, so a PNG named .jpg still loads.
    reader.setDecideFormatFromContent(true);
    // The header's size decides before anything is decoded; a format that tells no size is
    // checked once read.
    const QSize claimed = reader.size();
    if (claimed.isValid() && !core::FitsPictureLimits(claimed.width(), claimed.height())) {
        LogFailureOnce(file,
                       QStringLiteral("%1x%2 exceeds the picture limits").arg(claimed.width()).arg(claimed.height()));
        return {};
    }
    QImage image = reader.read();
    // Tested before the limits so that the log carries the reader's own reason.
    if (image.isNull()) {
        LogFailureOnce(file, reader.errorString());
        return {};
    }
    if (!core::FitsPictureLimits(image.width(), image.height())) {
        LogFailureOnce(file, QStringLiteral("%1x%2 exceeds the picture limits").arg(image.width()).arg(image.height()));
        return {};
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace pxr9::gui::detail
