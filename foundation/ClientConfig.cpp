/*
 * Looks up brand texts, pictures, switches, codes and web addresses, for the most part in ini
 * files. Many readers turn a kind number into a key through a table and read the client file of
 * the current company; the web page and toolbar readers use the server file of the current login.
 * The file paths are asked of the login on each call, so of the values read here only the cached
 * ones, the company mode and the gold and silver codes, can lag behind a change of company.
 */
#include "foundation/ClientConfig.h"

#include "foundation/ConfigLogin.h"
#include "foundation/ConfigPaths.h"
#include "foundation/IniValue.h"
#include "foundation/KeySettings.h"

#include "outside/glossa/TextRes.h"

#include <array>

namespace {

using pxr9::foundation::NumberedName;
using pxr9::foundation::ReadIniInt;
using pxr9::foundation::ReadIniString;

constexpr const wchar_t* kConfigValue = L"CONFIGVALUE";

// A kind number of a typed reader and the key it reads.
struct KindKey
{
    int kind;
    const wchar_t* key;
};

// A kind number, its key and the default of an integer reader.
struct KindKeyDefault
{
    int kind;
    const wchar_t* key;
    int def;
};

// Callers pass these kind numbers to GetClientPicPath, so entries may be added, but a number in
// use has to keep its key.
constexpr std::array<KindKey, 15> kPictureKeys{{
    {1, L"login-bk"},
    {2, L"mzsm-bk"},
    {3, L"mzsm-bk-white"},
    {4, L"main-logo"},
    {5, L"main-logo-white"},
    {6, L"mini-logo"},
    {7, L"mini-logo-white"},
    {8, L"f11-logo"},
    {9, L"main-ico"},
    {10, L"login-min"},
    {11, L"login-close"},
    {12, L"login-btn"},
    {13, L"html-logo"},
    {14, L"html-news-logo"},
    {15, L"html-calendar-logo"},
}};

constexpr std::array<KindKey, 10> kTextKeys{{
    {1, L"about-tip"},
    {2, L"statusbar-tip"},
    {3, L"main-title"},
    {4, L"wndclass-name"},
    {5, L"realtime-title"},
    {6, L"commission-name"},
    {7, L"face-stylename"},
    {8, L"face-name"},
    {9, L"minidlg-title"},
    {10, L"fenbilist-title"},
}};
// Kind 4, wndclass-name, is read by its plain key in every language, so its value does not change
// when the user switches language.
constexpr int kTextKindWithoutLanguageVariant = 4;

// The third value applies when the company's file lacks the key, so a file needs to name only the
// functions that differ from it.
constexpr std::array<KindKeyDefault, 20> kFunctionKeys{{
    {1, L"cjvideo-enable", 1},      {2, L"realtimeurl-busy", 1}, {3, L"minilogo-show", 1},
    {4, L"uspread-float", 1},       {5, L"endtime-show", 1},     {6, L"orderlist-sequence", 1},
    {7, L"kline-8hour", 1},         {8, L"uptrend-1day", 1},     {9, L"reportviewsort", 1},
    {10, L"onlychsimple", 0},       {11, L"audiomenu-show", 1},  {12, L"grid-sort", 0},
    {13, L"deepreport-sort", 0},    {14, L"holiday-gmt", 1},     {15, L"add-zixuan", 0},
    {16, L"editcolumnoil-show", 1}, {17, L"mn_living", 0},       {18, L"mn_financevideo", 1},
    {19, L"mn_rm0item", 0},         {20, L"domain-update", 0},
}};

// Kind 1 (company-mode) is cached and handled apart.
constexpr int kCompanyModeKind = 1;
// Kinds 2, 3 and 13 are texts and belong to GetConfigText; asked for through GetConfigValue they
// give 0.
constexpr std::array<KindKeyDefault, 9> kConfigValueKeys{{
    {4, L"symbolparam-ndigits", 5},
    {5, L"login-companyid", 0},
    {6, L"timespan-foreign", 21600},
    {7, L"firstqueryid", 3223601},
    {8, L"calendar-shellopen", 0},
    {9, L"videolive-shellopen", 2},
    {11, L"gmt-timezone", 0},
    {12, L"list-ver", 0},
    {15, L"level-margin", 0},
}};

constexpr int kGoldCodeKind = 2;
constexpr int kSilverCodeKind = 3;
constexpr int kPlatformKind = 13;

// The numbers skip 22, for which GetWebUrl returns an empty text.
constexpr std::array<KindKey, 23> kWebPageKeys{{
    {1, L"RegReal"},         {2, L"RegDemo"},          {3, L"ForgetPwd"},      {4, L"LoginLeftPic"},
    {5, L"NewsInstant"},     {6, L"NewsSsjp"},         {7, L"NewsCjrl"},       {8, L"NewsComment"},
    {9, L"NewsVideo"},       {10, L"CommonQuestion"},  {11, L"LiveRoom"},      {12, L"OnlineService"},
    {13, L"QQService"},      {14, L"FrontIndex"},      {15, L"FrontCunkuan"},  {16, L"FrontQukuan"},
    {17, L"FrontModifyPwd"}, {18, L"FrontModifyInfo"}, {19, L"Report"},        {20, L"Friend"},
    {21, L"DataCollect"},    {23, L"TuijiYouJ"},       {24, L"MessageCenter"},
}};
constexpr int kWebPageWithAccount = 12;

constexpr int kMaxBlockIndex = 9;
constexpr int kMaxToolbarButtons = 30;
constexpr int kOrderToolbarButtonId = 51056;

// Language texts that stand in for missing registration link texts.
constexpr UINT kRegDemoTextId = 12037;
constexpr UINT kRegRealTextId = 12041;
constexpr UINT kRegPwdTextId = 12045;

// Searches by kind number and not by position, because some tables have gaps. The result points
// into the table, or is null for an unknown kind, and each caller then picks its own fallback: an
// empty text, 0 or, for functions, enabled.
template <class Table>
auto FindKind(const Table& table, int kind) -> const typename Table::value_type*
{
    for (const auto& entry : table) {
        if (entry.kind == kind) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

CClientConfig* CClientConfig::GetInstance()
{
    static CClientConfig instance;
    return &instance;
}

// Languages other than traditional Chinese and English get the simplified pages, whereas
// ReadBrandText gives them the "w" texts.
int CClientConfig::UrlModeForLanguage(int language)
{
    switch (language) {
    case CTextRes::kTraditionalChinese:
        return kUrlModeTraditional;
    case CTextRes::kEnglish:
        return kUrlModeEnglish;
    default:
        return kUrlModeSimplified;
    }
}

CString CClientConfig::ClientIniPath() const
{
    return pxr9::foundation::CompanyFile(pxr9::foundation::CurrentLogin().GetCompanyId(), L"config/qkclt.ini");
}

CString CClientConfig::EnvServerIniPath() const
{
    return pxr9::foundation::CurrentLogin().GetServerIniPath();
}

CString CClientConfig::GetClientIniString(const CString& section, const CString& key, const CString& def) const
{
    return ReadIniString(ClientIniPath(), section, key, def);
}

int CClientConfig::GetClientIniInt(const CString& section, const CString& key, int def) const
{
    return ReadIniInt(ClientIniPath(), section, key, def);
}

// Takes the company as an argument instead of asking the login: GetBindBankUrl, GetIssListKeyUrl
// and GetOpenApiUrl read the file of company "0" whoever is logged in.
CString CClientConfig::GetClientIniUrl(const CString& section, const CString& companyId) const
{
    return ReadIniString(pxr9::foundation::CompanyFile(companyId, L"config/qkclt.ini"), section, L"url");
}

CString CClientConfig::GetEnvServerIniString(const CString& section, const CString& key) const
{
    return ReadIniString(EnvServerIniPath(), section, key);
}

int CClientConfig::GetEnvServerIniInt(const CString& section, const CString& key) const
{
    return ReadIniInt(EnvServerIniPath(), section, key, 0);
}

CString CClientConfig::CompanyImage(const CString& section, const CString& key) const
{
    const CString value = GetClientIniString(section, key, CString());
    // An empty setting stays empty, because with the folder put in front it would look like the
    // path of a picture. No separator is added before "img/", so the company folder has to end
    // with one.
    return value.IsEmpty() ? CString() : GetCompanyDir() + L"img/" + value;
}

CString CClientConfig::GetClientPicPath(int kind) const
{
    const auto* entry = FindKind(kPictureKeys, kind);
    return entry ? CompanyImage(L"PIC", entry->key) : CString();
}

CString CClientConfig::GetClientText(int kind) const
{
    const auto* entry = FindKind(kTextKeys, kind);
    if (!entry) {
        return {};
    }
    if (kind == kTextKindWithoutLanguageVariant) {
        return GetClientIniString(L"TEXT", entry->key, CString());
    }
    return ReadBrandText(L"TEXT", entry->key, kNotNumbered);
}

// Simplified Chinese reads the plain key. Traditional Chinese reads the key marked "t" and falls
// back to the plain one when that is empty. The other languages read the key marked "w" and have
// no fallback. For "blockname" and 2 the keys are blockname2, blocknamet2 and blocknamew2;
// kNotNumbered leaves the number off.
CString CClientConfig::ReadBrandText(const CString& section, const CString& name, int number) const
{
    // The language's mark goes between the name and the number ("blocknamet1").
    const auto key = [&](const wchar_t* mark) {
        return number == kNotNumbered ? name + mark : NumberedName((name + mark).GetString(), number);
    };
    switch (CTextRes::GetInstance()->GetLangType()) {
    case CTextRes::kSimplifiedChinese:
        return GetClientIniString(section, key(L""), CString());
    case CTextRes::kTraditionalChinese: {
        const CString traditional = GetClientIniString(section, key(L"t"), CString());
        return traditional.IsEmpty() ? GetClientIniString(section, key(L""), CString()) : traditional;
    }
    default:
        return GetClientIniString(section, key(L"w"), CString());
    }
}

bool CClientConfig::IsFuncEnabled(int kind) const
{
    const auto* entry = FindKind(kFunctionKeys, kind);
    // An unknown kind counts as enabled, and so does any configured value other than 0.
    return entry ? GetClientIniInt(L"FUNCCTL", entry->key, entry->def) != 0 : true;
}

bool CClientConfig::IsSysReferSwitchOn()
{
    // Read afresh on each call; the member keeps the latest answer, which is why this reader is
    // not const.
    m_bReferSwitch = GetClientIniInt(L"FUNCCTL", L"referswitch", 1) != 0;
    return m_bReferSwitch;
}

int CClientConfig::GetConfigValue(int kind)
{
    if (kind == kCompanyModeKind) {
        // Zero doubles as the mark for "not read yet". A mode of 0, configured or by default, is
        // therefore read from the file again on each call, while any other value is answered from
        // the member.
        if (m_nCompanyMode == 0) {
            m_nCompanyMode = GetClientIniInt(kConfigValue, L"company-mode", 0);
        }
        return m_nCompanyMode;
    }
    const auto* entry = FindKind(kConfigValueKeys, kind);
    return entry ? GetClientIniInt(kConfigValue, entry->key, entry->def) : 0;
}

CString CClientConfig::GetConfigText(int kind)
{
    switch (kind) {
    case kGoldCodeKind:
        // Emptiness marks the code as not read yet, so the file is asked again until it names one;
        // a code once found is answered from the member. The silver code works the same way.
        if (m_strGoldCode.IsEmpty()) {
            m_strGoldCode = GetClientIniString(kConfigValue, L"code-xauusd", CString());
        }
        return m_strGoldCode;
    case kSilverCodeKind:
        if (m_strSilverCode.IsEmpty()) {
            m_strSilverCode = GetClientIniString(kConfigValue, L"code-xagusd", CString());
        }
        return m_strSilverCode;
    case CClientConfig::kHelpPdfKind:
        return GetClientIniString(kConfigValue, L"help-pdf", L"PXR9-help.pdf");
    case kPlatformKind:
        return GetClientIniString(kConfigValue, L"px-platform", L"pxtc");
    default:
        return {};
    }
}

CString CClientConfig::GetBlockNameById(int blockId) const
{
    for (int index = 1; index <= kMaxBlockIndex; ++index) {
        const int id = GetClientIniInt(L"BLOCK", NumberedName(L"blockid", index), 0);
        // The first missing or zero id ends the list, so the numbering must have no gap: with
        // blockid1, blockid2 and blockid4 set, the fourth is not reached. This test also comes
        // before the comparison, so looking up block 0 finds nothing.
        if (id == 0) {
            break;
        }
        if (id == blockId) {
            return GetBlockName(index);
        }
    }
    return {};
}

CString CClientConfig::GetBlockName(int index) const
{
    return ReadBrandText(L"BLOCK", L"blockname", index);
}

CString CClientConfig::GetSelectBlockName(int index) const
{
    return ReadBrandText(L"SELECTBLOCK", L"blockname", index);
}

CString CClientConfig::GetSkinDir() const
{
    return GetClientIniString(L"skin", L"dir", L".");
}

// For n = 2 the keys are skin-2-displayname, skin-2-filename and skin-2-ini. The result is 1 in
// every case, so a skin that is not configured shows only in the empty texts.
int CClientConfig::GetSkinInfo(int n, CString& displayName, CString& fileName, CString& iniName) const
{
    const auto key = [n](const wchar_t* field) {
        CString name;
        name.Format(L"skin-%d-%s", n, field);
        return name;
    };
    displayName = GetClientIniString(L"skin", key(L"displayname"), CString());
    fileName = GetClientIniString(L"skin", key(L"filename"), CString());
    iniName = GetClientIniString(L"skin", key(L"ini"), CString());
    return 1;
}

// Appends to `codes` and leaves what is already there. Codes are separated by '|' and duplicates
// are kept: "12||x|34" adds 12 and 34.
void CClientConfig::GetDefaultWatchCodes(std::vector<UINT>& codes) const
{
    const CString value = GetClientIniString(L"default", L"zixuan", CString());
    int start = 0;
    // The comparison includes the length so that a start just past the last character still ends
    // the loop normally: an empty value makes one pass with an empty part, which adds nothing.
    while (start <= value.GetLength()) {
        int end = value.Find(L'|', start);
        if (end < 0) {
            // The last code has no separator after it and runs to the end of the text; start then
            // moves past the length and the loop ends.
            end = value.GetLength();
        }
        const CString part = value.Mid(start, end - start);
        // Parsing stops at the first character that is not a digit and gives 0 when there is no
        // number, so the test for 0 below drops empty and non-numeric parts too.
        const UINT code = static_cast<UINT>(std::wcstoul(part.GetString(), nullptr, 10));
        if (code != 0) {
            codes.push_back(code);
        }
        start = end + 1;
    }
}

int CClientConfig::GetPhoneAccountEnvType() const
{
    return GetClientIniInt(L"PhoneAccount", L"EnvType", 0);
}

CString CClientConfig::GetAddInfoUrl() const
{
    return GetClientIniString(L"PhoneAccount", L"AddInfoUrl", CString());
}

CString CClientConfig::GetQrCodeUrl() const
{
    return GetClientIniString(L"qrcode", L"url", CString());
}

// The three texts have different fallbacks. The second, keyed with "t", falls back to the first;
// the third, keyed with "2", goes straight to the language resource, so a configured first text
// does not appear in its place. With only "reg-demo" set, the first two texts are that value and
// the third is resource 12037.
CClientConfig::LanguageTexts CClientConfig::ReadLinkTexts(const CString& key, UINT textId) const
{
    const CString fallback = CTextRes::GetInstance()->LoadStringW(textId);
    const CString simplified = GetClientIniString(L"login-text", key, fallback);
    return {simplified, GetClientIniString(L"login-text", key + L"t", simplified),
            GetClientIniString(L"login-text", key + L"2", fallback)};
}

CClientConfig::LanguageTexts CClientConfig::GetRegDemoTexts() const
{
    return ReadLinkTexts(L"reg-demo", kRegDemoTextId);
}

CClientConfig::LanguageTexts CClientConfig::GetRegRealTexts() const
{
    return ReadLinkTexts(L"reg-real", kRegRealTextId);
}

CClientConfig::LanguageTexts CClientConfig::GetRegPwdTexts() const
{
    return ReadLinkTexts(L"reg-pwd", kRegPwdTextId);
}

CString CClientConfig::GetBindBankUrl() const
{
    return GetClientIniUrl(L"isBindBank", L"0");
}

CString CClientConfig::GetIssListKeyUrl() const
{
    return GetClientIniUrl(L"issListKey", L"0");
}

CString CClientConfig::GetOpenApiUrl() const
{
    return GetClientIniUrl(L"openApiLM", L"0");
}

// The section follows m_nUrlMode and not the current language of CTextRes, so the mode has to be
// set to match when the language changes. In the base mode an empty value is simply looked up
// twice in the same section.
CString CClientConfig::GetUrlValue(const CString& key) const
{
    const wchar_t* section = L"URL";
    if (m_nUrlMode == kUrlModeTraditional) {
        section = L"URL2";
    } else if (m_nUrlMode == kUrlModeEnglish) {
        section = L"URL3";
    }
    // A language section that does not name a page leaves it to the base section: the page in
    // another language beats a window that waits for no address.
    const CString value = GetEnvServerIniString(section, key);
    return value.IsEmpty() ? GetEnvServerIniString(L"URL", key) : value;
}

CString CClientConfig::GetWebUrl(int kind) const
{
    const auto* entry = FindKind(kWebPageKeys, kind);
    if (!entry) {
        return {};
    }
    CString url = GetUrlValue(entry->key);
    // The account completes a configured address; alone it is no address.
    if (kind == kWebPageWithAccount && !url.IsEmpty()) {
        url += pxr9::foundation::CurrentLogin().GetUserName();
    }
    return url;
}

// Returns the number of the order button, counted from 1 as the other toolbar readers expect it,
// or -1 when no entry has its id. Unlike in the block list, a gap does not end the search: a
// missing id reads as 0 and is passed over.
int CClientConfig::FindToolbarButtonIndex() const
{
    for (int index = 1; index <= kMaxToolbarButtons; ++index) {
        if (GetEnvServerIniInt(L"COMMONTOOLBAR", NumberedName(L"buttonid", index)) == kOrderToolbarButtonId) {
            return index;
        }
    }
    return -1;
}

CString CClientConfig::GetToolbarButtonName(int index) const
{
    return GetEnvServerIniString(L"COMMONTOOLBAR", NumberedName(L"buttonname", index));
}

CString CClientConfig::GetToolbarButtonNameW(int index) const
{
    return GetEnvServerIniString(L"COMMONTOOLBAR", NumberedName(L"buttonnamew", index));
}

// The language comes from the caller here, not from CTextRes. Only traditional Chinese falls back
// to the plain name; for the other languages an empty "buttonnamew" stays empty.
CString CClientConfig::GetToolbarButtonCaption(int index, int languageType) const
{
    switch (languageType) {
    case CTextRes::kSimplifiedChinese:
        return GetToolbarButtonName(index);
    case CTextRes::kTraditionalChinese: {
        const CString traditional = GetEnvServerIniString(L"COMMONTOOLBAR", NumberedName(L"buttonnamet", index));
        return traditional.IsEmpty() ? GetToolbarButtonName(index) : traditional;
    }
    default:
        return GetToolbarButtonNameW(index);
    }
}

// Differs from CompanyImage in where the file name is read, the server file of the login; the
// picture itself still lies in the company's img folder.
CString CClientConfig::EnvServerImage(const CString& section, const CString& key) const
{
    const CString value = GetEnvServerIniString(section, key);
    return value.IsEmpty() ? CString() : GetCompanyDir() + L"img/" + value;
}

CString CClientConfig::GetToolbarButtonImageBlack(int index) const
{
    return EnvServerImage(L"COMMONTOOLBAR", NumberedName(L"buttonimage_black", index));
}

CString CClientConfig::GetToolbarButtonImageWhite(int index) const
{
    return EnvServerImage(L"COMMONTOOLBAR", NumberedName(L"buttonimage_white", index));
}

CString CClientConfig::GetIndentGoFrontImage() const
{
    return EnvServerImage(L"INDENT", L"gofrontimage_black");
}

CString CClientConfig::GetIndentGoFrontImageWhite() const
{
    return EnvServerImage(L"INDENT", L"gofrontimage_white");
}

// Several login types share a setting: 1 and 3 use one key, 9, 13 and 18 another. A type not
// listed gives an empty text, so a new login type needs a case here before it has a key.
std::string CClientConfig::GetAppKey(int loginType) const
{
    using pxr9::foundation::KeySettings;
    switch (loginType) {
    case 1:
    case 3:
        return KeySettings::Read(L"qr-login-key-1");
    case 8:
        return KeySettings::Read(L"app-key");
    case 9:
    case 13:
    case 18:
        return KeySettings::Read(L"qr-login-key-2");
    default:
        return {};
    }
}
