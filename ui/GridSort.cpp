/*
 * Compares two cells by text, whole number, float or data value. Each comparer reads one key per
 * cell and passes both to a key comparison, so a sort that reads keys in advance can get the same
 * answers. A null cell gives 0 before any key is read.
 */
#include "ui/GridSort.h"

#include "ui/GridCellBase.h"
#include "ui/GridNumberText.h"
#include "ui/NumericText.h"

#include <cstdint>

namespace pxr9::ui {

const wchar_t* TextSortKey(const CGridCellBase& cell)
{
    // The key is the pointer itself, so a stored key relies on the text staying where it is.
    return cell.GetText();
}

float FloatSortKey(const CGridCellBase& cell)
{
    return static_cast<float>(LeadingNumber(cell.GetText()));
}

long long IntegerSortKey(const CGridCellBase& cell)
{
    return ReadLeadingInteger(cell.GetText());
}

std::uint32_t DataSortKey(const CGridCellBase& cell)
{
    return static_cast<std::uint32_t>(cell.GetData());
}

int CompareTextKeys(const wchar_t* a, const wchar_t* b)
{
    // Testing a alone is enough, since equal texts end together. "ab" against "abc" stops at 0
    // against 'c' and gives -1.
    while (*a != L'\0' && *a == *b) {
        ++a;
        ++b;
    }
    return CompareKeys(static_cast<std::uint32_t>(*a), static_cast<std::uint32_t>(*b));
}

int CompareFloatKeys(float a, float b)
{
    constexpr float kTolerance = 0.0001F;
    // Level does not carry over: 1.00000 and 1.00016 are apart though both are level with 1.00008.
    // A NaN difference fails both tests and is level.
    const float difference = a - b;
    if (difference > kTolerance) {
        return 1;
    }
    return difference < -kTolerance ? -1 : 0;
}

} // namespace pxr9::ui

using pxr9::ui::CompareKeys;

int CompareCellText(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM /*lParam*/)
{
    if (pCellA == nullptr || pCellB == nullptr) {
        return 0;
    }
    return pxr9::ui::CompareTextKeys(pxr9::ui::TextSortKey(*pCellA), pxr9::ui::TextSortKey(*pCellB));
}

int CompareCellInt(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM /*lParam*/)
{
    if (pCellA == nullptr || pCellB == nullptr) {
        return 0;
    }
    return CompareKeys(pxr9::ui::IntegerSortKey(*pCellA), pxr9::ui::IntegerSortKey(*pCellB));
}

int CompareCellFloat(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM /*lParam*/)
{
    if (pCellA == nullptr || pCellB == nullptr) {
        return 0;
    }
    return pxr9::ui::CompareFloatKeys(pxr9::ui::FloatSortKey(*pCellA), pxr9::ui::FloatSortKey(*pCellB));
}

int CompareCellData(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM /*lParam*/)
{
    if (pCellA == nullptr || pCellB == nullptr) {
        return 0;
    }
    return CompareKeys(pxr9::ui::DataSortKey(*pCellA), pxr9::ui::DataSortKey(*pCellB));
}
