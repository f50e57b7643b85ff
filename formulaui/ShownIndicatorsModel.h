#pragma once
// The window-free part of the shown-indicators dialog: copies of the K-line store's formulas, the
// one flag the dialog edits on them (the common flag, or in the trader's own mode the shown flag
// that the indicator bar's own list reads), which copies belong
// to the "not chosen" and the "chosen" list, and the write-back of that flag by name. In the
// trader's own mode (mode 1) only formulas that are not shipped ones take part. UI thread only.

#include "formula/FormularContent.h"

#include <memory>
#include <vector>

namespace pxr9::formulaui {

class ShownIndicatorsModel
{
public:
    static constexpr int kCommonMode = 0; // every formula
    static constexpr int kOwnMode = 1;    // the trader's own formulas
    // Show all is refused while this many formulas or more are not chosen.
    static constexpr int kShowAllLimit = 31;

    explicit ShownIndicatorsModel(int mode);

    // Copies every formula of the list (in list order); in the trader's own mode only the copies
    // of formulas that are not shipped ones are worked on.
    void Load(const std::vector<CFormularContent*>& formulas);
    // Copies the as-loaded formulas instead; in the trader's own mode nothing is worked on.
    void LoadDefaults(const std::vector<const CFormularContent*>& formulas);

    [[nodiscard]] int Mode() const { return m_mode; }
    // The list texts: "name(group)description". Not chosen sorted ascending, chosen in set order.
    [[nodiscard]] std::vector<CString> NotChosenTexts() const;
    [[nodiscard]] std::vector<CString> ChosenTexts() const;
    [[nodiscard]] static CString ItemText(const CFormularContent& formula);
    // The name a list text stands for: the text before its first "("; empty without one.
    [[nodiscard]] static CString NameOfItem(const CString& text);

    // Sets or clears the flag of the first worked-on copy of the item's name; the name, or empty
    // when the item names no copy.
    CString SetChosen(const CString& itemText, bool chosen);
    // False (and nothing changed) while kShowAllLimit formulas or more are not chosen.
    bool ChooseAll();
    void ClearAll();
    // The name of the first copy (of every formula) whose name equals the text, ignoring case;
    // empty when none does.
    [[nodiscard]] CString FindName(const CString& text) const;

    // Writes the flag of every worked-on copy back into the formula of the same name; formulas
    // without a copy keep theirs.
    void WriteBack(const std::vector<CFormularContent*>& formulas) const;

private:
    [[nodiscard]] bool Chosen(const CFormularContent& copy) const;
    // The flag the mode edits: the common (favourite) flag, or the own list's shown flag.
    [[nodiscard]] std::int32_t& Flag(CFormularContent& formula) const;
    [[nodiscard]] CFormularContent* FindCopy(const CString& name) const;

    int m_mode;
    std::vector<std::unique_ptr<CFormularContent>> m_all; // copies of every formula, list order
    std::vector<CFormularContent*> m_working;             // the copies worked on, set order
};

} // namespace pxr9::formulaui
