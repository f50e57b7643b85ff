#pragma once
// CTradeEdit2: the numeric edit of the quick-trade panels (lots and range). It holds a number with
// a fixed count of decimals between a minimum and a maximum; AddValue and MinusValue step it
// within those bounds. Text set from outside is shown as given. UI thread.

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
    void MinusValue(double step);

    [[nodiscard]] int GetDecimals() const { return m_nDecimals; }
    [[nodiscard]] double GetMinimum() const { return m_dMinimum; }
    [[nodiscard]] double GetMaximum() const { return m_dMaximum; }

private:
    void SetValue(double value);

    int m_nDecimals = 0;
    double m_dMinimum = 0;
    double m_dMaximum = 1e12;
};
