/*
 * Formats preset volumes for buttons and decides how a down step treats the minimum.
 */
#include "charts/intraday/LotSteps.h"

#include <cmath>

namespace pxr9::intraday {

std::vector<CString> LotPresetTexts(std::span<const double> volumes)
{
    std::vector<CString> texts;
    for (const double volume : volumes) {
        if (texts.size() == kMaxLotPresets) {
            break;
        }
        CString text;
        text.Format(L"%.2f", volume);
        if (text.Right(2) == L"00") {
            // Drops the point with both zeros: "10.00" becomes "10".
            text = text.Left(text.GetLength() - 3);
        }
        texts.push_back(text);
    }
    return texts;
}

LotsDown StepLotsDown(double value, double minimum, double step)
{
    if (std::fabs(value - minimum) < 0.001) {
        return {LotsDown::Kind::Keep};
    }
    // The tolerance absorbs rounding error: 0.02 less 0.01 with minimum 0.01 still counts as a
    // full step.
    if (minimum > value - step + 0.0001) {
        return {LotsDown::Kind::SetMinimum};
    }
    return {LotsDown::Kind::StepDown};
}

} // namespace pxr9::intraday
