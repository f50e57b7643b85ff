/*
 * Turns delivered symbol records into lookup tables and answers queries on them by id, code text,
 * English name, option strike and search text. A delivery runs through OnRecvDict and ApplyDict,
 * which files the records one by one, then publishes the brief table, sets display names, and only
 * then notifies windows and requests quotes. Full records are read under m_lock, while category,
 * digits and existence come from an immutable published copy that FindBrief caches per thread. The
 * raw delivery has its own lock, which is not held while records are applied.
 */
#include "marketdata/Dict.h"

#include "foundation/RunLog.h"
#include "foundation/SyncObjectGuard.h"
#include "marketdata/ClientSettings.h"
#include "marketdata/ContractNames.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/DisplayLanguage.h"
#include "marketdata/FenLei.h"
#include "marketdata/MarketData.h"
#include "marketdata/MarketItem.h"
#include "marketdata/SearchDict.h"
#include "marketdata/State.h"
#include "marketdata/TradeSide.h"
#include "marketdata/WireText.h"
#include "platform/core/Clock.h"

#include <cstddef>
#include <cwchar>
#include <ctime>
#include <memory>
#include <set>

namespace {

using pxr9::marketdata::GetTradeSide;

// Compared with the top byte of a category: 0x020301 splits into 0x02, 0x03 and 0x01, so it is of
// the futures kind.
constexpr int kFuturesKind = 2;
constexpr int kOptionsKind = 3;
constexpr int kChinaFuturesKey = 0x020301;
constexpr int kStartupCategories[] = {0x080301, 0x080302, 0x080304, 0x080303};

// Offset is in bytes from the start of the record, and Units bounds the read, so each count below
// must stay in step with its field's length in DictRecord.
template <std::size_t Offset, std::size_t Units>
CString FieldText(const DictRecord& record)
{
    return pxr9::marketdata::Utf16FieldToCString(reinterpret_cast<const unsigned char*>(&record) + Offset, Units);
}

CString CodeOf(const DictRecord& r)
{
    return FieldText<offsetof(DictRecord, szCode), 25>(r);
}
CString SimplifiedOf(const DictRecord& r)
{
    return FieldText<offsetof(DictRecord, szSimplifiedName), 41>(r);
}
CString TraditionalOf(const DictRecord& r)
{
    return FieldText<offsetof(DictRecord, szTraditionalName), 61>(r);
}
CString EnglishOf(const DictRecord& r)
{
    return FieldText<offsetof(DictRecord, szEnglishName), 64>(r);
}

// The year is taken in UTC, so it turns at UTC midnight whatever the local zone. tm_year counts
// from 1900, so 124 gives 2024.
int CurrentYear()
{
    const std::time_t now = pxr9::core::WallNow();
    std::tm tm{};
    gmtime_r(&now, &tm);
    return tm.tm_year + 1900;
}

void SetCategoryBytes(CodeInfo& info, std::uint32_t category)
{
    info.nCategoryLow = static_cast<std::uint8_t>(category & 0xFF);
    info.nCategoryMiddle = static_cast<std::uint8_t>((category >> 8) & 0xFF);
    info.nCategoryHigh = static_cast<std::uint8_t>((category >> 16) & 0xFF);
    info.nReserved = 0;
}

void CopyNames(CodeInfo& info, const DictRecord& record)
{
    info.strCode = CodeOf(record);
    info.strSimplifiedName = SimplifiedOf(record);
    info.strTraditionalName = TraditionalOf(record);
    info.strEnglishName = EnglishOf(record);
    // Trailing blanks must go before the callers test for empty names and before the English name
    // becomes an index key. The code text is left as delivered.
    info.strSimplifiedName.TrimRight();
    info.strTraditionalName.TrimRight();
    info.strEnglishName.TrimRight();
}

// Gives every contract month its own name. An empty name first falls back to the code, so the
// month never stands alone. For year 2025 and month 3 the China futures key appends "期货2025/03",
// other keys just "2025/03". The English name gets no month.
void AppendFuturesNames(CodeInfo& info, int categoryKey)
{
    const auto contract = pxr9::marketdata::ParseFuturesCode(info.strCode, CurrentYear());
    if (info.strSimplifiedName.IsEmpty())
        info.strSimplifiedName = info.strCode;
    if (info.strTraditionalName.IsEmpty())
        info.strTraditionalName = info.strCode;
    if (categoryKey == kChinaFuturesKey) {
        info.strSimplifiedName.AppendFormat(L"%s%d/%02d", L"期货", contract.year, contract.month);
        info.strTraditionalName.AppendFormat(L"%s%d/%02d", L"期貨", contract.year, contract.month);
    } else {
        info.strSimplifiedName.AppendFormat(L"%d/%02d", contract.year, contract.month);
        info.strTraditionalName.AppendFormat(L"%d/%02d", contract.year, contract.month);
    }
}

// A language outside 0 to 3, such as the not-yet-read value 9999, leaves the display name as it
// was.
void SetNameForLanguage(CodeInfo& info, int language)
{
    if (language == 0)
        info.strDisplayName = info.strSimplifiedName;
    else if (language == 1)
        info.strDisplayName = info.strTraditionalName;
    else if (language == 2 || language == 3)
        info.strDisplayName = info.strEnglishName;
}

// The code's leading decimal number: optional white space and sign, then digits; 0 otherwise.
int LeadingNumber(const CString& code)
{
    // Base 10 is fixed, so leading zeros don't switch to octal: "0700" gives 700 and "USDCNY"
    // gives 0.
    return static_cast<int>(std::wcstol(code.GetString(), nullptr, 10));
}

// Numbers every publication of the briefs of every dictionary, so a number seen once names one table.
std::uint64_t NextBriefsPublication()
{
    static std::atomic<std::uint64_t> last{0};
    // fetch_add returns the old value, so the first number is 1, and 0 stays free to mean "no
    // table taken yet" in FindBrief. Relaxed order is enough because only uniqueness matters here.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

// Even the empty initial table gets its own number; otherwise a thread that last read another
// dictionary could take its cached table for this one's.
CDict::CDict() : m_briefsPublication(NextBriefsPublication()) {}

// The whole table is copied, so readers holding the previous one keep an unchanging snapshot. This
// costs a full copy per call, which is why ApplyDict calls it once per delivery and not once per
// record.
void CDict::PublishBriefsLocked()
{
    auto briefs = std::make_shared<const pxr9::marketdata::CodeBriefIndex>(m_briefs);
    {
        // Only the pointer swap happens under this lock. The old table ends up in `briefs` and, if
        // no reader still holds it, is destroyed after the lock is released.
        std::lock_guard lock(m_publishedLock);
        m_publishedBriefs.swap(briefs);
    }
    m_briefsPublication.store(NextBriefsPublication(), std::memory_order_release);
}

std::optional<CDict::CodeBrief> CDict::FindBrief(int codeId, std::uint64_t* publication) const
{
    struct Seen
    {
        // The cache is shared by all dictionaries a thread asks, which works because publication
        // numbers are unique across them.
        std::uint64_t publication = 0;
        std::shared_ptr<const pxr9::marketdata::CodeBriefIndex> briefs;
    };
    // The table this thread took last: taking the shared table again is only needed after a new
    // publication.
    thread_local Seen seen;
    // The number is read before the table. If a publication lands in between, the newer table is
    // cached under the older number, and the next call sees the new number and takes the table
    // again. The reverse order could pin an old table under a new number.
    const std::uint64_t current = m_briefsPublication.load(std::memory_order_acquire);
    if (seen.publication != current) {
        std::lock_guard lock(m_publishedLock);
        seen.briefs = m_publishedBriefs;
        seen.publication = current;
    }
    if (publication != nullptr)
        *publication = current;
    // The pointer is set by now: no publication is numbered 0, so a thread's first call always
    // takes the table, and m_publishedBriefs starts as an empty index rather than null.
    const CodeBrief* brief = seen.briefs->Find(codeId);
    if (brief == nullptr)
        return std::nullopt;
    return *brief;
}

void CDict::Clear()
{
    SyncObjectGuard guard(m_lock);
    m_codes.clear();
    m_briefs.clear();
    PublishBriefsLocked();
    // The generation moves on instead of returning to zero, so a result kept from before the clear
    // cannot match a later table.
    ++m_generation;
    m_pastCodes.clear();
    m_nameIndex.clear();
    m_codeIndex.clear();
    m_optionChain.Clear();
    m_spreads.ClearItems();
    m_applyCount = 0;
}

bool CDict::GetCodeInfo(int codeId, CodeInfo& info) const
{
    SyncObjectGuard guard(m_lock);
    const auto found = m_codes.find(codeId);
    if (found == m_codes.end())
        return false;
    info = found->second;
    return true;
}

bool CDict::GetCategoryKey(int codeId, int& categoryKey) const
{
    const auto brief = FindBrief(codeId);
    if (!brief)
        return false;
    categoryKey = brief->categoryKey;
    return true;
}

bool CDict::GetCategoryKey(int codeId, int& categoryKey, std::uint64_t& publication) const
{
    const auto brief = FindBrief(codeId, &publication);
    if (!brief)
        return false;
    categoryKey = brief->categoryKey;
    return true;
}

bool CDict::GetDigits(int codeId, int& digits) const
{
    const auto brief = FindBrief(codeId);
    if (!brief)
        return false;
    digits = brief->digits;
    return true;
}

bool CDict::IsCodeExist(int codeId) const
{
    return FindBrief(codeId).has_value();
}

std::uint64_t CDict::GetGeneration() const
{
    SyncObjectGuard guard(m_lock);
    return m_generation;
}

bool CDict::GetCodeInfoByName(const CString& code, CodeInfo& info) const
{
    // The mask is read before the lock is taken, so the settings call does not run under m_lock.
    const auto companyMode = static_cast<std::int64_t>(pxr9::marketdata::ClientSettings::CompanyMode());
    SyncObjectGuard guard(m_lock);
    const auto ids = m_codeIndex.find(code.Str());
    if (ids == m_codeIndex.end())
        return false;
    // The first visible code in id order, as a walk of the whole table would find it.
    for (const int id : ids->second) {
        // at() relies on m_codeIndex holding only ids present in m_codes; AddDictItem and Clear
        // change both tables under one lock to keep that true.
        const CodeInfo& candidate = m_codes.at(id);
        if ((companyMode & candidate.VisibleMask()) != 0) {
            info = candidate;
            return true;
        }
    }
    return false;
}

// Must be given the stored record, not its replacement, because the entry is found by the old code
// text. Sets left empty are dropped, so codes no longer used don't pile up as keys.
void CDict::UnindexCode(const CodeInfo& info)
{
    const auto ids = m_codeIndex.find(info.strCode.Str());
    if (ids == m_codeIndex.end())
        return;
    ids->second.erase(info.nCodeId);
    if (ids->second.empty())
        m_codeIndex.erase(ids);
}

bool CDict::GetCodeInfoByEnglishName(const CString& name, CodeInfo& info) const
{
    SyncObjectGuard guard(m_lock);
    const auto found = m_nameIndex.find(name.Str());
    if (found == m_nameIndex.end())
        return false;
    const auto code = m_codes.find(found->second);
    if (code == m_codes.end())
        return false;
    info = code->second;
    return true;
}

// On failure codeId is set to 0, whereas the info lookups leave their output untouched.
bool CDict::GetCodeIdByName(const CString& name, int& codeId) const
{
    CodeInfo info;
    const bool found = GetCodeInfoByEnglishName(name, info);
    codeId = found ? info.nCodeId : 0;
    return found;
}

// For EUR, "EURUSD" is tried first and gives reversed 0; for JPY, if "JPYUSD" is missing, "USDJPY"
// gives reversed 1. When neither exists, codeId is 0 and `reversed` is not written.
bool CDict::GetUsdCrossCodeId(const CString& currency, int& codeId, int* reversed) const
{
    if (GetCodeIdByName(currency + L"USD", codeId)) {
        if (reversed)
            *reversed = 0;
        return true;
    }
    if (GetCodeIdByName(L"USD" + currency, codeId)) {
        if (reversed)
            *reversed = 1;
        return true;
    }
    return false;
}

// Matches are added to `found` without clearing it. The lock also covers m_search, whose prepared
// names change even in this const method; the generation passed in tells it which state of the
// table it is searching.
bool CDict::SearchCode(const CString& text, std::multimap<int, CodeInfo>& found) const
{
    SyncObjectGuard guard(m_lock);
    std::set<int> ids;
    if (!m_search.Search(m_codes, m_generation, text, ids))
        return false;
    for (int id : ids) {
        const auto code = m_codes.find(id);
        // The ids come in ascending order and a multimap keeps equal keys in insertion order,
        // which gives the id order among equal numbers.
        if (code != m_codes.end())
            found.emplace(LeadingNumber(code->second.strCode), code->second);
    }
    return true;
}

bool CDict::GetPastCodeInfo(int codeId, CodeInfo& info) const
{
    SyncObjectGuard guard(m_lock);
    const auto found = m_pastCodes.find(codeId);
    if (found == m_pastCodes.end())
        return false;
    info = found->second;
    return true;
}

bool CDict::GetOptionCodes(const CString& underlying, int year, int month, int strike, int& callCodeId,
                           int& putCodeId) const
{
    SyncObjectGuard guard(m_lock);
    const auto entry = m_optionChain.Find(underlying, year, month, strike);
    if (!entry)
        return false;
    callCodeId = entry->callCodeId;
    putCodeId = entry->putCodeId;
    return true;
}

std::vector<SpreadItem> CDict::GetSpreadItems(int slot) const
{
    SyncObjectGuard guard(m_lock);
    return m_spreads.Items(slot);
}

void CDict::SetLanguage(int language)
{
    SyncObjectGuard guard(m_lock);
    SetLanguageLocked(language);
}

// The generation rises because display names are part of the records that callers may have worked
// from. Past codes are renamed too, so both tables follow the same language.
void CDict::SetLanguageLocked(int language)
{
    ++m_generation;
    for (auto& [id, info] : m_codes)
        SetNameForLanguage(info, language);
    for (auto& [id, info] : m_pastCodes)
        SetNameForLanguage(info, language);
}

// Enabled is the trade side's answer, not the dictionary's, and a symbol it doesn't know counts as
// not tradable. The queries below call this with m_lock held, so any lock taken by GetSymbolInfo
// comes after m_lock.
bool CDict::IsTradable(int codeId) const
{
    const auto info = GetTradeSide().GetSymbolInfo(codeId);
    return info && info->enabled;
}

// The configured code wins if it is both in the table and enabled; otherwise the lowest enabled id
// is used, and 0 means there is none.
int CDict::GetFirstQueryCodeId() const
{
    const int configured = pxr9::marketdata::ClientSettings::FirstQueryId();
    SyncObjectGuard guard(m_lock);
    if (m_codes.contains(configured) && IsTradable(configured))
        return configured;
    for (const auto& [id, info] : m_codes)
        if (IsTradable(id))
            return id;
    return 0;
}

int CDict::GetSecondQueryCodeId() const
{
    const int first = GetFirstQueryCodeId();
    SyncObjectGuard guard(m_lock);
    // Stepping past begin() of an empty map is undefined, so this check must come before the loop.
    if (m_codes.empty())
        return 0;
    // The walk starts at the second entry, so the lowest id is never returned here, even when the
    // first query code is a different one.
    for (auto it = std::next(m_codes.begin()); it != m_codes.end(); ++it)
        if (it->first != first && IsTradable(it->first))
            return it->first;
    return 0;
}

int CDict::NextTradableCode(int& position, int excluded) const
{
    SyncObjectGuard guard(m_lock);
    const int start = position;
    // Grows even when the range check below fails. It counts entries, not results: with ids 10, 20
    // and 30 and only 20 disabled, positions 1 and 2 both yield 30.
    ++position;
    if (start < 0 || start >= static_cast<int>(m_codes.size()))
        return excluded;
    for (auto it = std::next(m_codes.begin(), start); it != m_codes.end(); ++it)
        if (it->first != excluded && IsTradable(it->first))
            return it->first;
    return excluded;
}

void CDict::OnRecvDict(int count, const DictRecord* records)
{
    std::vector<DictRecord> delivered;
    if (records && count > 0) {
        // The feed's array is copied once here, and this copy serves both the raw copy and
        // ApplyDict, so the array isn't needed after the callback. An empty delivery leaves the
        // earlier raw copy in place.
        delivered.assign(records, records + count);
        SyncObjectGuard guard(m_rawLock);
        m_rawCopy = delivered;
    }
    ApplyDict(delivered);
    SyncObjectGuard guard(m_rawLock);
    // Set last, so whoever sees IsDictReceived() true for the first time finds the delivery
    // already applied. An empty delivery sets it as well.
    m_received = true;
}

void CDict::ReapplyDict()
{
    std::vector<DictRecord> taken;
    {
        SyncObjectGuard guard(m_rawLock);
        // The swap empties the raw copy, so a second call without a new delivery applies an empty
        // list.
        taken.swap(m_rawCopy);
    }
    {
        SyncObjectGuard guard(m_lock);
        // Back to zero so that ApplyDict counts this run as the first and asks for the startup
        // quotes again.
        m_applyCount = 0;
    }
    ApplyDict(taken);
}

// Adds to the tables without emptying them: a code absent from this delivery stays until Clear.
// With no records, names are still refreshed and the notifications still go out.
void CDict::ApplyDict(const std::vector<DictRecord>& records)
{
    CFenLei& categories = CData::GetInstance()->GetFenLei();
    for (const DictRecord& record : records) {
        AddDictItem(record);
        const int key = static_cast<int>(record.nCategory & 0xFFFFFF);
        const CString code = CodeOf(record);
        categories.AddCode(key, code, record.nCodeId);
        // Files the code under its whole kind as well: a record of 0x020301 is also listed under
        // 0x020000.
        categories.AddCode(key & 0xFF0000, code, record.nCodeId);
    }

    bool firstApplication = false;
    {
        SyncObjectGuard guard(m_lock);
        // Until this point the new records show up in GetCodeInfo but not in FindBrief. Publishing
        // before the notifications lets woken windows find the new codes by either path.
        PublishBriefsLocked();
        SetLanguageLocked(pxr9::marketdata::GetDisplayLanguage());
        ++m_applyCount;
        // In server state 3 each application counts as the first, so the startup quotes are
        // requested even if the count had already passed 1.
        if (CState::GetInstance()->GetQuoteServerState() == 3)
            m_applyCount = 1;
        firstApplication = m_applyCount == 1;
    }
    // Sent after m_lock is released, so handlers can query the dictionary without this thread
    // still holding it.
    NotifyWnds(DN_DICT_APPLIED, 0);
    if (firstApplication)
        RequestStartupQuotes();
    NotifyWnds(DN_DICT_CHANGED, 0);
    NotifyWnds(DN_DICT_LOADED, 0);
    if (GetTradeSide().GetAccountCurrency() == L"CNY")
        SubscribeYuanQuote();
}

// Relies on ApplyDict having filled the tables and categories, since both the query codes and the
// category counts come from them. Each request takes its own id. The results in `row` and
// `scratch` are not read here; the calls are made for the requests they trigger.
void CDict::RequestStartupQuotes()
{
    CData& hub = *CData::GetInstance();
    CMarketData& quotes = hub.GetMarketData();
    for (int codeId : {GetFirstQueryCodeId(), GetSecondQueryCodeId()}) {
        DataRequestInfo slot;
        slot.nRequestId = TakeRequestId();
        MarketItem row;
        quotes.GetOneMarket(codeId, row, slot, true);
    }
    auto scratch = std::make_unique<MarketItemList>();
    for (int categoryKey : kStartupCategories) {
        const int count = hub.GetFenLei().GetCodeCount(categoryKey);
        DataRequestInfo slot;
        slot.nRequestId = TakeRequestId();
        quotes.GetFenLeiMarkets(categoryKey, 0, 0, count, *scratch, slot, true);
    }
}

void CDict::SubscribeYuanQuote()
{
    int codeId = kDefaultUsdCnyCodeId;
    {
        SyncObjectGuard guard(m_lock);
        // Walks by code text in id order, so the lowest matching id wins. Unlike
        // GetCodeInfoByName, it ignores the visibility masks.
        for (const auto& [id, info] : m_codes) {
            if (info.strCode == L"USDCNY") {
                codeId = id;
                break;
            }
        }
    }
    // Called outside the block above, so m_lock is not held during the subscription.
    CDataInterface::GetInstance()->AddSubscription(codeId);
}

void CDict::AddDictItem(const DictRecord& record)
{
    // Build the whole record first, so a lookup never sees half of it.
    CodeInfo info;
    info.nCodeId = record.nCodeId;
    SetCategoryBytes(info, record.nCategory);
    CopyNames(info, record);
    info.nDigits = record.nDigits;
    info.nPipsRatio = record.nPipsRatio;
    info.nZoneId = record.nZoneId;
    info.nAttribute = record.nAttribute;
    info.nVisibleMaskLow = record.nVisibleMaskLow;
    info.nVisibleMaskHigh = record.nVisibleMaskHigh;

    pxr9::marketdata::OptionContract option;
    const bool isOption = info.nCategoryHigh == kOptionsKind;
    if (info.nCategoryHigh == kFuturesKind) {
        AppendFuturesNames(info, info.CategoryKey());
    } else if (isOption) {
        option = pxr9::marketdata::ParseOptionCode(info.strCode, CurrentYear());
        // Strike, kind and month follow the delivered name: a put with strike 25000 for 2025/03
        // gets "25000认沽期权2025/03".
        info.strSimplifiedName.AppendFormat(L"%d%s%d/%02d", option.strike, option.isPut ? L"认沽期权" : L"认购期权",
                                            option.year, option.month);
        info.strTraditionalName.AppendFormat(L"%d%s%d/%02d", option.strike, option.isPut ? L"認沽期權" : L"認購期權",
                                             option.year, option.month);
    } else {
        if (info.strSimplifiedName.IsEmpty())
            info.strSimplifiedName = info.strEnglishName;
        if (info.strTraditionalName.IsEmpty())
            info.strTraditionalName = info.strEnglishName;
    }
    // This name lasts only until SetLanguageLocked runs at the end of ApplyDict, unless the
    // language is outside 0 to 3. The trade side is asked before m_lock is taken.
    if (const auto tradeInfo = GetTradeSide().GetSymbolInfo(info.nCodeId))
        info.strDisplayName = tradeInfo->displayName;

    SyncObjectGuard guard(m_lock);
    // try_emplace keeps the first code filed under an English name; a later code with the same
    // name is reachable by id or code text, not by this index.
    m_nameIndex.try_emplace(info.strEnglishName.Str(), info.nCodeId);
    if (isOption)
        m_optionChain.File(option.underlying, option.year, option.month, option.strike, option.isPut, info.nCodeId);
    m_briefs[info.nCodeId] = CodeBrief{info.CategoryKey(), info.nDigits};
    ++m_generation;
    // A redelivered id may carry a new code text. If id 7 changes from "A" to "B", it has to leave
    // the set of "A" first, or a lookup of "A" would return a record whose code is "B".
    if (const auto replaced = m_codes.find(info.nCodeId); replaced != m_codes.end())
        UnindexCode(replaced->second);
    m_codeIndex[info.strCode.Str()].insert(info.nCodeId);
    // Must be the last use of `info`, because the move may empty the strings that the index
    // updates above read.
    m_codes[info.nCodeId] = std::move(info);
}

void CDict::OnRecvPastDict(int count, const DictRecord* records)
{
    if (records && count > 0) {
        for (int i = 0; i < count; ++i)
            AddPastDictItem(records[i]);
    }
    // Needed because AddPastDictItem sets no display name. It also renames the current codes and
    // raises the generation, even when nothing was delivered.
    SetLanguage(pxr9::marketdata::GetDisplayLanguage());
}

void CDict::AddPastDictItem(const DictRecord& record)
{
    SyncObjectGuard guard(m_lock);
    // operator[] creates a blank entry for a new id, so the copy below starts either from defaults
    // or from the earlier record. No contract month is appended to past names.
    CodeInfo& info = m_pastCodes[record.nCodeId];
    CodeInfo updated = info; // keeps the pips ratio and masks of an earlier record
    updated.nCodeId = record.nCodeId;
    SetCategoryBytes(updated, record.nCategory);
    CopyNames(updated, record);
    updated.nDigits = record.nDigits;
    updated.nReserved2 = 0;
    updated.nZoneId = record.nZoneId;
    updated.nAttribute = record.nAttribute;
    if (updated.strSimplifiedName.IsEmpty())
        updated.strSimplifiedName = updated.strEnglishName;
    if (updated.strTraditionalName.IsEmpty())
        updated.strTraditionalName = updated.strEnglishName;
    info = std::move(updated);
}

void CDict::OnRecvSpreadInfo(const SpreadInfoRecord& record)
{
    SyncObjectGuard guard(m_lock);
    m_spreads.Apply(record);
}

bool CDict::IsDictReceived() const
{
    SyncObjectGuard guard(m_rawLock);
    return m_received;
}

int CDict::GetApplyCount() const
{
    SyncObjectGuard guard(m_lock);
    return m_applyCount;
}

int CDict::GetCodeCount() const
{
    SyncObjectGuard guard(m_lock);
    return static_cast<int>(m_codes.size());
}

std::vector<int> CDict::GetCodesVisibleTo(std::int64_t companyMode) const
{
    SyncObjectGuard guard(m_lock);
    std::vector<int> codes;
    for (const auto& [codeId, info] : m_codes) {
        // One shared bit is enough: mask 6 is visible to mode 4, since 6 & 4 is 4, but not to mode
        // 1. A mode of 0 matches nothing.
        if ((info.VisibleMask() & companyMode) != 0)
            codes.push_back(codeId);
    }
    return codes;
}
