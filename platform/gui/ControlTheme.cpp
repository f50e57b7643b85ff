/*
 * Keeps one set of control colours for the whole program and turns it into a Qt palette.
 * ApplyControlColours stores the set, makes sure the Fusion style is in use, builds the palette
 * and delivers the change before returning. The edgeHighlight, edgeLight and edgeDarkShadow
 * colours have no palette role here; code that paints edges reads them through
 * CurrentControlColours.
 */
#include "platform/gui/ControlTheme.h"

#include "platform/gui/GdiData.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

namespace pxr9::gui {

using detail::ToQColor;

ControlColours LightControlColours()
{
    return ControlColours{
        .window = RGB(240, 240, 240),
        .windowText = RGB(0, 0, 0),
        .base = RGB(255, 255, 255),
        .alternateBase = RGB(245, 245, 245),
        .text = RGB(0, 0, 0),
        .button = RGB(240, 240, 240),
        .buttonText = RGB(0, 0, 0),
        .highlight = RGB(0, 120, 215),
        .highlightedText = RGB(255, 255, 255),
        .toolTipBase = RGB(255, 255, 225),
        .toolTipText = RGB(0, 0, 0),
        .disabledText = RGB(109, 109, 109),
        .edge = RGB(160, 160, 160),
        .edgeHighlight = RGB(255, 255, 255),
        .edgeLight = RGB(227, 227, 227),
        .edgeDarkShadow = RGB(105, 105, 105),
    };
}

namespace {

// The set is created on first use, so it can be read before any theme is applied, even during
// static initialisation.
ControlColours& AppliedColours()
{
    static ControlColours applied = LightControlColours();
    return applied;
}

} // namespace

// The reference stays valid, but its values change with the next ApplyControlColours; copy the
// struct to keep an old set.
const ControlColours& CurrentControlColours()
{
    return AppliedColours();
}

void ApplyControlColours(const ControlColours& colours)
{
    // Stored before any style or palette change, so paint code that runs during the change already
    // reads the new colours.
    AppliedColours() = colours;
    // Fusion draws every control from the palette alone; the platform's own style may not.
    if (QApplication::style() == nullptr ||
        QApplication::style()->name().compare(u"fusion", Qt::CaseInsensitive) != 0) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    QPalette palette;
    palette.setColor(QPalette::Window, ToQColor(colours.window));
    palette.setColor(QPalette::WindowText, ToQColor(colours.windowText));
    palette.setColor(QPalette::Base, ToQColor(colours.base));
    palette.setColor(QPalette::AlternateBase, ToQColor(colours.alternateBase));
    palette.setColor(QPalette::Text, ToQColor(colours.text));
    palette.setColor(QPalette::Button, ToQColor(colours.button));
    palette.setColor(QPalette::ButtonText, ToQColor(colours.buttonText));
    palette.setColor(QPalette::Highlight, ToQColor(colours.highlight));
    palette.setColor(QPalette::HighlightedText, ToQColor(colours.highlightedText));
    palette.setColor(QPalette::ToolTipBase, ToQColor(colours.toolTipBase));
    palette.setColor(QPalette::ToolTipText, ToQColor(colours.toolTipText));
    palette.setColor(QPalette::PlaceholderText, ToQColor(colours.disabledText));
    palette.setColor(QPalette::Mid, ToQColor(colours.edge));
    // The bevel shades are derived, not given. In Qt, darker(130) divides the brightness by 1.3
    // and lighter(130) multiplies it: an edge of 160 gives 123 here and 80 for Shadow, while a
    // light button of 240 tops out at 255.
    palette.setColor(QPalette::Dark, ToQColor(colours.edge).darker(130));
    palette.setColor(QPalette::Shadow, ToQColor(colours.edge).darker(200));
    palette.setColor(QPalette::Light, ToQColor(colours.button).lighter(130));
    palette.setColor(QPalette::Midlight, ToQColor(colours.button).lighter(115));
    palette.setColor(QPalette::BrightText, ToQColor(colours.highlightedText));
    // The two-argument setColor calls above fill the active, inactive and disabled groups alike,
    // so this loop has to come after them or the grey text would be overwritten.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, ToQColor(colours.disabledText));
    }
    QApplication::setPalette(palette);
    // Tool tips keep a palette of their own, which the application's palette does not replace.
    QToolTip::setPalette(palette);
    // Qt hands the new palette to the widgets through posted events: deliver them now, so every
    // control has its new colours when the theme change returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PaletteChange);
}

} // namespace pxr9::gui
