#pragma once
// The feed's trading-session records, one per code (the latest replaces an earlier one). Written on
// the feed's thread, read by the session arithmetic everywhere; thread-safe.

#include "outside/barfetch/KDataRecords.h"

#include <map>
#include <mutex>
#include <optional>

namespace pxr9::marketdata {

class SessionTable final
{
public:
    void Set(const TradeTimeRecord& record);
    [[nodiscard]] std::optional<TradeTimeRecord> Find(int codeId) const;

private:
    mutable std::mutex m_mutex;
    std::map<int, TradeTimeRecord> m_records;
};

} // namespace pxr9::marketdata
