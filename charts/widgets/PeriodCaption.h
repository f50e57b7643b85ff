#pragma once
// The period button's state: the current and the previous MinuteType, the custom period last shown
// (kind and count) and the caption, which follows the K-line chart's period. Plain logic: the
// title bar shows the caption and repaints.

#include "platform/core/CString.h"

#include <map>

namespace pxr9::widgets {

class PeriodCaption
{
public:
    static constexpr int kInitialMinuteType = 9; // the day chart
    static constexpr int kUnset = -1;

    [[nodiscard]] int Current() const { return m_current; }
    [[nodiscard]] int Previous() const { return m_previous; }
    [[nodiscard]] int CustomKind() const { return m_customKind; }
    [[nodiscard]] int CustomCount() const { return m_customCount; }
    [[nodiscard]] const CString& Caption() const { return m_caption; }
    // The menu texts of the choices 1..14 (empty until RebuildTexts).
    [[nodiscard]] const std::map<int, CString>& Texts() const { return m_texts; }
    // The menu text of a choice; empty when the texts have none.
    [[nodiscard]] CString TextOf(int minuteType) const;

    // Reads the choices' texts again in the current language.
    void RebuildTexts();
    // The caption becomes the text of the current choice (empty without one).
    void RefreshCaption();
    // A choice made from the menu or restored: it becomes current, the old one previous.
    void Choose(int minuteType);
    // The K-line chart shows `klineType` (with `count` for the custom kinds): its choice becomes
    // current, or 0 with a custom caption when the table has none or the custom choice was made.
    void SetKLinePeriod(int klineType, int count);
    // The custom-period dialog was cancelled: back to the choice made before it.
    void Restore();

private:
    // The new value becomes current and the old one previous; an unset old one becomes
    // `previousWhenUnset`.
    void MoveTo(int minuteType, int previousWhenUnset);

    int m_current = kInitialMinuteType;
    int m_previous = 0;
    int m_customKind = 16;
    int m_customCount = 0;
    CString m_caption;
    std::map<int, CString> m_texts;
};

} // namespace pxr9::widgets
