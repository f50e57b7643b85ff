/*
 * Orders quote rows in two independent ways. Compare settles the priority mark first, then gives
 * the columns listed in kKindColumns a kind-aware comparison and passes the rest to CompareColumn,
 * applying the direction last. CategoryRowOrder works on code ids instead: KeyOf reads a sort key
 * per row from the dictionary, and Less compares those keys under the same category key that
 * produced them.
 */
#include "marketdata/MarketRowCompare.h"

#include "foundation/DecimalCompare.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/QuoteBytes.h"
#include "marketdata/TradeSide.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace pxr9::marketdata {
namespace {

// Needs just operator< and yields exactly -1, 0 or 1, so Compare can reverse a result by negating
// it without overflow.
template <class T>
int ThreeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int Kind(const MarketItem& row)
{
    return row.nCategoryHigh;
}

// Offset of the change ratio / amplitude ratio of a row's kind; 0 when the kind has none.
std::size_t ChangeRatioOffset(int kind)
{
    switch (kind) {
    case 1:
        return 76;
    case 2:
        return 84;
    case 4:
    case 8:
        return 64;
    default:
        return 0;
    }
}

std::size_t AmplitudeOffset(int kind)
{
    switch (kind) {
    case 1:
        return 80;
    case 2:
        return 88;
    case 4:
        return 68;
    default:
        return 0;
    }
}

// A kind without the field counts as 0.0, so its rows sort among the others as if the ratio were
// zero instead of being grouped apart.
float KindFloat(const MarketItem& row, std::size_t offset)
{
    return offset == 0 ? 0.0f : QuoteFloat(row.quote, offset);
}

// The spread in display points: with 2 digits, buy 1.25 and sell 1.20 give 125 - 120 = 5. Scaling
// by each product's own digits lets products of different precision compare in points.
double SpreadPoints(const MarketItem& row)
{
    const int digits = GetTradeSide().GetDisplayDigits(row.nCodeId);
    const double scale = digits == 2 ? 100.0 : std::pow(10.0, digits);
    return RoundDecimal(4, static_cast<float>(row.quote.fBuy * scale)) -
           RoundDecimal(4, static_cast<float>(row.quote.fSell * scale));
}

// The columns that only one market kind has, and the offset they read.
struct KindColumn
{
    int column;
    int kind;
    std::size_t offset;
};
// The same offset can serve different columns in different kinds: 72 is column 276 for kind 1 and
// column 533 for kind 2. An entry must therefore name its kind, and Compare reads the offset from
// rows of that kind alone.
constexpr KindColumn kKindColumns[] = {
    {13, 1, 28},   {276, 1, 72},  {277, 1, 112}, {278, 1, 116}, {279, 1, 68},
    {280, 1, 104}, {281, 1, 104}, {532, 2, 64},  {533, 2, 72},
};

const KindColumn* FindKindColumn(int column)
{
    for (const KindColumn& entry : kKindColumns)
        if (entry.column == column)
            return &entry;
    return nullptr;
}

CString EnglishNameOf(int codeId)
{
    CString name;
    CData::GetInstance()->GetDict().ReadCodeInfo(codeId, [&name](const CodeInfo& info) { name = info.strEnglishName; });
    return name;
}

} // namespace

// The priority test returns before the direction is applied, so marked rows lead in descending
// order too.
int MarketRowCompare::Compare(const MarketItem& a, const MarketItem& b) const
{
    const bool priorityA = a.quote.nPriority != 0;
    const bool priorityB = b.quote.nPriority != 0;
    if (priorityA != priorityB)
        return priorityA ? -1 : 1;

    if (const KindColumn* kindColumn = FindKindColumn(m_column)) {
        const bool isKindA = Kind(a) == kindColumn->kind;
        const bool isKindB = Kind(b) == kindColumn->kind;
        // Neither row has the field, so they tie and the bytes at that offset are not read.
        if (!isKindA && !isKindB)
            return 0;
        int result = 0;
        if (isKindA != isKindB)
            result = isKindA ? 1 : -1; // ascending: rows of the kind after the others
        else
            result = ThreeWay(QuoteFloat(a.quote, kindColumn->offset), QuoteFloat(b.quote, kindColumn->offset));
        return m_ascending ? result : -result;
    }
    const int result = CompareColumn(a, b);
    return m_ascending ? result : -result;
}

int MarketRowCompare::CompareColumn(const MarketItem& a, const MarketItem& b) const
{
    const MarketInfo& qa = a.quote;
    const MarketInfo& qb = b.quote;
    switch (m_column) {
    case 0:
        // Shorter codes come first, which puts numeric codes without leading zeros in numeric
        // order: "9" before "10", where plain text order would reverse them.
        if (a.strCode.GetLength() != b.strCode.GetLength())
            return ThreeWay(a.strCode.GetLength(), b.strCode.GetLength());
        return ThreeWay(a.strCode.Compare(b.strCode), 0);
    case 1:
        return ThreeWay(qa.fPrice, qb.fPrice);
    case 2:
        return ThreeWay(qa.fBuy, qb.fBuy);
    case 3:
        return ThreeWay(qa.fSell, qb.fSell);
    case 4:
        return ThreeWay(qa.fChange, qb.fChange);
    case 5:
        return ThreeWay(qa.nTime, qb.nTime);
    case 6:
        return ThreeWay(qa.fCurVolume, qb.fCurVolume);
    case 7:
        return ThreeWay(qa.fVolume, qb.fVolume);
    case 8:
        return ThreeWay(a.strDisplayName.Compare(b.strDisplayName), 0);
    case 9:
        return ThreeWay(qa.fOpen, qb.fOpen);
    case 10:
        return ThreeWay(qa.fHigh, qb.fHigh);
    case 11:
        return ThreeWay(qa.fLow, qb.fLow);
    case 12:
        return ThreeWay(qa.fPreClose, qb.fPreClose);
    case 14:
        return ThreeWay(KindFloat(a, ChangeRatioOffset(Kind(a))), KindFloat(b, ChangeRatioOffset(Kind(b))));
    case 15:
        return ThreeWay(QuoteFloat(qa, 100), QuoteFloat(qb, 100));
    case 16:
        return ThreeWay(QuoteFloat(qa, 96), QuoteFloat(qb, 96));
    case 17:
        return ThreeWay(KindFloat(a, AmplitudeOffset(Kind(a))), KindFloat(b, AmplitudeOffset(Kind(b))));
    case 18:
        return ThreeWay(qa.fSortValue18, qb.fSortValue18);
    case 19:
        return ThreeWay(qa.fSortValue19, qb.fSortValue19);
    case 21: {
        const double difference = SpreadPoints(a) - SpreadPoints(b);
        // Differences up to 1e-5 tie, so floating-point residue does not order rows with equal
        // spreads.
        return std::fabs(difference) <= 1e-5 ? 0 : (difference < 0 ? -1 : 1);
    }
    case 26:
        return ThreeWay(a.nPosition, b.nPosition);
    default:
        return 0;
    }
}

int CategoryRowCompare::IndexClass(const CString& englishName)
{
    CString name = englishName;
    name.MakeUpper();
    int rank = 10;
    // Find returning 0 means a match at the start, so "HK" further inside a name does not count.
    // "hk50 (mini)" is upper-cased, ranks 6 and ends as 106.
    if (name.Find(L"HK") == 0)
        rank = 6;
    else if (name.Find(L"CHINA") == 0)
        rank = 5;
    else if (name.Find(L"JPN") == 0)
        rank = 4;
    else if (name.Find(L"DJ") == 0)
        rank = 3;
    else if (name.Find(L"SP") == 0)
        rank = 2;
    else if (name.Find(L"TECH") == 0)
        rank = 1;
    if (name.Find(L'(') >= 0 && name.Find(L')') >= 0)
        rank += 100;
    return rank;
}

CategorySortKey CategoryRowCompare::KeyOf(int codeId) const
{
    CategorySortKey key;
    // Fills just the field that Less reads for this category; the other keeps its default.
    if (m_categoryKey == 0x80304) {
        // A name that is no contract's sorts by itself.
        const CString english = EnglishNameOf(codeId);
        key.contractName = GetTradeSide().FormatContractName(english);
        if (key.contractName.IsEmpty())
            key.contractName = english;
    } else
        key.indexClass = IndexClass(EnglishNameOf(codeId));
    return key;
}

bool CategoryRowCompare::Less(const CategorySortKey& a, const CategorySortKey& b) const
{
    if (m_categoryKey == 0x80304) {
        const CString& nameA = a.contractName;
        const CString& nameB = b.contractName;
        if (nameA.GetLength() == 5 && nameB.GetLength() > 5)
            return true;
        if (nameB.GetLength() == 5 && nameA.GetLength() > 5)
            return false;
        return nameA.Compare(nameB) < 0;
    }
    // Names without the bracket pair come first, and within each group the higher class leads: 10,
    // 6, 1, 110, 106.
    const bool plainA = a.indexClass < 100;
    const bool plainB = b.indexClass < 100;
    if (plainA != plainB)
        return plainA;
    return a.indexClass > b.indexClass;
}

std::vector<std::size_t> CategoryRowOrder(int categoryKey, std::span<const int> codes)
{
    const CategoryRowCompare compare(categoryKey);
    std::vector<CategorySortKey> keys;
    keys.reserve(codes.size());
    for (const int code : codes)
        keys.push_back(compare.KeyOf(code));
    // Indices are sorted, not codes, so the keys stay aligned with the input. Classes 1, 106 and
    // 10 give the order 2, 0, 1: each element is the input index of the row that belongs at that
    // place.
    std::vector<std::size_t> order(codes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return compare.Less(keys[a], keys[b]); });
    return order;
}

} // namespace pxr9::marketdata
