#pragma once
// CodeInfo: one symbol of the dictionary, copied by value to callers.

#include "platform/core/CString.h"

#include <cstdint>

struct CodeInfo
{
    std::int32_t nCodeId = 0;
    std::uint8_t nCategoryLow = 0;
    std::uint8_t nCategoryMiddle = 0;
    std::uint8_t nCategoryHigh = 0; // the market kind: 2 futures, 3 options; quote panels know 1, 4, 8
    std::uint8_t nReserved = 0;
    std::int32_t nDigits = 0;
    std::uint16_t nPipsRatio = 0;
    std::uint8_t nReserved2 = 0;
    std::uint8_t nZoneId = 0;
    std::uint8_t nAttribute = 0;
    CString strCode;
    CString strDisplayName;
    CString strSimplifiedName;
    CString strTraditionalName;
    CString strEnglishName;
    std::int32_t nVisibleMaskLow = 0;
    std::int32_t nVisibleMaskHigh = 0;

    // high << 16 | middle << 8 | low.
    [[nodiscard]] int CategoryKey() const { return nCategoryHigh << 16 | nCategoryMiddle << 8 | nCategoryLow; }
    [[nodiscard]] std::int64_t VisibleMask() const
    {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(nVisibleMaskHigh))
                                             << 32 |
                                         static_cast<std::uint32_t>(nVisibleMaskLow));
    }
};

// Copies a symbol's code, display name and category bytes into a read's result record (a quote row,
// a K-line, tick or minute buffer: every one carries the same named fields).
template <class Record>
void CopyCodeNames(const CodeInfo& code, Record& record)
{
    record.strCode = code.strCode;
    record.strDisplayName = code.strDisplayName;
    record.nCategoryLow = code.nCategoryLow;
    record.nCategoryMiddle = code.nCategoryMiddle;
    record.nCategoryHigh = code.nCategoryHigh;
    record.nCategoryZero = 0;
}

#include <map>

// The dictionary's code table: code id -> symbol, in id order.
using CodeTable = std::map<int, CodeInfo>;
