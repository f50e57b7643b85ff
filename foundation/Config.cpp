/*
 * Holds the session's configuration in one object, filled from settings files and from blobs in
 * the user's local store, and writes it back through SaveSession. LoadUserConfig resets the
 * account's values before it reads the blobs, because for fonts, flags and indicator names a
 * missing blob leaves the value as it stands. Load and save functions of one blob share its binary
 * layout, so the two must change together. The links to other modules may be null and are tested
 * before use.
 */
#include "foundation/Config.h"

#include "foundation/ClientConfig.h"
#include "foundation/ColorManager.h"
#include "foundation/ConfigPaths.h"
#include "foundation/IniValue.h"
#include "foundation/PanelExpand.h"
#include "foundation/RunLog.h"
#include "foundation/StashbookBlob.h"
#include "foundation/UserAccountList.h"
#include "foundation/UserDataInfo.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "foundation/WatchListDefaults.h"

#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"
#include "outside/stashbook/StashbookTypes.h"

#include "platform/core/ByteCopy.h"
#include "platform/core/CodePage.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using pxr9::foundation::BlobBytes;
using pxr9::foundation::ReadIniInt;
using pxr9::foundation::ReadIniString;

// Fonts before anything is loaded, and the size font 9 is always given.
constexpr LONG kDefaultFontHeight = -12;
constexpr LONG kDefaultFontWeight = 600;
constexpr BYTE kChineseCharSet = 134;
constexpr int kFixedSizeFont = 9;
constexpr LONG kFixedSizeFontHeight = -14;
constexpr LONG kFixedSizeFontWeight = 400;

// Display flags that are 1 (and 15 that is 16) before anything is loaded, and those forced to 1
// whenever the flags are loaded.
constexpr int kFlagsOnByDefault[] = {1, 6, 8, 11, 12, 16, 18, 20};
constexpr int kFlag15 = 15;
constexpr int kFlag15Default = 16;
constexpr int kFlagsAlwaysOn[] = {1, 6, 8, 12};

// Part of the stored format: SaveIndicatorNames and LoadIndicatorNames both step through the blob
// by this size, so another value would misread the blobs already saved.
constexpr std::size_t kIndicatorSlotBytes = 512;
// CheckConfigVersion treats 8 itself as old, as it does 0 for no version; 9 is the lowest value it
// accepts.
constexpr int kOldestCurrentConfigVersion = 8;

// The quote-column blobs and the report kind of the list each holds.
struct QuoteColumnBlob
{
    int type;
    DWORD reportKind;
};
// Searched in both directions, by type when loading and by report kind when saving. The first
// match wins, so a second row with the same type or the same kind would not be found.
constexpr QuoteColumnBlob kQuoteColumnBlobs[] = {
    {DB_CONFIG_QUOTE_COLUMNS_FIRST, 0x080302},     {DB_CONFIG_QUOTE_COLUMNS_FIRST + 1, 0x080301},
    {DB_CONFIG_QUOTE_COLUMNS_FIRST + 2, 0x080304}, {DB_CONFIG_QUOTE_COLUMNS_FIRST + 3, 0x080305},
    {DB_CONFIG_QUOTE_COLUMNS_FIRST + 4, 0x080303}, {DB_CONFIG_QUOTE_COLUMNS_LAST, 255},
    {DB_CONFIG_QUOTE_COLUMNS_KIND1, 0x010000},     {DB_CONFIG_QUOTE_COLUMNS_KIND3, 0x030000},
};
// Drops the top byte of a market code to get its report kind: 0x05080302 becomes 0x080302.
constexpr DWORD kMarketCodeMask = 0xFFFFFF;

// Bounds for counts read from files, so a damaged count cannot stall start-up.
constexpr int kMaxListedItems = 1024;

// Account-type answers of GetAccountType.
constexpr int kAccountTypeReal = 2;
constexpr int kAccountTypeOther = 9;

std::unique_ptr<CConfig>& Instance()
{
    // Handed out by reference so that ReleaseInstance can empty the pointer and a later
    // GetInstance can fill it again.
    static std::unique_ptr<CConfig> instance;
    return instance;
}

LOGFONTW DefaultFont()
{
    LOGFONTW font{};
    font.lfHeight = kDefaultFontHeight;
    font.lfWeight = kDefaultFontWeight;
    font.lfCharSet = kChineseCharSet;
    return font;
}

CString LangText(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

int ClampCount(int count)
{
    return std::clamp(count, 0, kMaxListedItems);
}

// A blob of 32-bit values / of fixed records: how many whole items it holds, at most `limit`.
std::size_t WholeItems(const BlobBytes& blob, std::size_t itemSize, std::size_t limit)
{
    // The division drops an incomplete item at the end: 1030 bytes in slots of 512 are two items.
    return std::min(blob.size() / itemSize, limit);
}

// Copies the items' memory as it is, so T must be trivially copyable and its layout becomes the
// stored format.
template <class T>
BlobBytes ToBytes(const T* items, std::size_t count)
{
    BlobBytes bytes(count * sizeof(T));
    pxr9::core::CopyBytes(bytes.data(), items, bytes.size());
    return bytes;
}

// The GBK form of a name, cut on a character boundary to fit a zero-terminated slot.
std::string IndicatorSlotText(const CString& name)
{
    std::string text = pxr9::core::EncodeText(name.Str(), pxr9::core::CodePage::Gbk);
    int length = name.GetLength();
    // Drops one character at a time and encodes again, so a two-byte character is not split. At
    // most 511 bytes remain, which leaves room for the zero: 256 Chinese characters take 512 bytes
    // and are cut to 255, or 510 bytes.
    while (text.size() >= kIndicatorSlotBytes && length > 0) {
        text = pxr9::core::EncodeText(name.Left(--length).Str(), pxr9::core::CodePage::Gbk);
    }
    return text;
}

// 0 means that no blob holds this kind; SaveQuoteColumns passes over such a list.
int QuoteColumnBlobType(DWORD reportKind)
{
    for (const QuoteColumnBlob& blob : kQuoteColumnBlobs) {
        if (blob.reportKind == reportKind) {
            return blob.type;
        }
    }
    return 0;
}

const QuoteColumnBlob* FindQuoteColumnBlob(int type)
{
    for (const QuoteColumnBlob& blob : kQuoteColumnBlobs) {
        if (blob.type == type) {
            return &blob;
        }
    }
    return nullptr;
}

// Takes the result of a save, so a caller can wrap the call itself. A failure is logged and goes
// no further, which lets the saves after it run.
void LogSaveFailure(bool saved, const wchar_t* what)
{
    if (!saved) {
        WriteRunLog(1, L"Config save failed: %s", what);
    }
}

// Where each custom period count is kept, and the counts its unit allows.
struct CustomPeriodSlot
{
    const wchar_t* key;
    int largest;
};
constexpr const wchar_t* kCustomPeriodSection = L"ChartParas";
// The position is the slot number of SetCustomPeriodCount and of m_nCustomPeriodCounts: 0 for
// minutes, 1 for days, 2 for hours. A new order would attach the counts to the wrong unit.
constexpr std::array<CustomPeriodSlot, 3> kCustomPeriodSlots{{
    {L"CustomMinutes", 60},
    {L"CustomDays", 120},
    {L"CustomHours", 4},
}};

} // namespace

CConfig* CConfig::GetInstance()
{
    std::unique_ptr<CConfig>& instance = Instance();
    if (!instance) {
        instance = std::make_unique<CConfig>();
    }
    return instance.get();
}

// Pointers from GetInstance, and references from the accessors such as CurrentLogin, dangle after
// this. The next GetInstance builds a new object with default values.
void CConfig::ReleaseInstance()
{
    Instance().reset();
}

// The default indicator names come from the text resources, so the first GetInstance call already
// reads them.
CConfig::CConfig()
{
    m_fonts.fill(DefaultFont());
    SetDefaultDisplayValues();
}

void CConfig::SetDefaultDisplayValues()
{
    m_nDisplayFlags.fill(0);
    for (int flag : kFlagsOnByDefault) {
        m_nDisplayFlags[static_cast<std::size_t>(flag)] = 1;
    }
    m_nDisplayFlags[kFlag15] = kFlag15Default;
    // Clears the whole array first, so a slot not named below, such as slot 1, is empty and keeps
    // no name of an earlier account.
    m_strIndicatorNames = {};
    // The text is fetched once, in the language of that moment. A later language change does not
    // alter the names held here.
    m_strIndicatorNames[0] = LangText(18444);
    m_strIndicatorNames[2] = LangText(18448);
    m_strIndicatorNames[3] = L"MA";
    m_strIndicatorNames[4] = L"MACD";
    m_strIndicatorNames[5] = LangText(18452);
    m_strIndicatorNames[6] = LangText(18456);
}

// Brings back the state before any account was loaded, so that what the next account has not
// stored does not come from the one before it.
void CConfig::ResetAccountValues()
{
    SetDefaultDisplayValues();
    m_fonts.fill(DefaultFont());
    // Lays the program's stored default fonts over the constant ones. It has to follow the fill,
    // which would erase them, and without a default blob the constant fonts remain.
    LoadDefaultFonts();
    m_nCustomPeriodCounts = kDefaultCustomPeriodCounts;
    if (m_links.quoteColumns != nullptr) {
        m_links.quoteColumns->ResetColumns();
    }
}

CConfig::~CConfig() = default;

// This function and the three after it give the same object as one of its base classes, so a
// caller depends on that part alone. The first call to any of them may create the object.
CDataBase& pxr9::foundation::ConfigChanges()
{
    return *CConfig::GetInstance();
}

pxr9::foundation::ConfigLogin& pxr9::foundation::CurrentLogin()
{
    return *CConfig::GetInstance();
}

pxr9::foundation::ConfigLook& pxr9::foundation::CurrentLook()
{
    return *CConfig::GetInstance();
}

pxr9::foundation::ConfigHotKeys& pxr9::foundation::CurrentHotKeys()
{
    return *CConfig::GetInstance();
}

bool CConfig::Init()
{
    pxr9::foundation::MigrateUserAccounts();
    m_strCompanyId = pxr9::foundation::StartCompanyId();
    const CString companies = GetAppDir() + L"company/setting.ini";
    m_strQueryUrl = ReadIniString(companies, L"accounttype", L"queryurl");
    // Serves twice later: as the company of a phone-number query, and as GetAccountType's answer
    // for an account that fits none of its patterns.
    m_nQueryCompanyId = ReadIniInt(companies, L"accounttype", L"querycompanyid", 0);
    LoadCompanyList();
    return true;
}

void CConfig::Clear()
{
    // Must come before the hot keys are cleared, or an empty list would be written over the user's
    // keys.
    SaveSession();
    // The process ends: the hot keys go with the configuration saved above.
    m_hotKeys.Clear();
    DeleteServerBackupIni();
}

void CConfig::SaveSession()
{
    // The user configuration is saved just for a logged-in user. The account defaults below depend
    // on their own flag instead, so they can be saved without a login.
    if (m_links.appState != nullptr && m_links.appState->IsLoggedIn()) {
        SaveUserConfiguration();
    }
    if (m_bySaveAccount) {
        SaveAccountDefaults();
    }
}

// Each save runs whatever became of the one before it, so one failing part does not cost the user
// the rest.
void CConfig::SaveUserConfiguration()
{
    LogSaveFailure(CUserUsageHabit::GetInstance()->SaveRiskNoticeFlag(), L"risk notice flag");
    LogSaveFailure(SaveUserColorSchemes(), L"colour schemes");
    LogSaveFailure(SaveFonts(), L"fonts");
    LogSaveFailure(SaveDisplayFlags(), L"display flags");
    LogSaveFailure(SaveIndicatorNames(), L"indicator names");
    LogSaveFailure(SaveQuoteColumns(), L"quote columns");
    LogSaveFailure(SetPanelExpand(m_nIndentExpand != 0), L"panel state");
    LogSaveFailure(SaveHotKeys(), L"hot keys");
    LogSaveFailure(SavePeriods(), L"periods");
    // CheckConfigVersion may have raised the version in memory; this write makes the raised value
    // the stored one.
    LogSaveFailure(SaveConfigVersion(), L"configuration version");
}

void CConfig::SaveAccountDefaults()
{
    LogSaveFailure(SaveDefaultMarket(), L"default servers");
    LogSaveFailure(SaveUserAccountList(), L"remembered account");
    const CString userIni = pxr9::foundation::UserIniPath();
    // The last environment is added to a file that is already there; when there is none, this step
    // does not create it.
    if (pxr9::core::FileExists(userIni)) {
        LogSaveFailure(pxr9::core::WriteProfileString(userIni, L"INFO", L"LastEnv", m_strLastEnv), L"last environment");
    }
}

// --- Login and session ---------------------------------------------------------------------------

void CConfig::SetLoginAccount(const CString& account, const CString& /*password*/, int remember)
{
    m_strUserName = account;
    m_nRememberPwd = remember;
    // Kept in memory here and written by SaveAccountDefaults.
    m_strLastEnv = IsDemo() ? L"Demo" : L"Real";
    const CString serverIni = GetServerIniPath();
    m_strNewsRedirect = ReadIniString(serverIni, L"NEWS", L"redirect");
    m_strReportRedirect = ReadIniString(serverIni, L"NEWS", L"redirectReport");
    // Replaces the company id set by Init with the one in the client settings. GetNewsRedirect and
    // IsAccountOutsideCompany work with the new id from here on.
    m_strCompanyId.Format(L"%d", CClientConfig::GetInstance()->GetConfigValue(5));
}

// The return value is that of the watch lists alone; a part that could not be loaded before them
// is not reported and keeps its reset value.
int CConfig::LoadUserConfig()
{
    ResetAccountValues();
    m_hotKeys.Clear();
    // With the new-version mark set, the stored column lists are skipped and the columns stay as
    // the reset left them. SaveQuoteColumns deals with the mark when it next saves.
    if (!IsNewUserDataVersion()) {
        LoadQuoteColumnLists();
    }
    LoadHotKeys();
    LoadPeriods();
    // Has to follow the loading of both hot keys and periods, since it renames the entries of the
    // two lists.
    UpdateHotKeyNames();
    LoadUserColorSchemes();
    LoadUserFonts();
    LoadDisplayFlags();
    LoadIndicatorNames();
    LoadCustomPeriodCounts();
    return LoadWatchListBlocks();
}

bool CConfig::SetCustomPeriodCount(std::size_t slot, int count)
{
    // The slot is tested first because the limit is looked up with it. Slot 2 takes 1 to 4; a
    // count of 5 is refused and changes nothing.
    if (slot >= kCustomPeriodSlots.size() || count < 1 || count > kCustomPeriodSlots[slot].largest) {
        return false;
    }
    // Set before the save, so the count holds for this session even when the write fails and false
    // is returned.
    m_nCustomPeriodCounts[slot] = count;
    const bool saved = WriteUserSettingInt(kCustomPeriodSection, kCustomPeriodSlots[slot].key, count);
    LogSaveFailure(saved, L"custom period count");
    return saved;
}

void CConfig::LoadCustomPeriodCounts()
{
    for (std::size_t slot = 0; slot < kCustomPeriodSlots.size(); ++slot) {
        // The default of 0 lies outside every allowed range, so a missing key is treated like a
        // bad value and the count from ResetAccountValues stays.
        const int count = ReadUserSettingInt(kCustomPeriodSection, kCustomPeriodSlots[slot].key, 0);
        if (count >= 1 && count <= kCustomPeriodSlots[slot].largest) {
            m_nCustomPeriodCounts[slot] = count;
        }
    }
}

// Switches between English names and Chinese ones, and returns the mode that was in force before.
// Going back from English picks the Chinese form by the interface language, so the earlier mode
// need not be remembered. A value that is none of the three modes becomes simplified.
int CConfig::ToggleNameMode()
{
    int& mode = m_nSessionValues[kNameModeSession];
    const int old = mode;
    if (mode == kNamesSimplified || mode == kNamesTraditional) {
        mode = kNamesEnglish;
    } else if (mode == kNamesEnglish) {
        mode = CTextRes::GetInstance()->GetLangType() == CTextRes::kTraditionalChinese ? kNamesTraditional
                                                                                       : kNamesSimplified;
    } else {
        mode = kNamesSimplified;
    }
    return old;
}

// The rules are tried in order and the first match decides. The leading digits 6, 7, 3, 86, 9 and
// 4 count at any length; the others need a length of 8 or 9. An account starting with 20 is
// therefore of the other type at 8 characters but real at 9.
int CConfig::GetAccountType(const CString& account) const
{
    const int length = account.GetLength();
    // The zero character stands in for a missing position, so short and empty accounts match no
    // digit rule and reach the last line.
    const wchar_t c0 = length > 0 ? account[0] : L'\0';
    const wchar_t c1 = length > 1 ? account[1] : L'\0';
    if (c0 == L'6' || c0 == L'7' || c0 == L'3' || (c0 == L'8' && c1 == L'6')) {
        return kAccountTypeReal;
    }
    if (c0 == L'9' || c0 == L'4') {
        return kAccountTypeOther;
    }
    if (length == 8) {
        if ((c0 == L'2' && c1 == L'0') || (c0 == L'8' && (c1 == L'0' || c1 == L'2'))) {
            return kAccountTypeOther;
        }
        if (c0 == L'1') {
            return kAccountTypeReal;
        }
    }
    if (length == 9 && (c0 == L'1' || c0 == L'2')) {
        return kAccountTypeReal;
    }
    // Not one of the two type constants but the query company's id, so a caller must expect other
    // numbers here.
    return m_nQueryCompanyId;
}

bool CConfig::IsAccountOutsideCompany(const CString& account) const
{
    const int companyId = static_cast<int>(std::wcstol(m_strCompanyId.GetString(), nullptr, 10));
    // Without login logic there is nothing to match against, and every account counts as outside
    // the company. An id that is not a number is matched as company 0.
    return !(m_links.loginLogic != nullptr && m_links.loginLogic->MatchAccountPattern(companyId, account));
}

void CConfig::QueryPhoneAccounts(const CString& phone)
{
    if (m_links.loginLogic != nullptr) {
        m_links.loginLogic->StartQueryMultiAccountByPhone(phone, m_nQueryCompanyId);
    }
}

// --- Folders -------------------------------------------------------------------------------------

CString CConfig::GetSkinImgDir() const
{
    return GetImgDir(IsWhiteStyle() ? 1 : 2);
}

// --- Remembered accounts and server defaults -----------------------------------------------------

int CConfig::LoadUserIni()
{
    const CString file = pxr9::foundation::UserIniPath();
    m_strRealName = ReadIniString(file, L"REAL", L"name");
    m_nRealCheck = ReadIniInt(file, L"REAL", L"nCheck", 0);
    m_strDemoName = ReadIniString(file, L"DEMO", L"name");
    m_nDemoCheck = ReadIniInt(file, L"DEMO", L"nCheck", 0);
    const int style = ReadIniInt(file, L"INFO", L"nStyle", 0);
    // Keeps 0 and 1 and turns anything else into 1: both 2 and -1 become 1. LoadUserColorSchemes
    // compares this value with the theme number of a scheme.
    m_nStyle = style >= 2 || style < 0 ? 1 : style;
    m_nWheelMode = ReadIniInt(file, L"INFO", L"nWheelMode", 0);
    return 1;
}

int CConfig::LoadDefaultMarket()
{
    const CString file = pxr9::foundation::UserDataInfoPath();
    m_strDefMarketHost = ReadIniString(file, L"DefaultMarket", L"Ip");
    // The cast keeps the low 16 bits, so 70000 in the file becomes port 4464.
    m_nDefMarketPort = static_cast<USHORT>(ReadIniInt(file, L"DefaultMarket", L"Port", 0));
    m_strDefTradeHost = ReadIniString(file, L"DefaultTrade", L"Ip");
    m_nDefTradePort = static_cast<USHORT>(ReadIniInt(file, L"DefaultTrade", L"Port", 0));
    return 1;
}

bool CConfig::SaveDefaultMarket()
{
    using pxr9::foundation::WriteUserFileValue;
    const CString file = pxr9::foundation::UserDataInfoPath();
    const auto port = [](USHORT value) {
        CString text;
        text.Format(L"%d", static_cast<int>(value));
        return text;
    };
    // The writes are chained, so the first one that fails stops those after it. The keys must stay
    // the same as in LoadDefaultMarket.
    return WriteUserFileValue(file, L"DefaultMarket", L"Ip", m_strDefMarketHost) &&
           WriteUserFileValue(file, L"DefaultMarket", L"Port", port(m_nDefMarketPort)) &&
           WriteUserFileValue(file, L"DefaultTrade", L"Ip", m_strDefTradeHost) &&
           WriteUserFileValue(file, L"DefaultTrade", L"Port", port(m_nDefTradePort));
}

// --- Server lists, log level, news ---------------------------------------------------------------

void CConfig::LoadServerList()
{
    const CString envDir = GetEnvConfigDir();
    // With no environment folder the path stays empty; joining it anyway would give "/qksvr.ini",
    // a file at the root.
    const CString file = envDir.IsEmpty() ? CString() : envDir + L"/qksvr.ini";
    m_nTradeServerCount = ReadIniInt(file, L"QKTRADESVR", L"count", 1);
    m_vecTradeHosts.clear();
    // The loop is held to 1024 entries while m_nTradeServerCount keeps the number as read, so the
    // size of the vector is the number of hosts held. Numbering in the file starts at 1, in the
    // vector at 0.
    for (int i = 1; i <= ClampCount(m_nTradeServerCount); ++i) {
        m_vecTradeHosts.push_back(
            ReadIniString(file, L"QKTRADESVR", pxr9::foundation::NumberedName(L"host", i), L"0.0.0.0"));
    }
    m_nTradeServerPort = static_cast<USHORT>(ReadIniInt(file, L"QKTRADESVR", L"port", 0));
    m_strReportUrl = ReadIniString(file, L"REPORT", L"URL");

    const CString versionFile = pxr9::foundation::AppConfigFile(L"qksvr.ini");
    const auto major = static_cast<std::uint32_t>(ReadIniInt(versionFile, L"Version", L"Major", 0));
    const auto minor = static_cast<std::uint16_t>(ReadIniInt(versionFile, L"Version", L"Minor", 0));
    const auto third = static_cast<std::uint32_t>(ReadIniInt(versionFile, L"Version", L"ThirdVer", 0));
    // Packs the three parts into one number that can be compared: 1, 2 and 3 give (65536 + 2) *
    // 100 + 3 = 6553803. The minor part was cut to 16 bits so it cannot run into the major one,
    // and the unsigned arithmetic wraps on overflow, where signed would be undefined.
    m_nVersion = static_cast<int>(((major << 16) | minor) * 100u + third);
}

void CConfig::LoadLogLevel()
{
    const CString envDir = GetEnvConfigDir();
    m_nClientLogLevel =
        ReadIniInt(envDir.IsEmpty() ? CString() : envDir + L"/Barfetch.ini", L"log", L"client_loglevel", 0);
}

void CConfig::GetNewsRedirect(CString& redirect, CString& companyId) const
{
    // The news pages always come from the real environment's file.
    const CString file = pxr9::foundation::CompanyFile(m_strCompanyId, L"config/qksvrreal.ini");
    redirect = ReadIniString(file, L"NEWS", L"redirect");
    // The address is rewritten when a domain service is linked; otherwise it is returned as the
    // file gives it.
    if (m_links.domainService != nullptr) {
        redirect = m_links.domainService->RewriteUrl(redirect);
    }
    companyId = ReadIniString(file, L"NEWS", L"CompanyID", L"1");
}

// Changes nothing in the object: it fills the two arguments from the current environment's file.
// Unlike GetNewsRedirect, it does not rewrite the address.
void CConfig::SetEnvironment(CString& redirect, CString& companyId) const
{
    const CString file = GetServerIniPath();
    redirect = ReadIniString(file, L"NEWS", L"redirect");
    companyId = ReadIniString(file, L"NEWS", L"CompanyID", L"1");
}

// --- Company list --------------------------------------------------------------------------------

void CConfig::LoadCompanyList()
{
    const CString file = GetAppDir() + L"company/setting.ini";
    if (!pxr9::core::FileExists(file)) {
        return;
    }
    // Comes after the check for the file, so a missing file leaves the companies read before in
    // place.
    m_mapCompanies.clear();
    const int count = ClampCount(ReadIniInt(file, L"info", L"count", 0));
    for (int n = 1; n <= count; ++n) {
        const CString section = pxr9::foundation::NumberedName(L"item", n);
        // The company id is the key, so of two items with the same id the later one wins, and an
        // item without an id is stored under 0.
        m_mapCompanies[ReadIniInt(file, section, L"companyid", 0)] = ReadIniString(file, section, L"name");
    }
}

// --- Hot keys and K-line periods -----------------------------------------------------------------

void CConfig::LoadHotKeys()
{
    // A missing blob is passed on as an empty one, so Load runs in both cases and decides itself
    // what no data means.
    m_hotKeys.Load(pxr9::foundation::LoadUserBlob(DB_CONFIG_HOT_KEYS).value_or(BlobBytes()));
}

bool CConfig::AddHotKeyIfMissing(int id, const CString& keys)
{
    return m_hotKeys.AddIfMissing(id, keys);
}

bool CConfig::SaveHotKeys()
{
    return pxr9::foundation::SaveUserBlob(DB_CONFIG_HOT_KEYS, m_hotKeys.ToBlob());
}

int CConfig::LoadPeriods()
{
    return pxr9::foundation::LoadPeriodList(m_vecPeriods,
                                            pxr9::foundation::LoadUserBlob(DB_CONFIG_PERIODS).value_or(BlobBytes()));
}

bool CConfig::SavePeriods()
{
    // An empty list counts as saved without a write, so periods already in the store are not
    // replaced by nothing.
    return m_vecPeriods.empty() ||
           pxr9::foundation::SaveUserBlob(DB_CONFIG_PERIODS, pxr9::foundation::PeriodListToBlob(m_vecPeriods));
}

void CConfig::UpdateHotKeyNames()
{
    m_hotKeys.UpdateNames();
    pxr9::foundation::UpdatePeriodNames(m_vecPeriods);
    // English is left alone by both branches below; just the Chinese form is brought in line with
    // the language. In the traditional language, simplified becomes traditional.
    int& mode = m_nSessionValues[kNameModeSession];
    const int language = CTextRes::GetInstance()->GetLangType();
    // Traditional names only suit the traditional tables; elsewhere the names follow the language.
    if (language != CTextRes::kTraditionalChinese && mode == kNamesTraditional) {
        mode = kNamesSimplified;
    } else if (language == CTextRes::kTraditionalChinese && mode == kNamesSimplified) {
        mode = kNamesTraditional;
    }
}

// --- Saved user configuration --------------------------------------------------------------------

namespace {

// Returns 0 and leaves the fonts untouched when there is no blob. A blob with fewer fonts replaces
// the first ones and keeps the rest.
int LoadFontsFrom(const std::optional<BlobBytes>& blob, std::array<LOGFONTW, CConfig::kFontCount>& fonts)
{
    if (!blob) {
        return 0;
    }
    pxr9::core::CopyBytes(fonts.data(), blob->data(),
                          WholeItems(*blob, sizeof(LOGFONTW), fonts.size()) * sizeof(LOGFONTW));
    // Applied after the copy, so a height or weight stored for font 9 has no effect. Its other
    // properties are taken from the blob.
    fonts[kFixedSizeFont].lfHeight = kFixedSizeFontHeight;
    fonts[kFixedSizeFont].lfWeight = kFixedSizeFontWeight;
    return 1;
}

} // namespace

int CConfig::LoadUserFonts()
{
    return LoadFontsFrom(pxr9::foundation::LoadUserBlob(DB_CONFIG_FONTS), m_fonts);
}

int CConfig::LoadDefaultFonts()
{
    return LoadFontsFrom(pxr9::foundation::LoadDefaultBlob(DB_CONFIG_FONTS), m_fonts);
}

bool CConfig::SaveFonts()
{
    return pxr9::foundation::SaveUserBlob(DB_CONFIG_FONTS, ToBytes(m_fonts.data(), m_fonts.size()));
}

int CConfig::LoadDisplayFlags()
{
    const auto blob = pxr9::foundation::LoadUserBlob(DB_CONFIG_DISPLAY_FLAGS);
    if (!blob) {
        return 0;
    }
    pxr9::core::CopyBytes(m_nDisplayFlags.data(), blob->data(),
                          WholeItems(*blob, sizeof(std::int32_t), m_nDisplayFlags.size()) * sizeof(std::int32_t));
    // Must follow the copy: a stored 0 for flags 1, 6, 8 and 12 comes back as 1. The other flags
    // that are on by default can be turned off and stay off.
    for (int flag : kFlagsAlwaysOn) {
        m_nDisplayFlags[static_cast<std::size_t>(flag)] = 1;
    }
    return 1;
}

bool CConfig::SaveDisplayFlags()
{
    return pxr9::foundation::SaveUserBlob(DB_CONFIG_DISPLAY_FLAGS,
                                          ToBytes(m_nDisplayFlags.data(), m_nDisplayFlags.size()));
}

bool CConfig::SaveIndicatorNames()
{
    // The zero fill ends each name and clears the rest of its slot. The copy below fits because
    // IndicatorSlotText returns fewer than 512 bytes.
    BlobBytes blob(kIndicatorSlotBytes * m_strIndicatorNames.size(), 0);
    for (std::size_t i = 0; i < m_strIndicatorNames.size(); ++i) {
        const std::string text = IndicatorSlotText(m_strIndicatorNames[i]);
        std::memcpy(blob.data() + i * kIndicatorSlotBytes, text.data(), text.size());
    }
    return pxr9::foundation::SaveUserBlob(DB_CONFIG_INDICATOR_NAMES, blob);
}

int CConfig::LoadIndicatorNames()
{
    const auto blob = pxr9::foundation::LoadUserBlob(DB_CONFIG_INDICATOR_NAMES);
    if (!blob) {
        return 0;
    }
    const std::size_t slots = WholeItems(*blob, kIndicatorSlotBytes, m_strIndicatorNames.size());
    for (std::size_t i = 0; i < slots; ++i) {
        const char* slot = reinterpret_cast<const char*>(blob->data() + i * kIndicatorSlotBytes);
        // The length is bounded by the slot, so a name without a closing zero does not run on into
        // the next slot.
        const std::string_view text(slot, strnlen(slot, kIndicatorSlotBytes));
        // An empty slot is taken as it is and replaces the default name with an empty one.
        m_strIndicatorNames[i] = CString(pxr9::core::DecodeText(text, pxr9::core::CodePage::Gbk));
    }
    return 1;
}

bool CConfig::LoadUserColorSchemes()
{
    const bool loaded = pxr9::foundation::LoadUserColorSchemeList(m_vecUserSchemes);
    for (const ColorScheme& scheme : m_vecUserSchemes) {
        // The loop goes on after a match, so the last scheme of this style wins. Without a match
        // the current scheme stays. When loading stopped early, the schemes read up to then are
        // still searched.
        if (scheme.nId == m_nStyle) {
            m_clrScheme = scheme.colors;
            m_nCurColorSchemeId = scheme.nId;
        }
    }
    return loaded;
}

void CConfig::SelectThemeColorScheme(int theme)
{
    // The default list is used just when the user has no schemes at all. A user list without this
    // theme does not fall back to the defaults, and the current scheme stays.
    const std::vector<ColorScheme>& schemes = m_vecUserSchemes.empty() ? m_vecDefaultSchemes : m_vecUserSchemes;
    const auto scheme =
        std::find_if(schemes.begin(), schemes.end(), [theme](const ColorScheme& each) { return each.nId == theme; });
    if (scheme == schemes.end())
        return;
    m_clrScheme = scheme->colors;
    m_nCurColorSchemeId = scheme->nId;
}

bool CConfig::SaveUserColorSchemes()
{
    return pxr9::foundation::SaveUserColorSchemeList(m_vecUserSchemes);
}

bool CConfig::LoadDefaultColorSchemes()
{
    const bool loaded = pxr9::foundation::LoadDefaultColorSchemeList(m_vecDefaultSchemes);
    const CColorManager& colors = *CColorManager::GetInstance();
    for (ColorScheme& scheme : m_vecDefaultSchemes) {
        // Overrides the stored colours at these positions. GetColor answers for the theme current
        // at this moment, so the schemes do not follow a later theme change until they are loaded
        // again.
        scheme.colors[24] = scheme.colors[28] = colors.GetColor(21);
        scheme.colors[30] = colors.GetColor(29);
        scheme.colors[0] = colors.GetColor(48);
        scheme.colors[8] = scheme.colors[35] = RGB(0x6C, 0xBC, 0x38);
        scheme.colors[9] = scheme.colors[37] = RGB(0xFF, 0x43, 0x55);
        scheme.colors[5] = RGB(0xD6, 0xD6, 0xD6);
    }
    // The first default scheme becomes the current one whatever its theme, so calling this after
    // LoadUserColorSchemes replaces the scheme the user had.
    if (!m_vecDefaultSchemes.empty()) {
        m_clrScheme = m_vecDefaultSchemes.front().colors;
        m_nCurColorSchemeId = m_vecDefaultSchemes.front().nId;
    }
    return loaded;
}

std::optional<std::vector<unsigned char>> CConfig::LoadDefaultParamBlob1() const
{
    return pxr9::foundation::LoadDefaultBlob(DB_CONFIG_PAGE_LAYOUT);
}

std::optional<std::vector<unsigned char>> CConfig::LoadUserLayoutBlob1(const CString& name) const
{
    return pxr9::foundation::LoadUserLayout(DB_CONFIG_PAGE_LAYOUT, name);
}

void CConfig::LoadQuoteColumnLists()
{
    for (const QuoteColumnBlob& blob : kQuoteColumnBlobs) {
        LoadQuoteColumns(blob.type);
    }
}

void CConfig::LoadQuoteColumns(int type)
{
    const QuoteColumnBlob* stored = FindQuoteColumnBlob(type);
    if (stored == nullptr || m_links.quoteColumns == nullptr) {
        return;
    }
    const auto blob = pxr9::foundation::LoadUserBlob(type);
    if (!blob) {
        return;
    }
    // The blob's size serves as a limit that cannot be reached, so the number of columns depends
    // on the data alone.
    std::vector<pxr9::foundation::QuoteColumn> columns(
        WholeItems(*blob, sizeof(pxr9::foundation::QuoteColumn), blob->size()));
    // A blob too short for one column is treated like a missing one, so the list keeps the columns
    // it has.
    if (columns.empty()) {
        return;
    }
    std::memcpy(columns.data(), blob->data(), columns.size() * sizeof(pxr9::foundation::QuoteColumn));
    m_links.quoteColumns->SetColumns(stored->reportKind, columns);
}

bool CConfig::SaveQuoteColumns()
{
    bool saved = true;
    if (m_links.quoteColumns != nullptr) {
        for (DWORD code : m_links.quoteColumns->GetMarketCodes()) {
            const DWORD reportKind = code & kMarketCodeMask;
            const int type = QuoteColumnBlobType(reportKind);
            if (type == 0) {
                continue;
            }
            const auto columns = m_links.quoteColumns->GetColumns(reportKind);
            // The save stands before the && so that it still runs after an earlier one has failed;
            // the other way round, the first failure would skip the remaining lists. The version
            // mark below uses the same order.
            saved = pxr9::foundation::SaveUserBlob(type, ToBytes(columns.data(), columns.size())) && saved;
        }
    }
    if (IsNewUserDataVersion()) {
        saved = SetNewUserDataVersion() && saved;
    }
    return saved;
}

int CConfig::CheckConfigVersion()
{
    const auto blob = pxr9::foundation::LoadUserBlob(DB_CONFIG_VERSION);
    std::int32_t version = 0;
    // Only a blob of exactly one 32-bit value is a version; anything else reads as none.
    if (blob && blob->size() == sizeof(version)) {
        std::memcpy(&version, blob->data(), sizeof(version));
    }
    // The loaded value stays in m_nConfigVersionLoaded even when m_nConfigVersion is raised below,
    // so the two can be compared later. A stored 8 leaves 8 in the first, the current version in
    // the second, and returns 1.
    m_nConfigVersion = version;
    m_nConfigVersionLoaded = version;
    if (version <= kOldestCurrentConfigVersion) {
        m_nConfigVersion = kCurrentConfigVersion;
        return 1;
    }
    return 0;
}

// An outdated store is not converted: it is closed, deleted and opened anew. A false result means
// that one of the two openings failed.
bool CConfig::OpenUserStore(const CString& account)
{
    CStashbook* store = CStashbook::GetInstance();
    if (store->OpenDb(account) == 0) {
        return false;
    }
    if (!IsUserStoreOutdated()) {
        return true;
    }
    store->CloseDb();
    store->DelUserDb();
    // A fresh store takes this session's settings (with a closed one every save is lost). It carries
    // its version from the start: the watch lists and pages saved as the trader makes them are kept
    // by the next login even when this session never reaches its save.
    if (store->OpenDb(account) == 0) {
        return false;
    }
    LogSaveFailure(SaveConfigVersion(), L"configuration version");
    return true;
}

bool CConfig::SaveConfigVersion()
{
    // The copy fixes the size at 32 bits, the size CheckConfigVersion demands before it accepts a
    // blob as a version.
    const std::int32_t version = m_nConfigVersion;
    return pxr9::foundation::SaveUserBlob(DB_CONFIG_VERSION, ToBytes(&version, 1));
}

// --- Trading-time tables -------------------------------------------------------------------------

void CConfig::LoadGameNames()
{
    // The tables are read for the language of this moment, so a language change needs another
    // call.
    m_tradingTimes.Load(CTextRes::GetInstance()->GetLangType());
}

void CConfig::GetProductGroups(const CString& code, pxr9::foundation::DaySessionList& sessions, bool summer) const
{
    m_tradingTimes.GetProductGroups(code, sessions,
                                    summer ? pxr9::foundation::Season::Summer : pxr9::foundation::Season::Winter);
}

void CConfig::GetSummerTradeTime(const CString& code, int weekday, int& beginHour, int& beginMinute, int& endHour,
                                 int& endMinute) const
{
    m_tradingTimes.GetTradeTime(code, weekday, pxr9::foundation::Season::Summer, beginHour, beginMinute, endHour,
                                endMinute);
}

void CConfig::GetWinterTradeTime(const CString& code, int weekday, int& beginHour, int& beginMinute, int& endHour,
                                 int& endMinute) const
{
    m_tradingTimes.GetTradeTime(code, weekday, pxr9::foundation::Season::Winter, beginHour, beginMinute, endHour,
                                endMinute);
}

bool IsMobileNumber(const CString& text)
{
    // The length is tested first, so the first character is read just when it exists.
    return text.GetLength() == 11 && text[0] == L'1';
}

bool DeleteServerBackupIni()
{
    const CString file = pxr9::foundation::AppConfigFile(L"qksvrback.ini");
    // True when the file is gone afterwards, whether it was removed now or was not there before;
    // false means it still exists.
    return std::remove(file.ToUtf8().c_str()) == 0 || !pxr9::core::FileExists(file);
}

void CConfig::SetWebToken(const CString& token, int timeLow, int timeHigh)
{
    m_strWebTexts[kWebTokenText] = token;
    // The token and the sid share this one pair of values. SetWebSid overwrites what was set here,
    // and both getters return the pair of whichever was set last.
    m_nWebValues = {timeLow, timeHigh};
}

CString CConfig::GetWebToken(int& timeLow, int& timeHigh) const
{
    timeLow = m_nWebValues[0];
    timeHigh = m_nWebValues[1];
    return m_strWebTexts[kWebTokenText];
}

void CConfig::SetWebSid(const CString& sid, int timeLow, int timeHigh)
{
    m_strWebTexts[kWebSidText] = sid;
    m_nWebValues = {timeLow, timeHigh};
}

CString CConfig::GetWebSid(int& timeLow, int& timeHigh) const
{
    timeLow = m_nWebValues[0];
    timeHigh = m_nWebValues[1];
    return m_strWebTexts[kWebSidText];
}

void CConfig::SetWebRegisterData(const CString& data)
{
    m_strWebTexts[kWebRegisterDataText] = data;
}

void CConfig::ClearWebSession()
{
    // Empties the three session texts by index, so any other entry of the array would keep its
    // value.
    for (const std::size_t text : {kWebSidText, kWebTokenText, kWebRegisterDataText})
        m_strWebTexts[text].Empty();
    m_nWebValues = {0, 0};
}
