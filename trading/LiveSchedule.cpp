/*
 * Turns the live-list file into items and drives the live room from them. Reload parses the file,
 * picks the next item and starts the reminder; OnReminder shows the item that was waited for and
 * starts the wait for the one after it. Both take the current minute from the caller, on the same
 * minute-of-day scale as the items.
 */
#include "trading/LiveSchedule.h"

#include "foundation/JsonParse.h"
#include "foundation/TextConvert.h"
#include "marketdata/ServerClock.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Paths.h"

#include <json/json.h>

#include <cstdint>

namespace pxr9::trading {
namespace {

constexpr int kBrokerUtcOffsetSeconds = 8 * 3600;
constexpr int kSecondsPerDay = 24 * 3600;
constexpr unsigned kMsPerMinute = 60'000;
// The schedule lists a day's broadcasts, a line each; a file of a megabyte is broken or hostile.
constexpr std::uint64_t kMaxLiveListBytes = 1 << 20;

// The value of the leading decimal digits of the two characters at `first`; 0 without digits.
int TwoDigitValue(const CString& text, int first)
{
    int value = 0;
    for (int i = first; i < first + 2 && i < text.GetLength() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
    }
    return value;
}

CString TextMember(const Json::Value& object, const char* key)
{
    const Json::Value& value = object[key];
    return value.isString() ? Utf8StringToCString(value.asString()) : CString();
}

} // namespace

int MinutesOfTimeText(const CString& text)
{
    if (text.GetLength() <= 4) {
        return 0;
    }
    // The character at index 2 is skipped unchecked: "09:45" gives 9 * 60 + 45 = 585.
    return TwoDigitValue(text, 0) * 60 + TwoDigitValue(text, 3);
}

std::optional<std::vector<LiveItem>> ParseLiveList(const std::string& utf8)
{
    Json::Value root;
    if (!ParseJson(utf8, root) || !root.isObject()) {
        return std::nullopt;
    }
    const Json::Value& result = root["result"];
    const Json::Value& data = root["data"];
    if (!result.isInt() || result.asInt() != 0 || data.isNull()) {
        return std::nullopt;
    }
    std::vector<LiveItem> items;
    // An empty list, unlike nullopt, counts as a valid schedule, so Reload can go on to show the
    // room idle.
    if (!data.isArray()) {
        return items;
    }
    for (const Json::Value& element : data) {
        if (!element.isObject()) {
            continue;
        }
        LiveItem item;
        item.startTime = TextMember(element, "startTime");
        item.endTime = TextMember(element, "endTime");
        item.title = TextMember(element, "title");
        item.lecturer = TextMember(element, "lecturer");
        if (item.lecturer.IsEmpty()) {
            continue;
        }
        item.startMinute = MinutesOfTimeText(item.startTime);
        item.endMinute = MinutesOfTimeText(item.endTime);
        items.push_back(std::move(item));
    }
    return items;
}

const LiveItem* FindCurrentLive(const std::vector<LiveItem>& items, int now)
{
    for (const LiveItem& item : items) {
        if (item.startMinute <= now && now <= item.endMinute) {
            return &item;
        }
    }
    return nullptr;
}

const LiveItem* FindNextLive(const std::vector<LiveItem>& items, int now)
{
    const LiveItem* next = nullptr;
    for (const LiveItem& item : items) {
        // The strict comparison leaves out an item starting this very minute, so a reminder firing
        // on time moves on to the following one. The second strict comparison keeps the earlier
        // entry on ties.
        if (item.startMinute > now && (next == nullptr || item.startMinute < next->startMinute)) {
            next = &item;
        }
    }
    return next;
}

int LiveNowMinutes()
{
    // The offset is added before the remainder so that the day wraps: 61200 s (17:00) becomes
    // 90000, then 3600, which is minute 60.
    const std::int64_t seconds =
        (static_cast<std::int64_t>(GetQuoteServerTime()) + kBrokerUtcOffsetSeconds) % kSecondsPerDay;
    return static_cast<int>(seconds / 60);
}

void LiveSchedule::Reload(int nowMinutes)
{
    // A reminder set for the previous schedule must not show an item the new one may lack.
    m_timer.KillReminder();
    m_nextLive.reset();
    // Cleared before reading, so a missing, empty or unparsable file leaves no items and no
    // reminder, and the live room as it was.
    m_items.clear();
    const std::optional<std::string> bytes = core::ReadFileBytes(GetAppDir() + L"livelist", kMaxLiveListBytes);
    if (!bytes || bytes->empty()) {
        return;
    }
    std::optional<std::vector<LiveItem>> items = ParseLiveList(*bytes);
    if (!items) {
        return;
    }
    m_items = std::move(*items);
    // Points into m_items, so it is looked up only after the move above.
    const LiveItem* current = FindCurrentLive(m_items, nowMinutes);
    if (const LiveItem* next = FindNextLive(m_items, nowMinutes)) {
        m_nextLive = *next;
        StartReminder(*next, nowMinutes);
    } else if (current == nullptr) {
        // Reached only with nothing running and nothing ahead; a running last broadcast leaves the
        // room untouched.
        m_liveRoom.ShowIdle();
    }
}

void LiveSchedule::OnReminder(int nowMinutes)
{
    m_timer.KillReminder();
    const LiveItem* next = FindNextLive(m_items, nowMinutes);
    if (next != nullptr) {
        StartReminder(*next, nowMinutes);
    }
    // m_nextLive still holds the item this reminder was set for, so it is shown before the line
    // below replaces it. A room that is already visible is not changed.
    if (m_liveRoom.Exists() && !m_liveRoom.IsVisible() && m_nextLive) {
        m_liveRoom.ShowLive(*m_nextLive);
    }
    m_nextLive = next != nullptr ? std::optional<LiveItem>(*next) : std::nullopt;
}

void LiveSchedule::StartReminder(const LiveItem& next, int nowMinutes)
{
    // FindNextLive returns only later starts, so the difference is positive and the unsigned cast
    // is sound: start 600 at minute 570 waits 30 * 60000 = 1800000 ms.
    m_timer.StartReminder(static_cast<unsigned>(next.startMinute - nowMinutes) * kMsPerMinute);
}

} // namespace pxr9::trading
