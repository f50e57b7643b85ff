#include "outside/widgetry/TradeEdit2.h"

#include "outside/widgetry/TradeEditRules.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/VirtualKeys.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

void CTradeEdit2::SetRange(double minimum, double maximum)
{
    m_dMinimum = std::min(minimum, maximum);
    m_dMaximum = std::max(minimum, maximum);
}

double CTradeEdit2::GetValue() const
{
    CString text;
    GetWindowText(text);
    const double value = std::wcstod(text.GetString(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

void CTradeEdit2::AddValue(double step)
{
    SetValue(GetValue() + step);
}

void CTradeEdit2::MinusValue(double step)
{
    SetValue(GetValue() - step);
}

void CTradeEdit2::SetValue(double value)
{
    // A step lands on the decimals' grid, so 0.05 + 0.01 never shows as 0.060000001.
    const double scale = std::pow(10.0, m_nDecimals);
    const double rounded = std::round(value * scale) / scale;
    const double clamped = std::clamp(rounded, m_dMinimum, m_dMaximum);
    CString text;
    text.Format(L"%.*f", m_nDecimals, clamped);
    SetWindowText(text);
}

void CTradeEdit2::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Control keys (backspace) and shortcuts (Ctrl+A, Ctrl+V: a held Ctrl may still report its
    // letter) keep their own handling.
    if (nChar < 0x20 || ::GetKeyState(VK_CONTROL) < 0) {
        CEdit::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    CString text;
    GetWindowText(text);
    int start = 0;
    int end = 0;
    GetSel(start, end);
    const wchar_t typed[2] = {static_cast<wchar_t>(nChar), L'\0'};
    const CString after = text.Left(start) + typed + text.Mid(end);
    if (!pxr9::widgetry::IsTradeEditTextAccepted(after, m_nDecimals, m_dMinimum, m_dMaximum))
        return;
    // Typed here rather than by the control, so what passes is exactly what was checked.
    ReplaceSel(typed);
}
