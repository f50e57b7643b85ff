#pragma once
// WebMsgItem: one message of the message service (a notice) or of the push-message service, as the
// latest-notices dialog, the message centre and the push-message client pass it around, and the
// display time of a message.

#include <cstdint>
#include <string>

namespace pxr9::web {

// Texts as received (UTF-8).
struct WebMsgItem
{
    std::int64_t id = 0; // a notice's dataid; a push message's creation time; 0 or below: no message
    int unread = 0;      // 1: shown with the "new" mark
    std::string title;
    std::string content;
    std::string timeText; // "%Y-%m-%d %H:%M:%S" in the display time zone
    std::string link;
    int column = 0; // 4 for every notice of a latest-notices reply
    std::string idText;
    int burn = 1;
    std::string typeText;
    std::int64_t displaySeconds = 0;
    std::string pushText;
    std::string typeName;
    int messageType = 0;
};

enum class MsgTimeUnit
{
    Seconds,
    Milliseconds,
};

// The time shifted by the display time zone, "%Y-%m-%d %H:%M:%S"; empty past 32535244799 seconds
// (the last time the C runtimes of the broker's other clients represent) or before 1970 once shifted.
[[nodiscard]] std::string FormatMsgTime(std::int64_t time, MsgTimeUnit unit, std::int64_t offsetSeconds);

} // namespace pxr9::web
