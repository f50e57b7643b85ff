#pragma once
// CKLineData: the K-line bars of the symbols the charts asked for, per code and period. Bars of the
// base periods come from the feed; the longer and custom periods are built from them when a chart
// reads them, and live quotes keep the newest base bars moving. A code is kept from a chart's first
// request for it; at most 101 codes are kept (the least recently read goes first). The store also keeps the formula
// definitions and computes indicators over bars for every chart.
//
// Deliveries and live updates run on the feed's threads, reads on the UI thread; the store lock
// covers the tables. Windows re-read after DN_KLINE / DN_KLINE_UPDATE.

#include "foundation/DataBase.h"
#include "foundation/MyCriticalSection.h"
#include "marketdata/HeldCodes.h"
#include "marketdata/FormulaLists.h"
#include "marketdata/KLineBuffer.h"
#include "marketdata/KLineSeries.h"
#include "outside/barfetch/KDataRecords.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

struct DataRequestInfo;
struct IndicatorOutput;

class CKLineData final : public CDataBase
{
public:
    static constexpr std::size_t kMaxCodes = 100; // a 101st code evicts the least recently read
    static constexpr int kIndicatorLeadBars = 1000;
    static constexpr int kLiveTypes[] = {35, 1, 5, 4};

    CKLineData() = default;
    ~CKLineData() = default;

    // Also keeps the handle for the DN_KLINE_LOADING posts, which carry a record per window (the
    // base's list cannot post records); windows that are gone leave that list at the next post.
    void AddWnd(HWND hWnd);

    // Loads the formula set unless this session already did; true. The store is initialised again
    // at every complete symbol load, a trade reconnect's included: the working formulas, with the
    // trader's edits, stay as they are until the session ends.
    bool Init() override;
    // Saves the formula set, then empties the store and the working formula list; the next Init
    // reads the set again.
    void Clear() override;

    // The application installs the host that names the user and shows the library's dialogs; the
    // store then reads and writes its formula set through the formula library. Without a host the
    // set is neither loaded nor saved. Null removes the library.
    void SetFormulaLibraryHost(pxr9::formula::FormulaLibraryHost* host);
    // The library over this store's lists (import, export, categories); null without a host.
    [[nodiscard]] pxr9::formula::FormulaLibrary* GetFormulaLibrary() { return m_library.get(); }
    // True while the store's formulas are not the current account's library: none read since the
    // last Clear (an account change empties the store until the new account's library is read),
    // or read for another account. An indicator choice cannot be checked against the store then:
    // the charts keep the names they stored and check them once the library is read. False
    // without a library (the store's lists are then all there is).
    [[nodiscard]] bool IsFormulaLibraryPending();
    // Whether a chart may keep an indicator choice of that name: the store holds the formula, or
    // the library is pending (the choice is checked when it is read).
    [[nodiscard]] bool KeepsIndicatorChoice(const CString& name);

    // A window of bars; position is a bar time (0: the newest), count <= 0 asks |count| bars ending
    // there, count > 0 count bars from there on. False when the store lacks the range (a request
    // goes out with `send`; DN_KLINE follows when the bars arrive).
    bool GetOneKLine(int codeId, int type, std::uint32_t position, int count, KLineBuffer& buffer,
                     DataRequestInfo& slot, bool send, int n, int noRefresh, bool loading);
    void RequestKLine(int categoryKey, int codeId, int type, std::uint32_t startTime, int count, DataRequestInfo& slot,
                      int n, std::uint32_t edgeTime);
    void OnRecvKLine(int codeId, int type, const KLineDelivery& delivery);
    [[nodiscard]] int GetBarCountBetween(int codeId, int type, std::uint32_t time1, std::uint32_t time2, int n) const;
    [[nodiscard]] std::uint32_t GetBarTimeByOffset(int codeId, int type, std::uint32_t time, int offset, int n) const;
    bool GetMarkedBarTimes(int codeId, std::vector<std::uint32_t>& times) const;
    void AddMarkedBarTime(int codeId, std::uint32_t time);
    void ClearKLine(int codeId, int type, int n);

    // Live quotes (feed thread, after the tick and minute stores' updates of the same quote). A
    // quote of a code the store does not keep builds no bars and tells no window.
    void UpdateLiveBars(int codeId, const MarketInfo* quote)
    {
        // Bars are built only for the codes a chart asked for: the quotes of every other code end
        // here, without a call.
        if (quote && m_heldCodes.MayHold(codeId))
            UpdateHeldLiveBars(codeId, *quote);
    }
    // Builds the derived series (type, n) of the code from its base series.
    void SynthesizeSeries(int codeId, int type, int n);
    void ResetSynthesis(int codeId);

    // Indicators: runs the named formula over bars 0..endIndex with the formula engine and copies
    // its lines into the indicator's output (begin and end raised to firstIndex). `extra` is the
    // first bar from which the engine fills the data variables. False for null bars, an unknown
    // name or a failed computation.
    bool CalcFormula(const CString& name, const KLineBar* bars, int klineType, int firstIndex, int endIndex, int extra,
                     IndicatorOutput& output);
    [[nodiscard]] pxr9::marketdata::FormulaLists& GetFormulas() { return m_formulas; }
    [[nodiscard]] const pxr9::marketdata::FormulaLists& GetFormulas() const { return m_formulas; }
    [[nodiscard]] static int GetComputationCount() { return s_computations.load(); }

    // A copy of a stored series; false when the code or series is missing.
    bool CopySeries(int codeId, int type, int n, KLineSeries& series) const;
    [[nodiscard]] std::size_t GetCodeCount() const;
    [[nodiscard]] bool HasCode(int codeId) const;

private:
    struct KLineCodeEntry
    {
        std::map<std::uint32_t, KLineSeries> series{}; // series key -> bars
        std::uint32_t lastAccess = 0;                  // quote-server seconds
    };

    void EvictOldestCode();
    // UpdateLiveBars for a code the store may hold.
    void UpdateHeldLiveBars(int codeId, const MarketInfo& quote);
    // The code's entry, made (after evicting the least recently read beyond the limit) when the
    // store did not keep it. Under the store lock.
    std::map<int, KLineCodeEntry>::iterator KeepCode(int codeId);
    void PostLoading(int codeId, std::uint32_t position, int count);
    [[nodiscard]] const KLineSeries* FindSeries(int codeId, std::uint32_t key) const;

    mutable CMyCriticalSection m_lock;
    std::map<int, KLineCodeEntry> m_codes;
    pxr9::marketdata::HeldCodes m_heldCodes;        // the codes of m_codes, for live quotes without the lock
    std::map<int, std::set<std::uint32_t>> m_marks; // code id -> marked bar times
    pxr9::marketdata::FormulaLists m_formulas;
    std::unique_ptr<pxr9::formula::FormulaLibrary> m_library;
    bool m_formulasLoaded = false; // the set was read since the last Clear

    std::mutex m_loadingWndsMutex;
    std::vector<HWND> m_loadingWnds;

    static std::atomic<int> s_computations;
};
