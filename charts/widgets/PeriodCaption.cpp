#include "charts/widgets/PeriodCaption.h"

#include "charts/widgets/MinuteType.h"

namespace pxr9::widgets {

namespace {

// A custom period with its count and unit; the custom choice's own caption when its kind is unknown.
CString NamedCustomPeriod(int klineType, int count)
{
    const CString named = CustomPeriodUnitCaption(klineType, count);
    return named.IsEmpty() ? CustomPeriodCaption() : named;
}

} // namespace

CString PeriodCaption::TextOf(int minuteType) const
{
    const auto it = m_texts.find(minuteType);
    return it == m_texts.end() ? CString() : it->second;
}

void PeriodCaption::RebuildTexts()
{
    m_texts.clear();
    for (int minuteType = 1; minuteType <= kMinuteTypeCount; ++minuteType) {
        m_texts[minuteType] = MinuteTypeMenuText(minuteType);
    }
}

void PeriodCaption::RefreshCaption()
{
    m_caption = TextOf(m_current);
}

void PeriodCaption::MoveTo(int minuteType, int previousWhenUnset)
{
    m_previous = m_current == kUnset ? previousWhenUnset : m_current;
    m_current = minuteType;
}

void PeriodCaption::Choose(int minuteType)
{
    MoveTo(minuteType, minuteType);
    m_caption = TextOf(minuteType);
}

void PeriodCaption::SetKLinePeriod(int klineType, int count)
{
    m_customKind = klineType;
    m_customCount = count;
    if (m_current == static_cast<int>(m_texts.size()) && !m_texts.empty()) {
        // The custom choice was made from the menu: the dialog's period shows with its unit.
        MoveTo(0, 0);
        m_caption = NamedCustomPeriod(klineType, count);
        return;
    }
    if (const int minuteType = MinuteTypeOfKLineType(klineType); minuteType != 0) {
        MoveTo(minuteType, minuteType);
        if (const auto it = m_texts.find(minuteType); it != m_texts.end()) {
            m_caption = it->second;
        }
        return;
    }
    MoveTo(0, 0);
    m_caption = CustomPeriodUnitCaption(klineType, count);
}

void PeriodCaption::Restore()
{
    const int previous = m_previous;
    if (previous >= 0 && previous < static_cast<int>(m_texts.size())) {
        m_current = previous;
        m_previous = previous;
        if (const auto it = m_texts.find(previous); it != m_texts.end()) {
            m_caption = it->second;
            return;
        }
        // Choice 0 (a custom period was shown before): name that period, not the custom choice.
    } else {
        MoveTo(0, 0);
    }
    m_caption = NamedCustomPeriod(m_customKind, m_customCount);
}

} // namespace pxr9::widgets
