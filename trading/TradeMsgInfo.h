#pragma once
// One trade message: what the user reads about a trade event (a request's answer, a deal, a pending
// order's change, a position's stops). A plain record copied by value; it owns its texts.

#include "platform/core/CString.h"

#include <cstdint>
#include <string>

struct TradeMsgInfo
{
    // Seconds since 1970 on the trade server's clock; receivers show it in the display time zone.
    std::int64_t time = 0;
    // The message category; a record still of category 0 is never stored.
    std::uint8_t logtype = 0;
    CString type;        // title, simplified Chinese
    CString content;     // text, simplified Chinese
    CString typeTrad;    // title, traditional Chinese
    CString contentTrad; // text, traditional Chinese
    // The trade name of the product (system code page); empty when the message is about none.
    std::string symbol;
};
