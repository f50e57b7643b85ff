#pragma once
// The logged-in user as the trade store keeps it: the user item of the login answer with its texts
// converted from the ANSI code page.

#include "outside/qkconnect/ItemUser.h"
#include "platform/core/CString.h"

#include <array>
#include <cstdint>

struct TradeUserRecord
{
    std::uint32_t userId = 0;
    std::uint32_t uuid = 0;
    std::int64_t uuTime = 0;
    std::array<CString, 13> texts;   // login, name, nick name, phone, e-mail, country, address, city,
                                     // state, zip code, id number, language, comment
    std::int32_t loginAccountId = 0; // the account every order request and log-out carries
    CString company;
    std::int32_t companyId = 0;
    std::int32_t leverage = 0;
    std::uint8_t enable = 0;
    std::uint8_t readOnly = 0;
    std::uint8_t kind = 0;

    // Copies the user item of a login answer.
    static TradeUserRecord FromItem(const CItemUser& item);
};
