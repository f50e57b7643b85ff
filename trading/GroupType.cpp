/*
 * Sorts the account group's name into a type and keeps the result in a process-wide atomic.
 * MakeGroupType computes and stores the type but leaves the known flag alone; that is set
 * separately.
 */
#include "trading/GroupType.h"

#include "trading/TradeData.h"

#include <atomic>

namespace pxr9::trading {

namespace {

std::atomic<int> s_groupType{0};
std::atomic<bool> s_groupTypeKnown{false};

bool Contains(const CString& text, const wchar_t* part)
{
    return text.Find(part) >= 0;
}

} // namespace

int GroupTypeOfName(const CString& groupName)
{
    // Must come first: "LMPM" also contains "PM", so the test below would return 1 for it.
    if (Contains(groupName, L"lmpm") || Contains(groupName, L"LMPM"))
        return 3;
    const bool pm = Contains(groupName, L"pm") || Contains(groupName, L"PM");
    const bool fx = Contains(groupName, L"fx") || Contains(groupName, L"FX");
    if (pm && !fx)
        return 1;
    if (fx && !pm)
        return 2;
    return 0;
}

int GetGroupType()
{
    return s_groupType;
}

bool IsGroupTypeKnown()
{
    return s_groupTypeKnown;
}

void SetGroupTypeKnown(bool known)
{
    s_groupTypeKnown = known;
}

} // namespace pxr9::trading

bool MakeGroupType()
{
    const int type = pxr9::trading::GroupTypeOfName(CString(CTradeData::GetInstance()->GetGroup().name.Get()));
    pxr9::trading::s_groupType = type;
    return type != 0;
}
