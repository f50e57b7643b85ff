#include "ui/StandardControlTheme.h"

#include "foundation/ColorManager.h"
#include "platform/gui/ControlTheme.h"
#include "ui/TradeSkin.h"

namespace {

// The dark controls take the skinned frames' colours: the frame body behind them, the edit fill
// inside fields, the frame border for edges and the edit edge's blue for the selection. A raised
// edge is lit by the panel edge and shadowed by the field fill, as the frames draw theirs.
pxr9::gui::ControlColours DarkControlColours()
{
    const SkinFramePalette& frame = CurrentSkinFramePalette();
    return pxr9::gui::ControlColours{
        .window = frame.body,
        .windowText = frame.captionText,
        .base = frame.editFill,
        .alternateBase = frame.panel,
        .text = frame.captionText,
        .button = frame.disabledEditFill,
        .buttonText = frame.captionText,
        .highlight = frame.editEdge,
        .highlightedText = RGB(255, 255, 255),
        .toolTipBase = frame.disabledEditFill,
        .toolTipText = frame.captionText,
        .disabledText = RGB(128, 132, 140),
        .edge = frame.border,
        .edgeHighlight = frame.panelEdge,
        .edgeLight = frame.disabledEditFill,
        .edgeDarkShadow = frame.editFill,
    };
}

} // namespace

void ApplyThemeToStandardControls()
{
    pxr9::gui::ApplyControlColours(CColorManager::GetInstance()->IsLightTheme() ? pxr9::gui::LightControlColours()
                                                                                : DarkControlColours());
}
