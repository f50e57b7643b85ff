#pragma once
// The symbol, group, trade-time, holiday and margin-level records of the gateway, and the list
// versions: packed, little-endian, offsets fixed (checked below). "Reserved" fields are carried
// unchanged and mean nothing to either side.

#include "outside/qkconnect/RecordHandle.h"
#include "outside/qkconnect/RecordLayout.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// A symbol that the user's group may trade.
struct PXR9_DATA_SYMBOL
{
    std::uint32_t id = 0;
    std::uint8_t head[12]{};
    std::uint32_t groupid = 0;
    pxr9::qkconnect::RecordText name;
    pxr9::qkconnect::RecordText source; // the quote code; its first four bytes are the code id
    pxr9::qkconnect::RecordText newdisplayname;
    std::uint8_t enable = 0; // 1 enabled
    std::uint8_t digits = 0;
    std::uint32_t contractsize = 0;
    std::int16_t spread = 0;
    std::int16_t spread2 = 0;
    std::uint8_t interestkind = 0;
    pxr9::qkconnect::RecordText text43;
    std::uint8_t reserved47[12]{};
    std::uint32_t margininit = 0; // margin per lot
    std::uint32_t marginmaint = 0;
    std::uint32_t marginstopout = 0;
    std::uint16_t marginhedged = 0;
    std::uint32_t specialinit = 0;
    std::uint32_t specialmaint = 0;
    std::uint32_t specialstopout = 0;
    std::uint16_t specialhedged = 0;
    std::uint32_t holidayinit = 0;
    std::uint32_t holidaymaint = 0;
    std::uint32_t holidaystopout = 0;
    std::uint16_t holidayhedged = 0;
    double minvolume = 0;
    double volumestep = 0;
    double maxvolume = 0;
    pxr9::qkconnect::RecordDoubles volumes; // the volume figures offered for quick choice
    std::uint8_t reserved129[12]{};
    pxr9::qkconnect::RecordText text141;
    std::uint8_t reserved145[17]{};
    std::uint32_t stoplevel = 0; // minimum stop distance in points
    std::uint32_t maxstoplevel = 0;
    std::uint8_t pipsratio = 0;
    double buyinterest = 0; // swap rate of a buy position, percent a year
    double sellinterest = 0;
    std::uint32_t largepipsratio = 0; // used instead of pipsratio when not 0
    pxr9::qkconnect::RecordText text191;
    std::uint8_t reserved195[16]{};
    std::uint8_t tripleinterestday = 0; // weekday (0 to 6) that charges three days
    pxr9::qkconnect::RecordText basecurrency;
    pxr9::qkconnect::RecordText profitcurrency;
    pxr9::qkconnect::RecordText margincurrency;
    std::uint8_t tradestate = 0; // 1 full trading, 3 close only
    std::uint8_t reserved225[45]{};
    std::uint64_t starttime = 0; // validity window of a type-2 symbol, seconds
    std::uint64_t endtime = 0;
    std::uint16_t range = 0;
    std::uint8_t reserved288[31]{};
    std::uint8_t type = 0; // 2: a contract with a validity window
    std::uint8_t reserved320[15]{};
    pxr9::qkconnect::RecordText displayname;
    std::uint8_t reserved339[4]{};
};

// A user group.
struct PXR9_GROUP_INFO
{
    std::uint32_t id = 0;
    std::uint8_t head[12]{};
    std::uint32_t reserved16 = 0;
    pxr9::qkconnect::RecordText name;
    pxr9::qkconnect::RecordText currency;
    std::uint8_t reserved28[9]{};
    std::uint8_t levelmargin = 0; // 1: margins follow the symbols' margin levels
    std::uint32_t reserved38 = 0;
    pxr9::qkconnect::RecordText company;
    std::uint8_t reserved46[38]{};
    std::uint32_t createuserid = 0;
    std::uint8_t reserved88[25]{};
};

// One weekly trading session of a symbol.
struct PXR9_TRADETIME_INFO
{
    std::uint32_t id = 0;
    std::uint8_t head[12]{};
    std::uint32_t symbolid = 0;
    std::uint8_t weekday = 0; // 0 to 6 (7 counts as 0)
    std::int16_t begin = 0;   // minute of the day
    std::int16_t end = 0;
    std::uint8_t reserved25 = 0;
    std::uint8_t state26 = 0; // 0 in a record in force
    std::uint8_t Enable = 0;
    std::uint8_t state28 = 0; // 0 in a record in force
    pxr9::qkconnect::RecordText text29;
    std::uint8_t reserved33[24]{};
    std::uint8_t state57 = 0; // 0 in a record in force
    pxr9::qkconnect::RecordText text58;
};

// A holiday of the trade server.
struct PXR9_HOLIDAY_INFO
{
    std::uint32_t id = 0;
    std::uint8_t head[12]{};
    std::uint8_t reserved16 = 0;
    std::int64_t FromTime = 0; // seconds since 1970
    std::int64_t ToTime = 0;
    pxr9::qkconnect::RecordText text33;
    std::uint8_t Enable = 0;
    std::uint8_t reserved38[11]{};
    pxr9::qkconnect::RecordText name;
    std::uint8_t reserved53[28]{};
    pxr9::qkconnect::RecordText text81;
};

// One tier of a symbol's margin levels.
struct PXR9_SYMBOL_MARGIN_LEVEL
{
    std::uint32_t uID = 0;
    std::uint8_t head[12]{};
    std::uint32_t symbolid = 0;
    double RangeMin = 0; // lots
    double rangeMax = 0;
    double MarginInit = 0; // margin per lot in the tier
    double MarginMaint = 0;
    std::uint8_t reserved52[74]{};
    std::int64_t ModiTime = 0;
    std::uint32_t reserved134 = 0;
    std::uint8_t status = 0;
    pxr9::qkconnect::RecordText text139;
};

// The ids and versions of the group's symbol and trade-time lists.
struct PXR9_GROUP_LIST_VERSION_ITEM
{
    std::uint8_t head[16]{};
    std::uint16_t symbollistid = 0;
    std::uint64_t symbollistversion = 0;
    std::uint16_t tradetimelistid = 0;
    std::uint64_t tradetimelistversion = 0;
};

#pragma pack(pop)

static_assert(sizeof(PXR9_DATA_SYMBOL) == 343);
static_assert(offsetof(PXR9_DATA_SYMBOL, enable) == 32 && offsetof(PXR9_DATA_SYMBOL, spread) == 38);
static_assert(offsetof(PXR9_DATA_SYMBOL, text43) == 43 && offsetof(PXR9_DATA_SYMBOL, margininit) == 59);
static_assert(offsetof(PXR9_DATA_SYMBOL, specialinit) == 73 && offsetof(PXR9_DATA_SYMBOL, holidayinit) == 87);
static_assert(offsetof(PXR9_DATA_SYMBOL, minvolume) == 101 && offsetof(PXR9_DATA_SYMBOL, volumes) == 125);
static_assert(offsetof(PXR9_DATA_SYMBOL, text141) == 141 && offsetof(PXR9_DATA_SYMBOL, stoplevel) == 162);
static_assert(offsetof(PXR9_DATA_SYMBOL, pipsratio) == 170 && offsetof(PXR9_DATA_SYMBOL, largepipsratio) == 187);
static_assert(offsetof(PXR9_DATA_SYMBOL, text191) == 191 && offsetof(PXR9_DATA_SYMBOL, tripleinterestday) == 211);
static_assert(offsetof(PXR9_DATA_SYMBOL, basecurrency) == 212 && offsetof(PXR9_DATA_SYMBOL, tradestate) == 224);
static_assert(offsetof(PXR9_DATA_SYMBOL, starttime) == 270 && offsetof(PXR9_DATA_SYMBOL, range) == 286);
static_assert(offsetof(PXR9_DATA_SYMBOL, type) == 319 && offsetof(PXR9_DATA_SYMBOL, displayname) == 335);
static_assert(sizeof(PXR9_GROUP_INFO) == 113);
static_assert(offsetof(PXR9_GROUP_INFO, name) == 20 && offsetof(PXR9_GROUP_INFO, levelmargin) == 37);
static_assert(offsetof(PXR9_GROUP_INFO, company) == 42 && offsetof(PXR9_GROUP_INFO, createuserid) == 84);
static_assert(sizeof(PXR9_TRADETIME_INFO) == 62);
static_assert(offsetof(PXR9_TRADETIME_INFO, begin) == 21 && offsetof(PXR9_TRADETIME_INFO, Enable) == 27);
static_assert(offsetof(PXR9_TRADETIME_INFO, text29) == 29 && offsetof(PXR9_TRADETIME_INFO, state57) == 57);
static_assert(sizeof(PXR9_HOLIDAY_INFO) == 85);
static_assert(offsetof(PXR9_HOLIDAY_INFO, FromTime) == 17 && offsetof(PXR9_HOLIDAY_INFO, Enable) == 37);
static_assert(offsetof(PXR9_HOLIDAY_INFO, name) == 49 && offsetof(PXR9_HOLIDAY_INFO, text81) == 81);
static_assert(sizeof(PXR9_SYMBOL_MARGIN_LEVEL) == 143);
static_assert(offsetof(PXR9_SYMBOL_MARGIN_LEVEL, MarginMaint) == 44 &&
              offsetof(PXR9_SYMBOL_MARGIN_LEVEL, ModiTime) == 126);
static_assert(offsetof(PXR9_SYMBOL_MARGIN_LEVEL, status) == 138 && offsetof(PXR9_SYMBOL_MARGIN_LEVEL, text139) == 139);
static_assert(sizeof(PXR9_GROUP_LIST_VERSION_ITEM) == 36);

namespace pxr9::qkconnect {

template <>
struct RecordLayout<PXR9_DATA_SYMBOL>
{
    static constexpr std::array<RecordSlot, 11> kSlots{{
        {20, SlotKind::Text},
        {24, SlotKind::Text},
        {28, SlotKind::Text},
        {43, SlotKind::Text},
        {125, SlotKind::Doubles},
        {141, SlotKind::Text},
        {191, SlotKind::Text},
        {212, SlotKind::Text},
        {216, SlotKind::Text},
        {220, SlotKind::Text},
        {335, SlotKind::Text},
    }};
};

template <>
struct RecordLayout<PXR9_GROUP_INFO>
{
    static constexpr auto kSlots = TextSlots(20, 24, 42);
};

template <>
struct RecordLayout<PXR9_TRADETIME_INFO>
{
    static constexpr auto kSlots = TextSlots(29, 58);
};

template <>
struct RecordLayout<PXR9_HOLIDAY_INFO>
{
    static constexpr auto kSlots = TextSlots(33, 49, 81);
};

template <>
struct RecordLayout<PXR9_SYMBOL_MARGIN_LEVEL>
{
    static constexpr auto kSlots = TextSlots(139);
};

template <>
struct RecordLayout<PXR9_GROUP_LIST_VERSION_ITEM>
{
    static constexpr auto kSlots = kNoSlots;
};

} // namespace pxr9::qkconnect
