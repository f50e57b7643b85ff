#pragma once
// CBuySellData: the latest buy/sell (order book) record of every code, as the feed delivers it in
// two optional parts. Written on the feed's thread; windows copy a record out on the UI thread.

#include "foundation/DataBase.h"
#include "foundation/MyCriticalSection.h"
#include "outside/barfetch/KDataRecords.h"

#include <cstdint>
#include <map>

// The kept record of one code: parts as last delivered, flags of the parts received so far.
struct BuySellStored
{
    BuySellPart buy{};
    BuySellPart sell{};
    std::int32_t nFlags = 0; // kBuySellHasBuy | kBuySellHasSell, accumulated
};

class CBuySellData final : public CDataBase
{
public:
    CBuySellData() = default;
    ~CBuySellData() = default;

    // Stores the parts the record carries (creating a zeroed record for a new code) and posts
    // DN_BUYSELL. Always true.
    bool Save(int codeId, const BuySellRecord& record);
    // Copies the code's record; false when the code has none.
    bool Get(int codeId, BuySellStored& stored) const;
    void Clear() override;

private:
    mutable CMyCriticalSection m_lock;
    std::map<int, BuySellStored> m_records;
};
