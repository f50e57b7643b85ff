#pragma once
// The broker's schedule of live broadcasts: the "livelist" file in the program folder (UTF-8 JSON
// {"result": 0, "msg": ..., "data": [{"startTime": "hh:mm", "endTime": "hh:mm", "title": ...,
// "lecturer": ...}, ...]}), reloaded on request. While a broadcast lies ahead today, a reminder
// timer waits for its start and then shows it in the live room; with nothing now and nothing ahead
// the live room is shown idle. Times are minutes of the day in UTC+8, the broker's clock.

#include "platform/core/CString.h"
#include "trading/BrokerContentWindows.h"

#include <optional>
#include <string>
#include <vector>

struct LiveItem
{
    CString startTime;
    CString endTime;
    CString lecturer;
    CString title;
    int startMinute = 0;
    int endMinute = 0;
};

namespace pxr9::trading {

// hours × 60 + minutes of "hh:mm" (hours from the first two characters, minutes from the fourth
// and fifth); 0 for texts of four characters or fewer.
[[nodiscard]] int MinutesOfTimeText(const CString& text);

// The items of a live-list text; none when it does not parse, its "result" is not the integer 0
// or its "data" is missing or null. Only an array "data" yields items; elements that are not
// objects, and items without a lecturer, are skipped.
[[nodiscard]] std::optional<std::vector<LiveItem>> ParseLiveList(const std::string& utf8);

// The first item running at `now` (start <= now <= end).
[[nodiscard]] const LiveItem* FindCurrentLive(const std::vector<LiveItem>& items, int now);
// The item with the smallest start after `now`, the first in the list on ties.
[[nodiscard]] const LiveItem* FindNextLive(const std::vector<LiveItem>& items, int now);

// Minutes of the day of the feed server's clock in UTC+8.
[[nodiscard]] int LiveNowMinutes();

class LiveSchedule final
{
public:
    LiveSchedule(ILiveRoom& liveRoom, ILiveReminderTimer& timer) : m_liveRoom(liveRoom), m_timer(timer) {}

    // WM_LIVE_LIST with lParam 201: reads the file again and sets the reminder.
    void Reload(int nowMinutes);
    // The reminder timer came due: shows the item it waited for and waits for the next.
    void OnReminder(int nowMinutes);

    [[nodiscard]] const std::vector<LiveItem>& Items() const { return m_items; }
    [[nodiscard]] const std::optional<LiveItem>& NextLive() const { return m_nextLive; }

private:
    void StartReminder(const LiveItem& next, int nowMinutes);

    ILiveRoom& m_liveRoom;
    ILiveReminderTimer& m_timer;
    std::vector<LiveItem> m_items;
    std::optional<LiveItem> m_nextLive;
};

} // namespace pxr9::trading
