#pragma once
// A window that paints several texts of its own (labels, links, a status line) lists those it
// paints now, each as it is drawn, so that what a reader sees can be measured.

#include "platform/gui/PaintedCaption.h"

#include <vector>

namespace pxr9::gui {

class IPaintedTexts
{
public:
    virtual ~IPaintedTexts() = default;
    [[nodiscard]] virtual std::vector<PaintedCaption> GetPaintedTexts() const = 0;
};

} // namespace pxr9::gui
