#include "formula/PeriodSlots.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace pxr9::formula {
namespace {

constexpr int kUnsetKey = std::numeric_limits<int>::min();

struct PeriodKeys
{
    std::mutex mutex;
    PeriodKeyList keys = DefaultPeriodKeys();
};

PeriodKeys& Keys()
{
    static PeriodKeys keys;
    return keys;
}

} // namespace

PeriodKeyList DefaultPeriodKeys()
{
    return {35, 36, 1, 2, 3, 4, 37, 38, 5, 6, 7, 16, 17, 15, 8, kUnsetKey};
}

void SetFormulaPeriodKeys(const PeriodKeyList& keys)
{
    PeriodKeys& state = Keys();
    const std::lock_guard lock(state.mutex);
    state.keys = keys;
}

int PeriodSlotOf(int periodKey)
{
    return FindPeriodSlot(periodKey).value_or(0);
}

std::optional<int> FindPeriodSlot(int periodKey)
{
    PeriodKeys& state = Keys();
    const std::lock_guard lock(state.mutex);
    const auto found = std::find(state.keys.begin(), state.keys.end(), periodKey);
    if (found == state.keys.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - state.keys.begin());
}

} // namespace pxr9::formula
