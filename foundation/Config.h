#pragma once
// CConfig: the terminal's one configuration object. It holds the company and login information of
// the session, the trade-server list, the user's saved configuration (hot keys, K-line periods,
// colour schemes, fonts, display flags, indicator names), the trading-time tables and the
// remembered-account and server defaults.
//
// Life cycle: created by the first GetInstance (nothing is read) -> Init at start-up ->
// SetLoginAccount and LoadUserConfig at each login -> Clear at exit, which saves -> destroyed by
// ReleaseInstance. Nothing is saved before Clear. UI thread only; no member is locked.
//
// Members marked (S) are read or written directly by other subsystems.
//
// What the configuration needs of the subsystems above the foundation (login logic, watch list,
// quote columns, portfolio sync, application object) arrives through SetLinks.
//
// Three parts have headers of their own, for code that needs only them: the login (account,
// environment, company and its folders: ConfigLogin.h), the look (theme, colour scheme, fonts:
// ConfigLook.h) and the hot keys (ConfigHotKeys.h); the change kinds are in ConfigNotices.h.

#include "foundation/ColorScheme.h"
#include "foundation/ConfigHotKeys.h"
#include "foundation/ConfigLinks.h"
#include "foundation/ConfigLogin.h"
#include "foundation/ConfigLook.h"
#include "foundation/ConfigNotices.h"
#include "foundation/DataBase.h"
#include "foundation/PeriodList.h"
#include "foundation/TradingTimeTable.h"

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

// A server with the figures the speed test measured for it.
struct MeasuredServer
{
    CString strHost;
    int nPort = 0;
    std::array<int, 4> figures{};
};

class CConfig : public CDataBase,
                public pxr9::foundation::ConfigLogin,
                public pxr9::foundation::ConfigLook,
                public pxr9::foundation::ConfigHotKeys
{
public:
    static constexpr int kSessionValueCount = 9;
    // Indexes into m_nSessionValues.
    static constexpr int kNameModeSession = 4;          // symbol-name display mode
    static constexpr int kSpeedTestSession = 5;         // cleared by the shell after the speed test
    static constexpr int kServerFileListSession = 6;    // hosts from the server settings file
    static constexpr int kAccountServerListSession = 8; // hosts from config/<account>/qksvr.ini
    // Symbol-name display modes.
    static constexpr int kNamesSimplified = 0;
    static constexpr int kNamesTraditional = 1;
    static constexpr int kNamesEnglish = 2;

    static constexpr int kDisplayFlagCount = 50;
    static constexpr int kIndicatorNameCount = 20;
    // The layout version of the user's store this program writes; older stores are discarded.
    static constexpr int kCurrentConfigVersion = 9;

    // The singleton, created on first call (construction only; nothing is read).
    [[nodiscard]] static CConfig* GetInstance();
    // Destroys the singleton (the shell calls it at exit, after Clear; tests between cases).
    static void ReleaseInstance();

    CConfig();
    virtual ~CConfig();

    // Start-up: migrates old remembered accounts, takes the company id from the bootstrap client
    // settings, reads the account-type query and the company list. Returns true.
    bool Init() override;
    // Exit: saves the session (SaveSession), empties the hot-key list and deletes the backup server
    // list.
    void Clear() override;
    // Writes what the trader changed in the session into the open store and the files of the account
    // logged in: the user configuration once the main window was shown after a login (the store open
    // then is that account's), the account and server defaults when the account-save flag is set.
    // Everything stays in memory, so the session goes on with it.
    void SaveSession();

    void SetLinks(const pxr9::foundation::ConfigLinks& links) { m_links = links; }
    [[nodiscard]] const pxr9::foundation::ConfigLinks& GetLinks() const { return m_links; }

    // --- Login and session ---------------------------------------------------------------------
    // Stores the account and the remember flag, reads the environment's news redirects and takes
    // the company id again from the current client settings. The password is not kept: the
    // remembered password comes from the login logic.
    void SetLoginAccount(const CString& account, const CString& password, int remember);
    // After the market dictionary has arrived and the user's store is open: loads the user's saved
    // configuration, the defaults where the store has none; returns the result of restoring the
    // watch-list blocks (1 when stored).
    int LoadUserConfig();
    [[nodiscard]] CString GetLastTradeHost() const { return m_strLastTradeHost; }
    // Steps the symbol-name display mode; returns the old mode when it was 0 or 1.
    int ToggleNameMode();
    [[nodiscard]] CString GetQueryUrl() const { return m_strQueryUrl; }
    [[nodiscard]] int GetQueryCompanyId() const { return m_nQueryCompanyId; }
    [[nodiscard]] CString GetLoginTag() const { return m_strLoginTag; }
    // The account type used for web sign-on, from the account number's first characters and length.
    [[nodiscard]] int GetAccountType(const CString& account) const;
    [[nodiscard]] bool IsAccountOutsideCompany(const CString& account) const;
    void QueryPhoneAccounts(const CString& phone);
    void NotifyConfig16() const { NotifyWnds(DN_CONFIG_16, 0); }
    void NotifyConfigChanged() const { NotifyWnds(DN_CONFIG_CHANGED, 0); }
    void NotifyIndicatorsChanged() const { NotifyWnds(DN_INDICATORS_CHANGED, 0); }
    void NotifyPageBars() const { NotifyWnds(DN_PAGE_BARS, 0); }

    // --- Images ------------------------------------------------------------------------------------
    // The image folder of the theme (the company's folders are ConfigLogin's).
    [[nodiscard]] CString GetSkinImgDir() const;

    // --- Remembered accounts and server defaults -------------------------------------------------
    // [REAL]/[DEMO] name and nCheck and [INFO] nStyle of UserData/User.ini; returns 1.
    int LoadUserIni();
    // The last real / demo account of User.ini [REAL] / [DEMO] name.
    [[nodiscard]] CString GetLastRealAccount() const { return m_strRealName; }
    [[nodiscard]] CString GetLastDemoAccount() const { return m_strDemoName; }
    void SetLastRealAccount(const CString& account) { m_strRealName = account; }
    void SetLastDemoAccount(const CString& account) { m_strDemoName = account; }
    // UserDataInfo.ini of the account: the default market and trade servers; returns 1.
    int LoadDefaultMarket();
    // Writes them back; false when the account is unusable as a folder or a write failed.
    bool SaveDefaultMarket();

    // --- Server lists, log level, news ------------------------------------------------------------
    void LoadServerList();
    void LoadLogLevel();
    // The news redirect (rewritten by the domain service) and [NEWS] CompanyID (default "1") of the
    // real environment's server settings, whatever the environment.
    void GetNewsRedirect(CString& redirect, CString& companyId) const;
    // The same two values of the current environment's server settings, unchanged.
    void SetEnvironment(CString& redirect, CString& companyId) const;
    [[nodiscard]] const std::vector<CString>& GetTradeHosts() const { return m_vecTradeHosts; }
    [[nodiscard]] CString GetReportUrl() const { return m_strReportUrl; }
    [[nodiscard]] int GetVersionNumber() const { return m_nVersion; }
    [[nodiscard]] CString GetNewsRedirectUrl() const { return m_strNewsRedirect; }
    [[nodiscard]] CString GetReportRedirectUrl() const { return m_strReportRedirect; }

    // --- Web sign-on --------------------------------------------------------------------------------
    // The token of the web sign-on and the session time (seconds since 1970 in two 32-bit halves),
    // set by the login-API client when the sign-on reply is read; the customer-centre pages open
    // with the token. Kept in memory only: the token is a secret and is never written to a file.
    void SetWebToken(const CString& token, int timeLow, int timeHigh);
    [[nodiscard]] CString GetWebToken(int& timeLow, int& timeHigh) const;
    // The session id of the web report window's sign-on and the same session time; the message
    // service sends it as "_sid". In memory only, as the token.
    void SetWebSid(const CString& sid, int timeLow, int timeHigh);
    [[nodiscard]] CString GetWebSid(int& timeLow, int& timeHigh) const;
    // The register data of the sign-on's second step: the token the report and portal pages open
    // with. In memory only.
    void SetWebRegisterData(const CString& data);
    [[nodiscard]] CString GetWebRegisterData() const { return m_strWebTexts[kWebRegisterDataText]; }
    // Forgets the token, the session id, the register data and the session time (a new sign-on).
    void ClearWebSession();

    // --- Company list -----------------------------------------------------------------------------
    void LoadCompanyList();
    [[nodiscard]] const std::map<int, CString>& GetCompanyList() const { return m_mapCompanies; }

    // --- Hot keys and K-line periods --------------------------------------------------------------
    void LoadHotKeys();
    bool AddHotKeyIfMissing(int id, const CString& keys);
    bool SaveHotKeys();
    int LoadPeriods();
    bool SavePeriods();
    // Names the hot keys and periods in the current language and aligns the name display mode.
    void UpdateHotKeyNames();

    // --- Saved user configuration -----------------------------------------------------------------
    int LoadUserFonts();
    int LoadDefaultFonts();
    bool SaveFonts();
    int LoadDisplayFlags();
    bool SaveDisplayFlags();
    bool SaveIndicatorNames();
    int LoadIndicatorNames();
    bool LoadUserColorSchemes();
    bool SaveUserColorSchemes();
    bool LoadDefaultColorSchemes();
    [[nodiscard]] const std::vector<ColorScheme>& GetUserColorSchemes() const { return m_vecUserSchemes; }
    [[nodiscard]] const std::vector<ColorScheme>& GetDefaultColorSchemes() const { return m_vecDefaultSchemes; }
    [[nodiscard]] int GetCurrentColorSchemeId() const { return m_nCurColorSchemeId; }
    // The theme's colour scheme becomes the current colour block: the scheme whose id is the theme
    // (0 dark, 1 light) among the user's schemes, or among the default schemes while the user has
    // none; the block stays as it is when that list holds no such scheme.
    void SelectThemeColorScheme(int theme);
    // The program's default page blob / the user's page layout of the name; empty when missing.
    [[nodiscard]] std::optional<std::vector<unsigned char>> LoadDefaultParamBlob1() const;
    [[nodiscard]] std::optional<std::vector<unsigned char>> LoadUserLayoutBlob1(const CString& name) const;
    // Quote-board columns of one blob: 108 to 113, 114 and 115 (report kinds 1 and 3).
    void LoadQuoteColumns(int type);
    // Every stored quote-board column list.
    void LoadQuoteColumnLists();
    bool SaveQuoteColumns();
    // Reads the stored configuration version; 1 (and version 9) when the store is older than this
    // program's layout or has none, so the caller discards it.
    int CheckConfigVersion();
    // The login window's form: true when CheckConfigVersion answers 1.
    bool IsUserStoreOutdated() { return CheckConfigVersion() == 1; }
    [[nodiscard]] int GetLoadedConfigVersion() const { return m_nConfigVersionLoaded; }
    // Opens the account's local store in place of the one open, with the version check every login
    // runs once: an outdated store is deleted and a fresh one opened, which is given this program's
    // version at once. False when no store opened.
    bool OpenUserStore(const CString& account);
    bool SaveConfigVersion();

    // --- Trading-time tables ----------------------------------------------------------------------
    // Reads the trading-time file of the current language.
    void LoadGameNames();
    void GetProductGroups(const CString& code, pxr9::foundation::DaySessionList& sessions, bool summer) const;
    void GetSummerTradeTime(const CString& code, int weekday, int& beginHour, int& beginMinute, int& endHour,
                            int& endMinute) const;
    void GetWinterTradeTime(const CString& code, int weekday, int& beginHour, int& beginMinute, int& endHour,
                            int& endMinute) const;
    [[nodiscard]] INT64 GetHistoryTime() const { return m_tradingTimes.GetHistoryTime(); }

    // --- Members other subsystems read or write directly (S) --------------------------------------
    int m_nIndentExpand = 0; // positions panel expanded (saved at exit)
    std::array<int, kSessionValueCount> m_nSessionValues{};
    int m_nServerChosen = 0;    // the login window chose the trade server
    CString m_strLastTradeHost; // the chosen trade server's host
    CString m_strAccountType;   // the account type the login window applied, as "%d"
    int m_nRememberPwd = 0;     // remember-password flag of the login
    // N of the custom periods 16, 15 and 17; an account without kept counts takes the defaults.
    static constexpr std::array<int, 3> kDefaultCustomPeriodCounts{8, 5, 2};
    std::array<int, 3> m_nCustomPeriodCounts = kDefaultCustomPeriodCounts;
    // Sets one custom period count (slot 0 minutes, 1 days, 2 hours) and keeps it in the user's
    // settings at once; false when the slot or the count is out of range or the write failed.
    bool SetCustomPeriodCount(std::size_t slot, int count);
    // The kept counts, at login; a missing or out-of-range value leaves the count as it is.
    void LoadCustomPeriodCounts();
    int m_nChartMode = 0; // 0, 1 or 2
    // The chart pages' information-bar and indicator-bar switches: the trader's last choice, which
    // every chart page shows and a new page starts with (ChartSwitches.h reads and sets them).
    int m_nInfoBarSwitch = 1;
    int m_nIndicatorBarSwitch = 1;
    int m_nTradeServerCount = 0;   // [QKTRADESVR] count
    USHORT m_nTradeServerPort = 0; // [QKTRADESVR] port, or the chosen server's
    int m_nClientLogLevel = 0;     // Barfetch.ini [log] client_loglevel
    std::array<int, kDisplayFlagCount> m_nDisplayFlags;
    std::array<CString, kIndicatorNameCount> m_strIndicatorNames;
    int m_nRealCheck = 0; // User.ini [REAL] nCheck
    int m_nDemoCheck = 0; // User.ini [DEMO] nCheck
    // User.ini [INFO] nWheelMode: 1 a wheel notch moves a paged grid's selection by a page, any
    // other value by one row.
    int m_nWheelMode = 0;
    int m_nConfigVersion = 0;
    BYTE m_bySaveAccount = 0;                   // Clear saves the account and server defaults
    std::vector<KLinePeriodEntry> m_vecPeriods; // the K-line period list, in display order
    CString m_strDefMarketHost;                 // UserDataInfo.ini default servers
    CString m_strDefTradeHost;
    USHORT m_nDefMarketPort = 0;
    USHORT m_nDefTradePort = 0;
    static constexpr std::size_t kWebSidText = 0;          // index of the sign-on session id in m_strWebTexts
    static constexpr std::size_t kWebTokenText = 1;        // index of the sign-on token
    static constexpr std::size_t kWebRegisterDataText = 2; // index of the register data
    std::array<CString, 7> m_strWebTexts;                  // kept for the web content
    std::array<int, 2> m_nWebValues{};                     // the web session time: low, high half
    std::vector<MeasuredServer> m_vecMeasuredServers;      // the speed test's last result
    CString m_strLastEnv;                                  // User.ini [INFO] LastEnv written at exit

private:
    // Sets what the user configuration keeps per account to the program's defaults (display flags,
    // indicator names, fonts, custom period counts, quote columns), so that a login takes its
    // account's stored values or the defaults, never the account logged in before.
    void ResetAccountValues();
    // The display flags and indicator names the configuration starts with.
    void SetDefaultDisplayValues();
    void SaveUserConfiguration();
    void SaveAccountDefaults();

    pxr9::foundation::ConfigLinks m_links;

    std::map<int, CString> m_mapCompanies; // company id -> name
    int m_nQueryCompanyId = 0;
    CString m_strQueryUrl;
    std::vector<CString> m_vecTradeHosts;
    int m_nVersion = 0;
    CString m_strReportUrl;
    std::vector<ColorScheme> m_vecUserSchemes;
    std::vector<ColorScheme> m_vecDefaultSchemes;
    int m_nCurColorSchemeId = 0;
    CString m_strRealName; // User.ini [REAL] name
    CString m_strDemoName; // User.ini [DEMO] name
    int m_nConfigVersionLoaded = 0;
    CString m_strNewsRedirect;
    CString m_strReportRedirect;
    CString m_strLoginTag;
    pxr9::foundation::TradingTimeTable m_tradingTimes;
};

// True when the text is 11 characters long and begins with "1".
[[nodiscard]] bool IsMobileNumber(const CString& text);
// Deletes config/qksvrback.ini beside the executable.
bool DeleteServerBackupIni();
