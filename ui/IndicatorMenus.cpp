/*
 * Fills popup menus with formulas and remembers in m_commands which formula name each command id
 * stands for. Each kind of menu has its own range of ids, and rebuilding one forgets the ids of
 * that range only. BuildIndicatorMenu also refills m_indicators, which BuildIndicatorSubMenu
 * reads, so it has to run first, and the library's formulas must stay alive until both are done.
 * FormulaOfCommand then turns a chosen id back into a name.
 */
#include "ui/IndicatorMenus.h"

#include "formula/FormulaLibrary.h"
#include "formula/FormularContent.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Menu.h"

#include <algorithm>
#include <memory>

namespace pxr9::ui {

const std::vector<CString>& IntradayIndicatorNames()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<CString> names = {L"VOL",  L"MACD", L"KD",  L"KDJ", L"OBV",   L"RSI", L"W&R",
                                               L"LW&R", L"PSY",  L"ASI", L"ROC", L"B3612", L"BIAS"};
    return names;
}
namespace {

// Each block ends one id before the next one starts, so moving a first id also moves the end of
// the block before it.
constexpr UINT kMainIndicatorLast = kSelectedMainIndicatorFirst - 1;
constexpr UINT kSelectedMainIndicatorLast = kSelectedSubIndicatorFirst - 1;
constexpr UINT kSelectedSubIndicatorLast = kGroupedIndicatorFirst - 1;
constexpr UINT kGroupedIndicatorLast = kUnrestrictedIndicatorFirst - 1;
constexpr UINT kDefaultIndicatorGroupText = 18436;

// Groups whose items are shown but cannot be chosen.
bool IsInertGroup(const CString& group)
{
    // Part of the caption is enough for a match, in simplified or traditional characters.
    return group.Find(L"压力支撑指标") >= 0 || group.Find(L"壓力支撐指標") >= 0;
}

bool IsRestricted(const CFormularContent& formula)
{
    return formula.m_fixed.builtIn != 0;
}

bool IsSelected(const CFormularContent& formula)
{
    return formula.m_fixed.common != 0;
}

// Inserts a new, empty popup with the caption at `position`; the menu owns it. Null when it could
// not be inserted.
CMenu* InsertPopup(CMenu& menu, int position, const CString& caption)
{
    CMenu popup;
    popup.CreatePopupMenu();
    // The handle is detached so that the local object does not destroy a popup the menu is to own.
    // If the insertion fails, a second object takes the handle back and destroys it.
    const HMENU handle = popup.Detach();
    if (!menu.InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(handle),
                         caption)) {
        CMenu orphan;
        orphan.Attach(handle);
        return nullptr;
    }
    return CMenu::FromHandle(handle);
}

CMenu* ReplaceByPopup(CMenu& menu, int position, const CString& caption)
{
    // Deleting the item also destroys a popup that stood there. The new one takes the same
    // position, so the items after it keep theirs.
    menu.DeleteMenu(static_cast<UINT>(position), MF_BYPOSITION);
    return InsertPopup(menu, position, caption);
}

} // namespace

bool PassesNameList(const CFormularContent& formula, const std::vector<CString>* names)
{
    // Only built-in formulas are held against the list: with VOL and MACD listed, a built-in KDJ
    // is left out, while a formula that is not built in passes under any name.
    return names == nullptr || !IsRestricted(formula) ||
           std::find(names->begin(), names->end(), formula.m_name) != names->end();
}

IndicatorLibrary CurrentIndicatorLibrary()
{
    CKLineData& store = CData::GetInstance()->GetKLineData();
    IndicatorLibrary library;
    library.formulas = store.GetFormulas().GetWorkingFormulas();
    library.defaultGroup = CTextRes::GetInstance()->LoadStringW(kDefaultIndicatorGroupText);
    if (pxr9::formula::FormulaLibrary* formulas = store.GetFormulaLibrary(); formulas != nullptr)
        library.groups = formulas->NameLists().List(pxr9::formula::FormulaNameLists::kCategoryList);
    // This guarantees at least one group, which the grouped menu needs as a place for formulas of
    // unknown category.
    if (library.groups.empty())
        library.groups.push_back(library.defaultGroup);
    return library;
}

void IndicatorMenus::ForgetCommands(UINT first, UINT last)
{
    // Both ends are included: lower_bound starts at first itself and upper_bound stops just behind
    // last.
    m_commands.erase(m_commands.lower_bound(first), m_commands.upper_bound(last));
}

bool IndicatorMenus::AddItem(CMenu& popup, UINT& next, UINT last, const CFormularContent& formula)
{
    // A library too large for the block keeps the items it has: ids never run into the next block.
    if (next > last)
        return false;
    popup.AppendMenu(MF_STRING, next, formula.m_name + L"    " + formula.m_description);
    // The command keeps the bare name, not the caption with the description.
    m_commands[next] = formula.m_name;
    ++next;
    return true;
}

void IndicatorMenus::BuildIndicatorMenu(CMenu* menu, int position, IndicatorPopupKind kind, const CString& caption,
                                        const std::vector<CString>* names, const IndicatorLibrary& library)
{
    if (menu == nullptr)
        return;
    m_indicators.clear();
    for (CFormularContent* formula : library.formulas) {
        if (formula != nullptr)
            m_indicators[formula->m_name] = formula;
    }
    CMenu* popup = ReplaceByPopup(*menu, position, caption);
    if (popup == nullptr)
        return;

    switch (kind) {
    case IndicatorPopupKind::MainOnly: {
        ForgetCommands(kMainIndicatorFirst, kMainIndicatorLast);
        UINT next = kMainIndicatorFirst;
        for (const auto& [name, formula] : m_indicators) {
            // Only the value 1 counts here, while the selected menu takes any nonzero mainChart.
            if (formula->m_fixed.mainChart == 1 && PassesNameList(*formula, names))
                AddItem(*popup, next, kMainIndicatorLast, *formula);
        }
        break;
    }
    case IndicatorPopupKind::Selected: {
        // The main and sub blocks lie next to each other, so one call clears both.
        ForgetCommands(kSelectedMainIndicatorFirst, kSelectedSubIndicatorLast);
        UINT next = kSelectedMainIndicatorFirst;
        for (const auto& [name, formula] : m_indicators) {
            if (IsSelected(*formula) && formula->m_fixed.mainChart != 0 && PassesNameList(*formula, names))
                AddItem(*popup, next, kSelectedMainIndicatorLast, *formula);
        }
        popup->AppendMenu(MF_SEPARATOR);
        next = kSelectedSubIndicatorFirst;
        for (const auto& [name, formula] : m_indicators) {
            if (IsSelected(*formula) && formula->m_fixed.mainChart == 0 && PassesNameList(*formula, names))
                AddItem(*popup, next, kSelectedSubIndicatorLast, *formula);
        }
        break;
    }
    case IndicatorPopupKind::Grouped: {
        ForgetCommands(kGroupedIndicatorFirst, kGroupedIndicatorLast);
        std::vector<CMenu*> groupPopups;
        for (const CString& group : library.groups) {
            CMenu* groupPopup = InsertPopup(*popup, popup->GetMenuItemCount(), group);
            // The popup just inserted is the last item: with three items its position is 2.
            if (groupPopup != nullptr && IsInertGroup(group))
                popup->EnableMenuItem(static_cast<UINT>(popup->GetMenuItemCount() - 1), MF_BYPOSITION | MF_DISABLED);
            // A popup that could not be inserted is stored as null, so that the positions here
            // match those in library.groups.
            groupPopups.push_back(groupPopup);
        }
        if (groupPopups.empty())
            break;
        UINT next = kGroupedIndicatorFirst;
        for (const auto& [name, formula] : m_indicators) {
            if (formula->m_fixed.mainChart != 0)
                continue;
            // This writes to the library's own formula, so the category stays filled in after the
            // menu is built.
            if (formula->m_category.IsEmpty())
                formula->m_category = library.defaultGroup;
            const auto found = std::find(library.groups.begin(), library.groups.end(), formula->m_category);
            // An unknown category falls into the last group: with four groups, index 3.
            const std::size_t group = found != library.groups.end()
                                          ? static_cast<std::size_t>(found - library.groups.begin())
                                          : groupPopups.size() - 1;
            if (groupPopups[group] != nullptr && PassesNameList(*formula, names))
                AddItem(*groupPopups[group], next, kGroupedIndicatorLast, *formula);
        }
        break;
    }
    }
}

void IndicatorMenus::BuildIndicatorSubMenu(CMenu* menu, int position, const CString& caption)
{
    if (menu == nullptr)
        return;
    CMenu* popup = ReplaceByPopup(*menu, position, caption);
    if (popup == nullptr)
        return;
    ForgetCommands(kUnrestrictedIndicatorFirst, kIndicatorCommandLast);
    UINT next = kUnrestrictedIndicatorFirst;
    for (const auto& [name, formula] : m_indicators) {
        if (!IsRestricted(*formula))
            AddItem(*popup, next, kIndicatorCommandLast, *formula);
    }
    // An unchanged id means that no item was added, so the empty popup is grayed.
    if (next == kUnrestrictedIndicatorFirst)
        menu->EnableMenuItem(static_cast<UINT>(position), MF_BYPOSITION | MF_GRAYED);
}

CString IndicatorMenus::FormulaOfCommand(UINT command) const
{
    const auto found = m_commands.find(command);
    // An id that was not given out, or has been forgotten since, yields an empty name.
    return found != m_commands.end() ? found->second : CString();
}

} // namespace pxr9::ui
