#pragma once
// The login and account records of the gateway: packed, little-endian, offsets fixed (checked
// below). "Reserved" fields are carried unchanged and mean nothing to either side.

#include "outside/qkconnect/ItemAccout.h"
#include "outside/qkconnect/ItemUser.h"
#include "outside/qkconnect/RecordHandle.h"
#include "outside/qkconnect/RecordLayout.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// The trading account.
struct PXR9_ACCOUNT_INFO
{
    std::uint32_t AccID = 0;
    std::uint8_t head[12]{};
    std::uint32_t UserID = 0;
    std::uint32_t GroupID = 0;
    std::uint8_t Enable = 0;
    std::uint8_t CloseOnly = 0;
    double Balance = 0;
    double Credit = 0;
    double Bonus = 0;
    double Equity = 0;
    double Margin = 0;
    double MarginCall = 0;  // equity at which the margin figure turns to the warning colour
    double MarginAlarm = 0; // equity at which the margin warning sounds
    double FreeMargin = 0;
    double MarginLevel = 0; // equity / margin in percent; 0 without margin
    double reserved98 = 0;
    std::uint8_t Status = 0;
    std::uint32_t LastDealID = 0;
    std::uint32_t reserved111[5]{};
    pxr9::qkconnect::RecordText text131;
    pxr9::qkconnect::RecordText text135;
    double reserved139[3]{};
    std::uint16_t reserved163 = 0;
    pxr9::qkconnect::RecordText text165;
};

// The login request of the trade channel.
struct PXR9_USERLOGIN
{
    std::uint8_t kind = 0; // 0 account, 3 phone
    std::uint32_t reserved1 = 0;
    pxr9::qkconnect::RecordText account; // account text (for a phone login "86" and the number)
    pxr9::qkconnect::RecordText phone;   // the same text for a phone login, else empty
    pxr9::qkconnect::RecordText password;
    std::uint8_t flag17 = 1;
    pxr9::qkconnect::RecordText text18;
    pxr9::qkconnect::RecordText mac; // MAC address of the first network adapter
    std::uint32_t companyid = 0;
    std::uint32_t reserved30 = 0;
    std::uint8_t reserved34 = 0;
    std::int64_t time = 0; // seconds since 1970
};

// The login-info record: the answer to a login (delivered to the session handler) and the content
// of the login-info command. Texts are fixed fields in the ANSI code page (FixedText.h).
struct PXR9_USERLOGININFO
{
    std::uint32_t id = 0;
    std::uint8_t result = 0; // 0 logged in, else the gateway's error code
    char szToken[64]{};      // session token
    char szComment[32]{};
    CItemUser user;
    CItemAccout account;
    std::uint8_t reserved1187 = 0;
};

#pragma pack(pop)

static_assert(sizeof(PXR9_ACCOUNT_INFO) == 169);
static_assert(offsetof(PXR9_ACCOUNT_INFO, Balance) == 26 && offsetof(PXR9_ACCOUNT_INFO, Equity) == 50);
static_assert(offsetof(PXR9_ACCOUNT_INFO, Status) == 106 && offsetof(PXR9_ACCOUNT_INFO, text131) == 131);
static_assert(offsetof(PXR9_ACCOUNT_INFO, text165) == 165);
static_assert(sizeof(PXR9_USERLOGIN) == 43);
static_assert(offsetof(PXR9_USERLOGIN, account) == 5 && offsetof(PXR9_USERLOGIN, password) == 13);
static_assert(offsetof(PXR9_USERLOGIN, mac) == 22 && offsetof(PXR9_USERLOGIN, time) == 35);
static_assert(sizeof(PXR9_USERLOGININFO) == 1188);

namespace pxr9::qkconnect {

template <>
struct RecordLayout<PXR9_ACCOUNT_INFO>
{
    static constexpr auto kSlots = TextSlots(131, 135, 165);
};

template <>
struct RecordLayout<PXR9_USERLOGIN>
{
    static constexpr auto kSlots = TextSlots(5, 9, 13, 18, 22);
};

template <>
struct RecordLayout<PXR9_USERLOGININFO>
{
    static constexpr auto kSlots = kNoSlots;
};

} // namespace pxr9::qkconnect
