#pragma once
// CDict: the symbol dictionary. The feed delivers it as an array of fixed records; each becomes a
// CodeInfo kept by code id, indexed by English name and filed into its categories; futures and
// option names get their contract month appended and options are filed in the option chain. The
// display name follows the current language. The first application of a dictionary asks for the
// first quotes the terminal shows and posts DN_DICT_LOADED, which lets the login finish.
//
// All lookups copy out under the dictionary lock; callers never hold pointers into the tables.
// Deliveries run on the feed's thread, everything else on the UI thread.

#include "foundation/DataBase.h"
#include "foundation/MyCriticalSection.h"
#include "foundation/SyncObjectGuard.h"
#include "marketdata/CodeBriefIndex.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/OptionChain.h"
#include "marketdata/SearchDict.h"
#include "marketdata/SpreadTables.h"
#include "outside/barfetch/KDataRecords.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class CDict : public CDataBase
{
public:
    // Code id used for the yuan quote when the dictionary has no "USDCNY".
    static constexpr int kDefaultUsdCnyCodeId = 3'224'113;

    CDict();
    virtual ~CDict() = default;

    // Empties the code and past tables, the name index, the option chain and the spread items;
    // the next application counts as the first again. The raw copy survives.
    void Clear() override;

    bool GetCodeInfo(int codeId, CodeInfo& info) const;
    // Calls read(record) with the stored record under the dictionary lock, without copying it;
    // false, and no call, for an unknown code. `read` must not call the dictionary.
    template <typename Read>
    bool ReadCodeInfo(int codeId, Read&& read) const
    {
        SyncObjectGuard guard(m_lock);
        const auto found = m_codes.find(codeId);
        if (found == m_codes.end())
            return false;
        read(found->second);
        return true;
    }
    // The code's category key / price digits alone (no copy of its names); false when unknown.
    bool GetCategoryKey(int codeId, int& categoryKey) const;
    // GetCategoryKey that also gives the publication it read (see GetBriefsPublication).
    bool GetCategoryKey(int codeId, int& categoryKey, std::uint64_t& publication) const;
    // The number of the code table GetCategoryKey, GetDigits and IsCodeExist read now. Every change
    // of the code table publishes a new number, unique across dictionaries, so an answer kept with
    // the number it was read at holds while this still gives that number. Cheap, no lock.
    [[nodiscard]] std::uint64_t GetBriefsPublication() const
    {
        return m_briefsPublication.load(std::memory_order_acquire);
    }
    bool GetDigits(int codeId, int& digits) const;
    [[nodiscard]] bool IsCodeExist(int codeId) const;
    // Changes with every change of the code table (names included): what was worked out from the
    // codes' records holds while it stays the same.
    [[nodiscard]] std::uint64_t GetGeneration() const;
    // The first code (by id) whose code text is exactly `code` and that this brand may see.
    bool GetCodeInfoByName(const CString& code, CodeInfo& info) const;
    bool GetCodeInfoByEnglishName(const CString& name, CodeInfo& info) const;
    bool GetCodeIdByName(const CString& name, int& codeId) const;
    // The pair of the currency with USD: <currency>USD (reversed 0), else USD<currency> (reversed 1).
    bool GetUsdCrossCodeId(const CString& currency, int& codeId, int* reversed = nullptr) const;
    // The symbols matching a search text, keyed by their code's leading decimal number (0 for a
    // code starting with a letter; equal keys in code-id order). False when the search fails.
    bool SearchCode(const CString& text, std::multimap<int, CodeInfo>& found) const;
    bool GetPastCodeInfo(int codeId, CodeInfo& info) const;
    // The call and put ids of an option strike; false when the chain has no such strike.
    bool GetOptionCodes(const CString& underlying, int year, int month, int strike, int& callCodeId,
                        int& putCodeId) const;
    // The spread items of a slot (0..2), copied.
    [[nodiscard]] std::vector<SpreadItem> GetSpreadItems(int slot) const;

    // Display names by language: 0 simplified, 1 traditional, 2 and 3 English; others change nothing.
    void SetLanguage(int language);

    [[nodiscard]] int GetFirstQueryCodeId() const;
    [[nodiscard]] int GetSecondQueryCodeId() const;
    // From the entry at `position` on (id order), the first enabled code other than `excluded`;
    // `position` grows by 1; `excluded` when nothing qualifies.
    [[nodiscard]] int NextTradableCode(int& position, int excluded) const;

    // Feed callbacks (feed thread). A null array or a count of 0 applies an empty dictionary.
    void OnRecvDict(int count, const DictRecord* records);
    void OnRecvPastDict(int count, const DictRecord* records);
    void OnRecvSpreadInfo(const SpreadInfoRecord& record);
    // Applies the kept raw copy again and forgets it (the login window, UI thread).
    void ReapplyDict();

    [[nodiscard]] bool IsDictReceived() const;
    [[nodiscard]] int GetApplyCount() const;
    [[nodiscard]] int GetCodeCount() const;
    // The codes, in id order, whose visibility masks share a bit with the brand's mask.
    [[nodiscard]] std::vector<int> GetCodesVisibleTo(std::int64_t companyMode) const;

private:
    void ApplyDict(const std::vector<DictRecord>& records);
    void AddDictItem(const DictRecord& record);
    // Removes a stored code from m_codeIndex (before it is replaced). Under m_lock.
    void UnindexCode(const CodeInfo& info);
    void AddPastDictItem(const DictRecord& record);
    void SetLanguageLocked(int language);
    void RequestStartupQuotes();
    void SubscribeYuanQuote();
    [[nodiscard]] bool IsTradable(int codeId) const;

    // What the feed path asks of a code on every quote, kept apart from the full records so the
    // lookup stays in a few cache lines.
    using CodeBrief = pxr9::marketdata::CodeBrief;
    using BriefTable = std::unordered_map<int, CodeBrief>;
    // The code's brief in the published table, read without the dictionary lock; `publication`
    // (when given) receives the number of the table read.
    [[nodiscard]] std::optional<CodeBrief> FindBrief(int codeId, std::uint64_t* publication = nullptr) const;
    // Publishes a copy of m_briefs for readers (under m_lock, after a change of the code table).
    void PublishBriefsLocked();

    mutable CMyCriticalSection m_lock;                 // the tables below
    std::map<std::wstring, int> m_nameIndex;           // English name -> code id (first code wins)
    std::map<std::wstring, std::set<int>> m_codeIndex; // quote code -> ids of m_codes with that code
    CodeTable m_codes;
    BriefTable m_briefs; // the same codes as m_codes
    // The briefs as last published, and the number that tells that publication apart from every
    // other of any dictionary: the quote path reads the number alone, and a thread takes the table
    // (under its own small lock) only when the number changed since it last did. A writer stores
    // the table before the number.
    mutable std::mutex m_publishedLock; // m_publishedBriefs
    std::shared_ptr<const pxr9::marketdata::CodeBriefIndex> m_publishedBriefs =
        std::make_shared<const pxr9::marketdata::CodeBriefIndex>();
    std::atomic<std::uint64_t> m_briefsPublication;
    CodeTable m_pastCodes;
    pxr9::marketdata::OptionChain m_optionChain;
    pxr9::marketdata::SpreadTables m_spreads;
    mutable CSearchDict m_search;   // keeps the names prepared for searching
    std::uint64_t m_generation = 0; // changes with every change of the code table
    int m_applyCount = 0;

    mutable CMyCriticalSection m_rawLock; // the raw copy and the received flag
    bool m_received = false;
    std::vector<DictRecord> m_rawCopy;
};
