#pragma once
// CTradeEdit2: the numeric edit of the trade windows (lots, prices, levels, slippage). It holds a
// number with a fixed count of decimals between a minimum and a maximum: typed keys pass only while
// the text stays such a number (TradeEditRules.h), and AddValue and MinusValue step it within those
// bounds. Text set from outside (a "not set" text, say) is shown as given. UI thread.

#include "platform/gui/Edit.h"

class CTradeEdit2 final : public CEdit
{
public:
    CTradeEdit2() = default;

    // Decimals of the stepped value (0: an integer edit).
    void SetDecimals(int decimals) { m_nDecimals = decimals < 0 ? 0 : decimals; }
    void SetRange(double minimum, double maximum);
    // The text read as a number (0 for an empty or unreadable text).
    [[nodiscard]] double GetValue() const;
    // The value plus (minus) the step, kept within the range, written with the decimals.
    void AddValue(double step);
    void AddValue(int step) { AddValue(static_cast<double>(step)); }
    void MinusValue(double step);

    [[nodiscard]] int GetDecimals() const { return m_nDecimals; }
    [[nodiscard]] double GetMinimum() const { return m_dMinimum; }
    [[nodiscard]] double GetMaximum() const { return m_dMaximum; }

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    void SetValue(double value);

    int m_nDecimals = 0;
    double m_dMinimum = 0;
    double m_dMaximum = 1e12;
};
