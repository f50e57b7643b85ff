#pragma once
// The trade server's holidays of the current login, by id and in arrival order. Records are shared
// with their readers. UI thread only.

#include "outside/qkconnect/SymbolRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace pxr9::trading {

class HolidayTable final
{
public:
    using HolidayPtr = std::shared_ptr<PXR9_HOLIDAY_INFO>;

    // Stores a new holiday or overwrites a known one; true when the id was known.
    bool AddOrUpdate(const PXR9_HOLIDAY_INFO& holiday);
    void Clear();
    [[nodiscard]] const std::vector<HolidayPtr>& GetList() const { return m_list; }

private:
    std::map<std::uint32_t, HolidayPtr> m_byId;
    std::vector<HolidayPtr> m_list; // arrival order
};

} // namespace pxr9::trading
