#pragma once
// The records a page of the main view travels in, as they lie in the local store (all integers
// 32-bit little-endian, the ratio an IEEE double, texts UTF-16LE, no padding):
//
//   PaneStateHeader  the first 24 bytes of every pane's saved state
//   PageParam        124 bytes: asks for a chart page with a symbol, category and chart mode; it is
//                    also the whole saved state of a chart page here (its chart head, no blocks)
//   PaneSplitRecord  40 bytes: one split bar of a page (see PaneTreeBlob.h)

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

static_assert(sizeof(char16_t) == 2);

// Business kinds of the panes (the first field of their saved state).
enum PaneKind : std::int32_t
{
    kPaneEmpty = 0,
    kPaneQuoteBoard = 1,
    kPaneChart = 2,
    kPaneTickList = 12,
    kPaneToolStrip = 13,
};

struct PaneStateHeader
{
    std::int32_t kind = kPaneEmpty;
    std::int32_t sequence = 0;    // node number in the page blob; 0 elsewhere
    std::int32_t headerSize = 24; // always 24
    std::int32_t totalSize = 24;  // bytes of the whole record, header included
    std::int32_t maximised = 0;
    std::int32_t linkage = 0;
};
static_assert(sizeof(PaneStateHeader) == 24);

inline constexpr std::int32_t kPaneStateHeaderSize = 24;

// The header at the start of a saved state; fields the bytes do not reach read as 0.
inline PaneStateHeader ReadPaneStateHeader(std::span<const std::uint8_t> state,
                                           std::size_t limit = sizeof(PaneStateHeader))
{
    PaneStateHeader header{0, 0, 0, 0, 0, 0};
    std::memcpy(&header, state.data(), std::min({state.size(), limit, sizeof(header)}));
    return header;
}
inline constexpr int kPageListNameChars = 30;

struct PageParam
{
    PaneStateHeader header; // left to the caller
    std::int32_t chartHeaderSize = 124;
    std::int32_t codeId = 0;
    std::uint8_t categoryKey[3] = {0, 0, 0};
    std::uint8_t reserved35 = 0;
    std::int32_t chartMode = -1;     // 0 K-line, 1 intraday, 2 tick; -1 keeps the current mode
    std::int32_t infoBarSwitch = -1; // -1 keeps the current setting
    std::int32_t reserved44 = -1;
    std::int32_t nonCategory = -1;              // 1 when the key names no dictionary category; -1 keeps
    char16_t listName[kPageListNameChars] = {}; // zero-terminated
    std::int32_t reserved112 = 0;
    std::int32_t indicatorBarSwitch = -1;
    std::int32_t thirdSwitch = -1;
};
static_assert(sizeof(PageParam) == 124);
static_assert(offsetof(PageParam, codeId) == 28);
static_assert(offsetof(PageParam, chartMode) == 36);
static_assert(offsetof(PageParam, nonCategory) == 48);
static_assert(offsetof(PageParam, listName) == 52);
static_assert(offsetof(PageParam, thirdSwitch) == 120);

inline constexpr std::int32_t kPageParamSize = 124;

// The record's bytes, as a pane loads them.
inline std::span<const std::uint8_t> AsBytes(const PageParam& param)
{
    return {reinterpret_cast<const std::uint8_t*>(&param), sizeof(param)};
}

#pragma pack(push, 4)
struct PaneSplitRecord
{
    std::int32_t sequence = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t mode = 0;
    double ratio = 0.5;
    std::int32_t firstSequence = 0;
    std::int32_t secondSequence = 0;
};
#pragma pack(pop)
static_assert(sizeof(PaneSplitRecord) == 40);
static_assert(offsetof(PaneSplitRecord, ratio) == 24);
