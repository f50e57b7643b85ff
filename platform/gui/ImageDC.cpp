/*
 * Binds a DC to the caller's image and ends painting on destruction.
 */
#include "platform/gui/ImageDC.h"

#include "platform/gui/DcState.h"

namespace pxr9::gui::detail {

ImageDC::ImageDC(QImage& image)
{
    State().UsePicture(&image);
}

ImageDC::~ImageDC()
{
    State().EndPainter();
}

} // namespace pxr9::gui::detail
