#pragma once
// A device context that draws on a picture held by the window layer itself: an owner-drawn
// item's picture, a CImage's pixels. The picture must outlive the DC; painting ends with the DC.

#include "platform/gui/DC.h"

class QImage;

namespace pxr9::gui::detail {

class ImageDC final : public CDC
{
public:
    explicit ImageDC(QImage& image);
    ~ImageDC() override;
};

} // namespace pxr9::gui::detail
