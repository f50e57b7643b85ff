/*
 * Translates between a QScrollBar and Windows scrolling in both directions: Qt actions become SB_*
 * codes for a callback, and a SCROLLINFO becomes the bar's range, page step and value.
 */
#include "platform/gui/ScrollBarBridge.h"

#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace pxr9::gui::detail {
namespace {

UINT ScrollCode(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum:
        return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
        return SB_THUMBTRACK;
    // Doubles as the mark for an action with no code, which ConnectScrollMessages drops.
    default:
        return SB_ENDSCROLL;
    }
}

} // namespace

void ConnectScrollMessages(QScrollBar& bar, std::function<void(UINT code, int position)> send)
{
    auto shared = std::make_shared<std::function<void(UINT, int)>>(std::move(send));
    QObject::connect(&bar, &QAbstractSlider::actionTriggered, &bar, [&bar, shared](int action) {
        const UINT code = ScrollCode(action);
        if (code == SB_ENDSCROLL) {
            return;
        }
        // Qt has already moved the slider position but not the value: a line down from 10 reads 11
        // here. It must be read before the reset below puts it back to 10.
        const int position = bar.sliderPosition();
        if (code != SB_THUMBTRACK) {
            bar.setSliderPosition(bar.value()); // the receiver decides the new position
        }
        (*shared)(code, position);
    });
    QObject::connect(&bar, &QAbstractSlider::sliderReleased, &bar, [&bar, shared] {
        (*shared)(SB_THUMBPOSITION, bar.sliderPosition());
        (*shared)(SB_ENDSCROLL, bar.value());
    });
}

void ApplyScrollInfo(QScrollBar& bar, const SCROLLINFO& info)
{
    const int page = static_cast<int>(info.nPage);
    // Qt's maximum is the last position, not the last unit: units 0 to 9 with page 4 give 6.
    const int highest = std::max(info.nMin, page > 0 ? info.nMax - page + 1 : info.nMax);
    const QSignalBlocker blocker(&bar);
    // The range goes first because setValue clamps to the range in force.
    bar.setRange(info.nMin, highest);
    // A page of 0 would leave page clicks without any travel.
    bar.setPageStep(std::max(page, 1));
    bar.setValue(std::clamp(info.nPos, info.nMin, highest));
}

} // namespace pxr9::gui::detail
