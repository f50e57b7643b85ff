#pragma once
// What the indicator parameter dialog edits, without a window: the parameter values of one
// formula definition for the chart that opened the dialog. On a K-line chart each parameter has
// one value per period slot (the definition's per-period rows, which the formula engine reads
// back through GetParamValue); on any other chart the definition's default values are edited.
// The definition belongs to the K-line store and is changed in place. UI thread only.

#include "formula/FormularContent.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace pxr9::formulaui {

inline constexpr int kNoPeriodSlot = -1;
// Names a chart without a period slot (and any non-K-line chart) in the dialog's title.
inline constexpr UINT kOtherPeriodText = 26344;

// The per-period slot a K-line period code uses: where the formula engine reads the code's values
// (its place in the configuration's period list), or kNoPeriodSlot.
[[nodiscard]] int ParamSlotOfKLineType(int klineType);
// The language text that names the period of a K-line period code in the dialog's title.
[[nodiscard]] UINT PeriodTitleText(int klineType);

// A value as the dialog's boxes show it: "%f" without trailing zeros and point (12, 0.5).
[[nodiscard]] CString FormatParamValue(float value);

enum class ParamRange
{
    Inside,
    AboveMaximum,
    BelowMinimum,
};

class IndicatorParamModel final
{
public:
    // chartMode 0 is the K-line chart; any other mode edits the default values.
    IndicatorParamModel(CFormularContent& formula, int chartMode, int klineType);

    [[nodiscard]] CFormularContent& Formula() const { return m_formula; }
    // The parameters the dialog shows (at most eight).
    [[nodiscard]] int Count() const;
    [[nodiscard]] bool EditsDefaults() const { return m_editsDefaults; }
    [[nodiscard]] int Slot() const { return m_slot; }
    [[nodiscard]] CString Name(int index) const;
    // The value the box of parameter `index` starts with.
    [[nodiscard]] float ShownValue(int index) const;
    [[nodiscard]] float Minimum(int index) const;
    [[nodiscard]] float Maximum(int index) const;
    [[nodiscard]] ParamRange CheckRange(int index, float value) const;
    // The nearest value inside the parameter's bounds.
    [[nodiscard]] float Clamp(int index, float value) const;

    // Stores a value (held within the bounds): as the default when the defaults are edited, in
    // every period slot with `allPeriods`, else in the chart's slot (nothing without a slot).
    void Store(int index, float value, bool allPeriods);
    // With `allPeriods` on a K-line chart, every slot of every parameter gets its default value.
    void FillDefaultsInAllPeriods();

private:
    // The parameter's per-period row; rows missing from a definition are added, holding the
    // defaults, so a short table is never read or written past its end.
    FLOAT11& Row(int index);

    CFormularContent& m_formula;
    bool m_editsDefaults;
    int m_slot;
};

} // namespace pxr9::formulaui
