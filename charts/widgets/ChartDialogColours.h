#pragma once
// The chart dialogs' colours of the current theme (dark or light): the dialog fill and the text
// drawn on it, made readable on the fill where the theme pairs the two badly.

#include "foundation/ColorManager.h"
#include "foundation/ReadableColour.h"
#include "ui/ThemeSlots.h"

namespace pxr9::widgets {

[[nodiscard]] inline COLORREF ChartDialogBackground()
{
    return CColorManager::GetInstance()->GetColor(ui::theme::kDialogBackground);
}

[[nodiscard]] inline COLORREF ChartDialogText()
{
    return foundation::ReadableOn(CColorManager::GetInstance()->GetColor(ui::theme::kDialogText),
                                  ChartDialogBackground());
}

} // namespace pxr9::widgets
