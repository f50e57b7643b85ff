#pragma once
// The indicator popups of the chart menus, filled from the formula library. Each item's caption is
// the formula's name, four blanks and its description, and its command id comes from the block of
// its kind (below); the chart page that receives the command puts the formula of that id on its
// chart. The builder keeps every formula by name (ordinal order) and, per command id, the name of
// the formula its last popup offered. UI thread only.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <map>
#include <vector>

class CFormularContent;
class CMenu;

namespace pxr9::ui {

// Command blocks of the indicator items; each counts from its first id in the order items are added.
inline constexpr UINT kMainIndicatorFirst = 41000;         // main-chart indicators
inline constexpr UINT kSelectedMainIndicatorFirst = 42000; // ticked main-chart indicators
inline constexpr UINT kSelectedSubIndicatorFirst = 42500;  // ticked sub-chart indicators
inline constexpr UINT kGroupedIndicatorFirst = 43000;      // sub-chart indicators by group
inline constexpr UINT kUnrestrictedIndicatorFirst = 45000; // the user's own formulas
inline constexpr UINT kIndicatorCommandLast = 50000;

// What the popups are built from.
struct IndicatorLibrary
{
    std::vector<CFormularContent*> formulas; // the working list; not owned
    std::vector<CString> groups;             // the group names in list order
    CString defaultGroup;                    // the group of a formula that names none
};

// The shipped indicators the intraday and the tick charts offer in their indicator menus (one list
// for both charts); a shipped formula of another name is not offered there.
[[nodiscard]] const std::vector<CString>& IntradayIndicatorNames();
// Whether a chart with the name list (null: every formula) offers the formula: the trader's own
// formulas always, a shipped one only when the list names it. The list says which of the shipped
// formulas the intraday and tick charts can draw; it never removes one of the trader's own, which
// those charts draw like the K-line chart does: the popup of the trader's own formulas lists nothing
// else, and the page's indicator bar offers them on every chart, so the menus offer them too.
[[nodiscard]] bool PassesNameList(const CFormularContent& formula, const std::vector<CString>* names);

// The K-line store's working formulas with the formula library's groups (the default group alone
// when the library names none).
[[nodiscard]] IndicatorLibrary CurrentIndicatorLibrary();

enum class IndicatorPopupKind
{
    Grouped,  // sub-chart formulas, one popup per group
    MainOnly, // formulas drawn over the price chart
    Selected, // the ticked ones: main-chart, a separator, sub-chart
};

class IndicatorMenus final
{
public:
    // Replaces item `position` of `menu` by a popup with `caption` listing the formulas of `kind`.
    // With `names`, a restricted (shipped) formula is listed only when its name is in the list.
    // Nothing happens for a null menu.
    void BuildIndicatorMenu(CMenu* menu, int position, IndicatorPopupKind kind, const CString& caption,
                            const std::vector<CString>* names, const IndicatorLibrary& library);
    // Replaces item `position` of `menu` by a popup with `caption` listing every unrestricted
    // formula of the last build; the item is greyed when there is none.
    void BuildIndicatorSubMenu(CMenu* menu, int position, const CString& caption);
    // The formula an indicator command of the last popups stands for; empty when none.
    [[nodiscard]] CString FormulaOfCommand(UINT command) const;

private:
    void ForgetCommands(UINT first, UINT last);
    bool AddItem(CMenu& popup, UINT& next, UINT last, const CFormularContent& formula);

    std::map<CString, CFormularContent*> m_indicators; // by name, ordinal order
    std::map<UINT, CString> m_commands;                // command id -> formula name
};

} // namespace pxr9::ui
