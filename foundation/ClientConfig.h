#pragma once
// CClientConfig: the brand's client settings, <co>config/qkclt.ini of the current company folder
// (feature switches, texts, images, block names, configuration values, skins, phone-account and
// QR-code settings, registration texts), and the web-page and toolbar entries of the
// environment's server settings file <co>config/qksvr<env>.ini.
//
// Every read goes to the file at the moment of the call (the private-profile cache makes repeated
// reads cheap); only the company mode and the gold and silver codes are cached. A missing file,
// section or key gives the stated default; string values are cut to 259 characters.
//
// One process-wide object (GetInstance); UI thread. Tests may construct their own.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class CClientConfig
{
public:
    // URL modes: which section of the server settings file the web pages come from.
    static constexpr int kUrlModeSimplified = 2;  // [URL]
    static constexpr int kUrlModeEnglish = 1;     // [URL3]
    static constexpr int kUrlModeTraditional = 3; // [URL2]

    [[nodiscard]] static CClientConfig* GetInstance();

    CClientConfig() = default;
    virtual ~CClientConfig() = default;
    CClientConfig(const CClientConfig&) = delete;
    CClientConfig& operator=(const CClientConfig&) = delete;

    // The URL mode for a language (0 simplified Chinese, 1 traditional Chinese, 2 English).
    [[nodiscard]] static int UrlModeForLanguage(int language);
    void SetUrlMode(int mode) { m_nUrlMode = mode; }
    [[nodiscard]] int GetUrlMode() const { return m_nUrlMode; }

    // Generic readers of <co>config/qkclt.ini.
    [[nodiscard]] CString GetClientIniString(const CString& section, const CString& key, const CString& def) const;
    [[nodiscard]] int GetClientIniInt(const CString& section, const CString& key, int def) const;
    // Key "url" of the section in company/<companyId>/config/qkclt.ini.
    [[nodiscard]] CString GetClientIniUrl(const CString& section, const CString& companyId) const;
    // Readers of <co>config/qksvr<env>.ini (defaults empty and 0).
    [[nodiscard]] CString GetEnvServerIniString(const CString& section, const CString& key) const;
    [[nodiscard]] int GetEnvServerIniInt(const CString& section, const CString& key) const;

    // Typed readers; the kind numbers are part of the interface (see the .cpp tables).
    [[nodiscard]] CString GetClientPicPath(int kind) const;
    // A brand text of [TEXT] in the interface language (see ReadBrandText); kind 4 is the same in
    // every language.
    [[nodiscard]] CString GetClientText(int kind) const;
    [[nodiscard]] bool IsFuncEnabled(int kind) const;
    // [FUNCCTL] referswitch (default 1); also remembered for GetReferSwitch.
    bool IsSysReferSwitchOn();
    [[nodiscard]] bool GetReferSwitch() const { return m_bReferSwitch; }
    int GetConfigValue(int kind);
    CString GetConfigText(int kind);
    // GetConfigText's kind of the user guide's file name, relative to the program folder.
    static constexpr int kHelpPdfKind = 10;

    // Block names of [BLOCK] / [SELECTBLOCK] in the interface language (see ReadBrandText).
    [[nodiscard]] CString GetBlockNameById(int blockId) const;
    [[nodiscard]] CString GetBlockName(int index) const;
    [[nodiscard]] CString GetSelectBlockName(int index) const;

    [[nodiscard]] CString GetSkinDir() const;
    int GetSkinInfo(int n, CString& displayName, CString& fileName, CString& iniName) const;
    // Appends the non-zero code ids of [default] zixuan ("12|0|34") to the list, in order.
    void GetDefaultWatchCodes(std::vector<UINT>& codes) const;
    [[nodiscard]] int GetPhoneAccountEnvType() const;
    [[nodiscard]] CString GetAddInfoUrl() const;
    [[nodiscard]] CString GetQrCodeUrl() const;
    // The login window's link texts of [login-text], one per language type (simplified, traditional,
    // English): "reg-demo", "reg-demot", "reg-demo2" and the same for "reg-real" and "reg-pwd". A
    // missing traditional text is the simplified one; a missing text is the language text that
    // stands in for it.
    using LanguageTexts = std::array<CString, 3>;
    [[nodiscard]] LanguageTexts GetRegDemoTexts() const;
    [[nodiscard]] LanguageTexts GetRegRealTexts() const;
    [[nodiscard]] LanguageTexts GetRegPwdTexts() const;
    [[nodiscard]] CString GetBindBankUrl() const;
    [[nodiscard]] CString GetIssListKeyUrl() const;
    [[nodiscard]] CString GetOpenApiUrl() const;

    // Web pages of the server settings file: the interface language's section, else [URL].
    [[nodiscard]] CString GetUrlValue(const CString& key) const;
    [[nodiscard]] CString GetWebUrl(int kind) const;

    // The common toolbar and the positions panel's images.
    [[nodiscard]] int FindToolbarButtonIndex() const;
    [[nodiscard]] CString GetToolbarButtonName(int index) const;
    [[nodiscard]] CString GetToolbarButtonNameW(int index) const;
    // The button's caption in the language type: simplified Chinese, traditional Chinese (its own
    // key, else the simplified caption), any other the second caption.
    [[nodiscard]] CString GetToolbarButtonCaption(int index, int languageType) const;
    [[nodiscard]] CString GetToolbarButtonImageBlack(int index) const;
    [[nodiscard]] CString GetToolbarButtonImageWhite(int index) const;
    [[nodiscard]] CString GetIndentGoFrontImage() const;
    [[nodiscard]] CString GetIndentGoFrontImageWhite() const;

    // The application key (16 ASCII characters) of a login type: 1 and 3 the first QR-login key,
    // 8 the general key, 9, 13 and 18 the second QR-login key; empty for other types. The keys are
    // settings (config/keys.ini [keys] "qr-login-key-1", "app-key", "qr-login-key-2").
    [[nodiscard]] std::string GetAppKey(int loginType) const;

private:
    [[nodiscard]] CString ClientIniPath() const;
    [[nodiscard]] CString EnvServerIniPath() const;
    // <co>img/<value> of a key of the client settings / of the server settings; empty for an
    // empty value.
    [[nodiscard]] CString CompanyImage(const CString& section, const CString& key) const;
    [[nodiscard]] CString EnvServerImage(const CString& section, const CString& key) const;
    // A brand text in the interface language: the key `name` in simplified Chinese, name + "t" in
    // traditional Chinese (the simplified text when the brand gives none: brands made before the
    // key existed), name + "w" in English; a `number` other than kNotNumbered ends each key
    // ("blockname1", "blocknamet1", "blocknamew1").
    static constexpr int kNotNumbered = -1;
    [[nodiscard]] CString ReadBrandText(const CString& section, const CString& name, int number) const;
    [[nodiscard]] LanguageTexts ReadLinkTexts(const CString& key, UINT textId) const;

    int m_nUrlMode = kUrlModeSimplified;
    int m_nCompanyMode = 0;  // [CONFIGVALUE] company-mode once read as non-zero
    CString m_strGoldCode;   // [CONFIGVALUE] code-xauusd once read as non-empty
    CString m_strSilverCode; // [CONFIGVALUE] code-xagusd once read as non-empty
    bool m_bReferSwitch = true;
};
