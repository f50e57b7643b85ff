#pragma once
// CDetailData: the tick-by-tick trades of the symbols shown in tick lists and tick charts. The feed
// numbers ticks with a running index per code; the store keeps them by index, asks for missing
// ranges, appends a live tick for every live quote of a code a window reads (at most kMaxLiveTicks per code beyond the
// delivered ones, the oldest live ticks going first) and hands windows of ticks to the windows.
// At most 101 codes are kept. Deliveries and live ticks arrive on the feed's threads, reads and
// indicator computations run on the UI thread; the store lock covers everything.

#include "foundation/DataBase.h"
#include "formula/KLineBar.h"
#include "marketdata/FlatCodeMap.h"
#include "marketdata/TickBuffer.h"
#include "marketdata/TickSeries.h"
#include "outside/barfetch/KDataRecords.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

struct DataRequestInfo;
struct IndicatorOutput;

class CDetailData final : public CDataBase
{
public:
    static constexpr std::size_t kMaxCodes = 100;
    // Live ticks kept per code: when a code holds more than kMaxLiveTicks + kLiveTrimSlack, the oldest
    // go until kMaxLiveTicks remain.
    static constexpr std::size_t kMaxLiveTicks = 10'000;
    static constexpr std::size_t kLiveTrimSlack = 2'500;
    // Ticks kept in front of a window's first tick for indicators (backward reads: after it).
    static constexpr int kLeadTicks = 50;

    CDetailData() = default;
    ~CDetailData() = default;

    // index -1: the newest tick; count <= 0: |count| ticks ending at the index; count > 0: from it
    // on. Volume bounds with a magnitude below 1e-8 do not filter.
    bool GetOneDetail(int codeId, int index, int count, TickBuffer& buffer, DataRequestInfo& slot, bool send,
                      float lowestVolume, float highestVolume);
    void RequestTicks(int categoryKey, int codeId, int index, int count, DataRequestInfo& slot, int lastIndex,
                      int firstBlockIndex);
    // True when the store's ticks of the code are older than the delivery says they should be.
    [[nodiscard]] bool IsOutdated(int codeId, const TickDelivery& delivery) const;
    bool OnRecvTicks(int codeId, const TickDelivery& delivery);
    void AddLiveTick(int codeId, const MarketInfo& quote);
    // AddLiveTick with the digits of the code's trade product (none without one) already known to
    // the caller: the quote store asks the trade side once per live quote.
    void AddLiveTick(int codeId, const MarketInfo& quote, const std::optional<int>& productDigits);
    void ClearCode(int codeId);
    void ClearMarketKind(int marketKind);
    bool CalcFormula(const CString& name, const TickBuffer& buffer, int firstIndex, int endIndex,
                     IndicatorOutput& output);
    void Clear() override;

    [[nodiscard]] std::size_t GetStoredTickCount(int codeId) const;
    [[nodiscard]] bool HasCode(int codeId) const;

private:
    // One cache line each: a live quote reads and stamps its code's entry.
    struct alignas(64) TickCodeEntry
    {
        TickSeries ticks;
        std::int32_t nFirstBlockIndex = 0;
        std::int32_t nLastDeliveredIndex = 0;
        std::int32_t nHighestIndex = 0;
        std::uint32_t lastAccess = 0;
        // A window has read the code, or a delivery answered a read: from then on live quotes
        // append ticks, even before the feed delivered any (a new trading day, after a reset). A
        // code only the live feed has named stays empty, so unwatched codes cost no ticks.
        bool watched = false;
    };
    struct VolumeBounds
    {
        float lowest = 0;
        float highest = 0;
        [[nodiscard]] bool Accepts(float volume) const;
    };

    // What a read copied into the caller's buffer, and how far the delivered (not live) ticks
    // among them reach: the read asks the feed for the rest.
    struct BackwardCopy
    {
        int taken = 0;
        int wantedSlot = -1; // the slot of the wanted-th tick, -1 when fewer were taken
        int firstFilled = 0;
        std::int32_t oldestDelivered = -1;
        int deliveredTaken = 0;
    };
    struct ForwardCopy
    {
        int forward = 0;
        int backward = 0;
        std::int32_t newestDelivered = -1;
        int deliveredTaken = 0;
    };

    static void Take(TickBuffer& buffer, int slotIndex, const TickSeries::Entry& tick);
    // How many ticks a backward read asks the feed for, ending at the oldest delivered tick taken.
    static int MissingBefore(const BackwardCopy& copy, int wanted);
    // `wanted` ticks (and the lead ticks before them) ending at the anchor, written backwards from
    // the end of the buffer. With `stopAtGap`, a delivered tick far below the last one taken ends it.
    static BackwardCopy CopyBackward(const TickSeries& ticks, std::ptrdiff_t anchor, int wanted,
                                     const VolumeBounds& bounds, bool stopAtGap, TickBuffer& buffer);
    // `count` ticks from the anchor on after the lead slots, and the lead ticks before the anchor.
    static ForwardCopy CopyForward(const TickSeries& ticks, std::ptrdiff_t anchor, int count,
                                   const VolumeBounds& bounds, TickBuffer& buffer);
    // A read without the send flag under a volume bound asks once for the ticks the bound skipped.
    void RequestBoundRefill(int categoryKey, int codeId, const TickSeries& ticks, int missing, float lowestVolume,
                            float highestVolume);
    void EvictOldestCode();
    void DropLiveTail(TickCodeEntry& entry);
    static void UpdateDeliveredIndices(TickCodeEntry& entry);

    mutable std::recursive_mutex m_lock;
    pxr9::marketdata::FlatCodeMap<TickCodeEntry> m_codes;
    std::vector<KLineBar> m_scratchBars;
    bool m_refillSent = false;
    std::int32_t m_rememberedFirstIndex = 0;
};
