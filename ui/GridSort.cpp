#include "ui/GridSort.h"

#include "ui/GridCellBase.h"
#include "ui/GridNumberText.h"
#include "ui/NumericText.h"

#include <cstdint>

namespace {

template <class T>
int Sign(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int CompareCellText(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM /*lParam*/)
{
    if (pCellA == nullptr || pCellB == nullptr) {
        return 0;
    }
    const wchar_t* a = pCellA->GetText();
    const wchar_t* b = pCellB->GetText();
    while (*a != L'\0' && *a == *b) {
        ++a;
        ++b;
    }
    return Sign(static_cast<std::uint32_t>(*a), static_cast<std::uint32_t>(*b));
}

int CompareCellInt(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM /*lParam*/)
{
    if (pCellA == nullptr || pCellB == nullptr) {
        return 0;
    }
    return Sign(pxr9::ui::ReadLeadingInteger(pCellA->GetText()), pxr9::ui::ReadLeadingInteger(pCellB->GetText()));
}

int CompareCellFloat(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM /*lParam*/)
{
    if (pCellA == nullptr || pCellB == nullptr) {
        return 0;
    }
    constexpr float kTolerance = 0.0001F;
    const auto a = static_cast<float>(pxr9::ui::LeadingNumber(pCellA->GetText()));
    const auto b = static_cast<float>(pxr9::ui::LeadingNumber(pCellB->GetText()));
    const float difference = a - b;
    if (difference > kTolerance) {
        return 1;
    }
    return difference < -kTolerance ? -1 : 0;
}

int CompareCellData(const CGridCellBase* pCellA, const CGridCellBase* pCellB, LPARAM /*lParam*/)
{
    if (pCellA == nullptr || pCellB == nullptr) {
        return 0;
    }
    return Sign(static_cast<std::uint32_t>(pCellA->GetData()), static_cast<std::uint32_t>(pCellB->GetData()));
}
