/*
 * Lets market-data tests run without a network or a trading login. MarketSandbox resets the
 * process-wide singletons, then plugs in feeds that record requests and a trade side that answers
 * from maps the test fills. RecordingWindow keeps the notices that reach it once messages are
 * pumped. The builders at the end make dictionary records, quotes and formulas, and some pass them
 * on to the current CData or feed adapter, so the sandbox has to be constructed first.
 */
#include "testsupport/MarketTestSupport.h"

#include "foundation/ClientConfig.h"
#include "foundation/ConfigPaths.h"
#include "foundation/DataBase.h"
#include "foundation/RunLog.h"
#include "marketdata/ClientSettings.h"
#include "marketdata/ConfiguredSessions.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/DeepReportData.h"
#include "marketdata/DisplayLanguage.h"
#include "marketdata/KLineData.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/KLineBuffer.h"
#include "marketdata/MarketData.h"
#include "marketdata/ServerClock.h"
#include "marketdata/State.h"
#include "marketdata/TradeSchedules.h"
#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"
#include "testsupport/ConfigSandbox.h"
#include "testsupport/MidTradingDay.h"

#include <cstdlib>
#include <ctime>
#include <fstream>

namespace pxr9::marketdata::testing {

// ---------------------------------------------------------------------------------------------
// RecordingFeed

int RecordingFeed::Init(IKDataCallBack* pCallBack, const FeedServerList*)
{
    // Kept so that a test can deliver data through it; Exit() clears it again. The server list is
    // ignored.
    callBack = pCallBack;
    return 1;
}

int RecordingFeed::ReqMarket(const MarketListRequest* request)
{
    // A copy is kept, here and in the similar methods below, so the test can inspect the request
    // after the caller's object is gone.
    markets.push_back(*request);
    return 1;
}

// The request is a header followed by nCount pairs, so copying the struct alone would lose them.
// Ids and pair lists grow together: entry i of one belongs to entry i of the other.
int RecordingFeed::ReqZiXuan(const ZiXuanRequest* request)
{
    ziXuanIds.push_back(request->nRequestId);
    std::vector<ZiXuanCodePair> pairs(request->nCount);
    std::memcpy(pairs.data(), request->Pairs(), pairs.size() * sizeof(ZiXuanCodePair));
    ziXuans.push_back(std::move(pairs));
    return 1;
}

int RecordingFeed::ReqUptrend(const UptrendRequest* request)
{
    uptrends.push_back(*request);
    return 1;
}

int RecordingFeed::ReqKLine(const KLineRequest* request)
{
    klines.push_back(*request);
    return 1;
}

int RecordingFeed::ReqTick(const TickRequest* request)
{
    ticks.push_back(*request);
    return 1;
}

int RecordingFeed::ReqCancel(const CancelRequest* request)
{
    cancels.push_back(*request);
    return 1;
}

int RecordingFeed::Login(const wchar_t* userName)
{
    logins.emplace_back(userName);
    return 1;
}

// Counts the call and drops the callback, so a later delivery through it is no longer possible.
int RecordingFeed::Exit()
{
    ++exits;
    callBack = nullptr;
    return 1;
}

int RecordingFeed::ClearData(const ClearDataRequest* request)
{
    clears.push_back(*request);
    return 1;
}

int RecordingFeed::Subscribe(const SubscriptionRequest* request)
{
    // One list of code ids per call; earlier subscriptions are not merged or replaced.
    subscriptions.emplace_back(request->pCodeIds, request->pCodeIds + request->nCount);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// FakeTradeSide

std::optional<TradeSymbolSummary> FakeTradeSide::GetSymbolInfo(int codeId) const
{
    // An unknown code gives an empty optional, which a caller can tell apart from a symbol that is
    // known but disabled.
    const auto found = symbols.find(codeId);
    return found == symbols.end() ? std::nullopt : std::optional<TradeSymbolSummary>(found->second);
}

std::optional<CString> FakeTradeSide::GetShowName(int codeId) const
{
    const auto found = showNames.find(codeId);
    return found == showNames.end() ? std::nullopt : std::optional<CString>(found->second);
}

std::optional<TradeProductPricing> FakeTradeSide::GetProductPricing(int codeId) const
{
    const auto found = m_products.find(codeId);
    return found == m_products.end() ? std::nullopt : std::optional<TradeProductPricing>(found->second);
}

// Each change of the products goes with a new generation number, so a reader that remembers the
// last one can notice it. The number also rises when the new pricing equals the old, or when
// RemoveProduct finds nothing to remove.
void FakeTradeSide::SetProduct(int codeId, const TradeProductPricing& pricing)
{
    m_products[codeId] = pricing;
    ++m_pricingGeneration;
}

void FakeTradeSide::RemoveProduct(int codeId)
{
    m_products.erase(codeId);
    ++m_pricingGeneration;
}

void FakeTradeSide::ClearProducts()
{
    m_products.clear();
    ++m_pricingGeneration;
}

int FakeTradeSide::GetSubscriptionCrossCode(int codeId) const
{
    // 0 stands for "no cross code".
    const auto found = crossCodes.find(codeId);
    return found == crossCodes.end() ? 0 : found->second;
}

int FakeTradeSide::GetDisplayDigits(int codeId) const
{
    // Codes the test has not configured show two digits.
    const auto found = displayDigits.find(codeId);
    return found == displayDigits.end() ? 2 : found->second;
}

CString FakeTradeSide::FormatContractName(const CString& englishName) const
{
    const auto found = contractNames.find(englishName.Str());
    return found == contractNames.end() ? CString() : CString(found->second);
}

// `inverted` is written only when a cross is found; otherwise it keeps the caller's value.
std::optional<int> FakeTradeSide::FindUsdCross(const CString& currency, bool& inverted) const
{
    const auto found = usdCrosses.find(currency.Str());
    if (found == usdCrosses.end())
        return std::nullopt;
    inverted = found->second.second;
    return found->second.first;
}

std::optional<int> FakeTradeSide::GetCodeIdByTradeName(const CString& name) const
{
    const auto found = tradeNames.find(name.Str());
    return found == tradeNames.end() ? std::nullopt : std::optional<int>(found->second);
}

// True only for a known, enabled symbol in trade mode 1 that the test has not put in
// closedForOpening. A code set up by Enable() meets the first three conditions.
bool FakeTradeSide::CanOpen(int codeId) const
{
    const auto found = symbols.find(codeId);
    return found != symbols.end() && found->second.enabled && found->second.tradeMode == 1 &&
           !closedForOpening.contains(codeId);
}

void FakeTradeSide::SetServerTime(std::int64_t serverTime)
{
    // The lock allows times to be reported on one thread while a test reads them on another;
    // ServerTimes() returns a copy for the same reason.
    std::lock_guard lock(m_serverTimesMutex);
    m_serverTimes.push_back(serverTime);
}

std::vector<std::int64_t> FakeTradeSide::ServerTimes() const
{
    std::lock_guard lock(m_serverTimesMutex);
    return m_serverTimes;
}

void FakeTradeSide::Enable(int codeId, CString displayName)
{
    TradeSymbolSummary summary;
    summary.enabled = true;
    summary.tradeMode = 1;
    summary.displayName = std::move(displayName);
    // Replaces the whole summary, including fields a test changed before.
    symbols[codeId] = summary;
}

// ---------------------------------------------------------------------------------------------
// RecordingWindow

RecordingWindow::RecordingWindow() : m_hWnd(core::RegisterWindow(this)) {}

RecordingWindow::~RecordingWindow()
{
    // The message system was given a pointer to this object, so the registration must end with it.
    core::UnregisterWindow(m_hWnd);
}

LRESULT RecordingWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_DATA_NOTIFY)
        return 0;
    if (wParam == DN_KLINE_LOADING) {
        // For this kind lParam carries a payload object, which is taken over here and ends with
        // this block. The code id is therefore saved on its own, and the notice stores 0 instead
        // of the spent value.
        const auto info = core::TakePayload<KLineLoadingInfo>(lParam);
        loadingCodes.emplace_back(wParam, info->nCodeId);
        notices.push_back({wParam, 0});
        return 0;
    }
    notices.push_back({wParam, lParam});
    return 0;
}

// Returns the lParams in order of arrival. For DN_KLINE_LOADING they are zeros; the codes are in
// loadingCodes.
std::vector<LPARAM> RecordingWindow::Of(WPARAM kind) const
{
    std::vector<LPARAM> result;
    for (const Notice& notice : notices)
        if (notice.kind == kind)
            result.push_back(notice.lParam);
    return result;
}

barfetch::KDataClientOptions FastFeedOptions(barfetch::LibraryRole role)
{
    using namespace std::chrono_literals;
    barfetch::KDataClientOptions options;
    options.role = role;
    // Short intervals let reconnects and keep-alives happen within a test, while the idle timeout
    // stays at 25 keep-alive intervals, so a slow machine does not drop the connection.
    options.reconnectDelay = 50ms;
    options.keepAliveInterval = 200ms;
    options.idleTimeout = 5000ms;
    return options;
}

void Pump()
{
    // Handling a message may post another, so rounds repeat until one handles nothing. A handler
    // that reposts on every call would keep this from returning.
    while (core::PumpMessages() > 0) {
    }
}

// ---------------------------------------------------------------------------------------------
// MarketSandbox

namespace {

// Brings process-wide state back to a fixed start, both before and after a test, so that no test
// depends on the one before it.
void ResetSingletons()
{
    // The adapter goes first, ahead of the stores that its deliveries fill.
    CDataInterface::DestroyInstance();
    CData::DestroyInstance();
    CState::DestroyInstance();
    CDeepReportData::DestroyInstance();
    pxr9::foundation::testing::ReleaseConfiguration();
    CStashbook::ReleaseInstance();
    CTextRes::DestroyInstance();
    ResetServerClocksForTesting();
    // Restarting the numbering gives a test the same request ids whether it runs alone or after
    // others.
    s_nRequestID = 1;
    SetDisplayLanguage(kLanguageNotRead);
    SetDisplayTimeZone(0);
    CMarketData::SetInvalidMarker(0);
    SetTradeSchedules(nullptr);
    // The cached settings are read again only now, after the configuration was released above;
    // earlier they could pick up the old one.
    ClientSettings::Reload();
    ReloadConfiguredSessions();
    pxr9::foundation::ResetRunLogForTesting();
}

} // namespace

MarketSandbox::MarketSandbox(ClockKind clockKind)
{
    // Just one of `clock` and `dayShift` gets a value. It is set before the singletons are reset
    // and created again, so they start under the time the test will see.
    if (clockKind == ClockKind::Manual)
        clock.emplace();
    else
        dayShift.emplace(pxr9::testing::ShiftToMidTradingDay(std::time(nullptr)));
    // Local time equals UTC from here on, whatever the machine's zone. The destructor does not
    // restore the old zone.
    setenv("TZ", "UTC", 1);
    tzset();
    core::ResetMessageSystemForTesting();
    // Has to come before the wiring below: it destroys the adapter and the state object, and with
    // them anything set earlier.
    ResetSingletons();
    SetTradeSide(&tradeSide);
    CDataInterface::GetInstance()->SetInterfaces(&history, &market);
    CState::GetInstance()->SetAccept(true);
}

MarketSandbox::~MarketSandbox()
{
    // Runs while the fake feeds and trade side, which are members, still exist; the pointer to the
    // trade side is withdrawn right after.
    ResetSingletons();
    SetTradeSide(nullptr);
    core::ResetMessageSystemForTesting();
}

// Each call replaces the whole file, so settings from an earlier call are gone unless the text
// repeats them.
void MarketSandbox::WriteClientSettings(const std::string& iniText) const
{
    const std::string file = (GetCompanyDir() + L"config/qkclt.ini").ToUtf8();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Reload() reads it.
    std::ofstream(file, std::ios::binary) << iniText;
    ClientSettings::Reload();
}

void MarketSandbox::SetServerTime(std::uint32_t t)
{
    // Only a manual clock can be moved. With the system clock just the quote server time changes,
    // and the two may differ.
    if (clock)
        clock->SetWallTime(static_cast<std::time_t>(t));
    SetQuoteServerTime(t);
}

// Gives the code one session from 09:00 to 15:00, stored as minutes of the day: 540 to 900. Summer
// and winter are equal, so the result does not depend on the date. It also overwrites client
// settings written before.
void MarketSandbox::UseDaySession(int codeId) const
{
    WriteClientSettings("[FUNCCTL]\nuptrend-1day=0\n");
    TradeTimeRecord record;
    std::memset(&record, 0, sizeof(record));
    record.nCodeId = codeId;
    record.nSummerBegin = record.nWinterBegin = 9 * 60;
    record.nSummerEnd = record.nWinterEnd = 15 * 60;
    CData::GetInstance()->SetTradeTime(record);
}

// ---------------------------------------------------------------------------------------------
// Builders

namespace {

// Zeroes the field, then copies at most N characters. A shorter text ends in zeros; one of N or
// more fills the field with no terminator, so 30 characters in a field of 25 keep the first 25.
template <std::size_t N>
void CopyText(char16_t (&field)[N], const std::u16string& text)
{
    std::memset(field, 0, sizeof(field));
    std::memcpy(field, text.data(), std::min(text.size(), N) * sizeof(char16_t));
}

} // namespace

DictRecord MakeDictRecord(int codeId, int categoryKey, const std::u16string& code, const std::u16string& english,
                          const std::u16string& simplified, int digits)
{
    DictRecord record;
    std::memset(&record, 0, sizeof(record));
    record.nCodeId = codeId;
    record.nCategory = static_cast<std::uint32_t>(categoryKey);
    record.nDigits = digits;
    record.nPipsRatio = 1;
    // -1 sets all the bits of both masks.
    record.nVisibleMaskLow = -1;
    record.nVisibleMaskHigh = -1;
    // The copies below use the sizes of these arrays, so each length must match its field in
    // DictRecord; a longer one would overwrite what follows the field.
    char16_t codeField[25];
    char16_t simplifiedField[41];
    char16_t englishField[64];
    CopyText(codeField, code);
    CopyText(simplifiedField, simplified);
    CopyText(englishField, english);
    // Copying bytes by offset works whatever the field's alignment inside the record.
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + offsetof(DictRecord, szCode), codeField, sizeof(codeField));
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + offsetof(DictRecord, szSimplifiedName), simplifiedField,
                sizeof(simplifiedField));
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + offsetof(DictRecord, szEnglishName), englishField,
                sizeof(englishField));
    return record;
}

void AskKLines(int codeId)
{
    // Buffer and slot are discarded on return; a test looks at what the call left behind, such as
    // requests in the recording feed.
    KLineBuffer buffer;
    DataRequestInfo slot;
    CData::GetInstance()->GetKLineData().GetOneKLine(codeId, KLINE_1MIN, 0, -1, buffer, slot, true, 0, 0, false);
}

MarketInfo MakeQuote(int codeId, int categoryKey, float price, std::int32_t time)
{
    MarketInfo quote;
    // Fields not set below stay zero.
    std::memset(&quote, 0, sizeof(quote));
    quote.fPreClose = price;
    quote.fOpen = price;
    quote.fHigh = price;
    quote.fLow = price;
    quote.fPrice = price;
    quote.fBuy = price;
    quote.fSell = price;
    quote.fCurVolume = 1;
    quote.fVolume = 10;
    quote.nTime = time;
    // The key is split into three bytes: 0x010203 gives low 03, middle 02, high 01. Bits above the
    // 24th are lost.
    quote.nCategoryLow = static_cast<std::uint8_t>(categoryKey & 0xFF);
    quote.nCategoryMiddle = static_cast<std::uint8_t>((categoryKey >> 8) & 0xFF);
    quote.nCategoryHigh = static_cast<std::uint8_t>((categoryKey >> 16) & 0xFF);
    quote.nCodeId = codeId;
    return quote;
}

std::unique_ptr<CFormularContent> MakeFormula(const CString& name, const CString& text,
                                              std::initializer_list<FormulaParam> params)
{
    std::unique_ptr<CFormularContent> formula = CFormularContent::CreateObject();
    formula->m_name = name;
    formula->m_text = text;
    int index = 0;
    // A parameter's position in the list is its index in the name, default, minimum and maximum
    // arrays, so the list must not be longer than they are. Each parameter gets the range 1 to
    // 1000, whatever its default.
    for (const FormulaParam& param : params) {
        formula->m_paramNames[static_cast<std::size_t>(index)] = param.name;
        formula->m_fixed.defaults[index] = param.value;
        formula->m_fixed.minimum[index] = 1.0f;
        formula->m_fixed.maximum[index] = 1000.0f;
        ++index;
    }
    formula->m_fixed.paramCount = static_cast<std::uint8_t>(index);
    return formula;
}

void AddFormula(const CString& name, const CString& text, std::initializer_list<FormulaParam> params)
{
    // The formula lives in the current CData, so the next singleton reset removes it.
    CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(MakeFormula(name, text, params));
}

void AddVolumeAndMacdFormulas()
{
    AddFormula(L"VOL", L"VOL,VOLSTICK;MAVOL1:MA(VOL,5);");
    // The periods 12, 26 and 9 are written into the text, so no parameters are passed.
    AddFormula(L"MACD", L"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;");
}

void DeliverDict(const std::vector<DictRecord>& records)
{
    // Header and records go into one block, as a feed delivers them, with the count in the header.
    // The block must outlive the OnDict call, which receives a reference into it.
    const auto block = Block(DictDelivery{static_cast<std::int32_t>(records.size())}, records);
    CDataInterface::GetInstance()->OnDict(&As<DictDelivery>(block));
}

std::int64_t Utc(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    // tm counts years from 1900 and months from 0: 5 March 2024 is 124, 2, 5.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC regardless of TZ and carries overflow on: 32 January becomes
    // 1 February.
    return static_cast<std::int64_t>(timegm(&tm));
}

} // namespace pxr9::marketdata::testing
