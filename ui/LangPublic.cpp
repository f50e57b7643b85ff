#include "ui/LangPublic.h"

#include "foundation/ClientConfig.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/Dict.h"
#include "marketdata/DisplayLanguage.h"
#include "outside/glossa/LanguageFiles.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/gui/ControlLanguage.h"

#include <filesystem>
#include <memory>

namespace {

std::unique_ptr<CLangPublic>& Singleton()
{
    static std::unique_ptr<CLangPublic> instance;
    return instance;
}

constexpr int kHighestLanguage = 3;

// Where the user's language choice is kept.
CString SettingFile()
{
    return GetAppDir() + L"UserData/User.ini";
}
constexpr int kDefaultSetting = 1000;

bool TableReadable(int languageId)
{
    const CString path = pxr9::glossa::TextTablePath(pxr9::glossa::LibraryOfLangType(languageId));
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path.ToUtf8()), error);
}

// The locale of the date pickers and calendars for a language. Vietnamese shows the simplified
// Chinese texts, so its calendars speak Chinese too.
const wchar_t* ControlLocaleOf(int languageId)
{
    switch (languageId) {
    case 1:
        return L"zh_TW";
    case 2:
        return L"en_US";
    default:
        return L"zh_CN";
    }
}

} // namespace

CLangPublic* CLangPublic::GetInstance()
{
    auto& instance = Singleton();
    if (instance == nullptr) {
        instance.reset(new CLangPublic());
    }
    return instance.get();
}

void CLangPublic::FreeLanguage()
{
    Singleton().reset();
}

int CLangPublic::CurrentLanguage()
{
    return pxr9::marketdata::GetDisplayLanguage();
}

CLangPublic::~CLangPublic() = default;

bool CLangPublic::LoadSetting()
{
    int language =
        static_cast<int>(GetPrivateProfileInt(L"INFO", L"nLang", kDefaultSetting, SettingFile().GetString()));
    if (language < 0 || language > 2) {
        // The system code page is GBK, which stands for simplified Chinese.
        language = 0;
    }
    SetLanguage(language);
    return true;
}

bool CLangPublic::SaveSetting() const
{
    if (m_nLanguage == kUnread)
        return false;
    CString value;
    value.Format(L"%d", m_nLanguage);
    const CString file = SettingFile();
    return pxr9::core::CreateDirectories(file.Left(file.ReverseFind(L'/'))) &&
           pxr9::core::WriteProfileString(file, L"INFO", L"nLang", value);
}

bool CLangPublic::SetLanguage(int languageId)
{
    if (languageId == m_nLanguage) {
        return true;
    }
    if (CClientConfig::GetInstance()->GetClientIniInt(L"FUNCCTL", L"onlychsimple", 0) != 0) {
        languageId = 0;
    }
    if (static_cast<unsigned>(languageId) > kHighestLanguage || !TableReadable(languageId)) {
        return false;
    }
    m_nLanguage = languageId;
    // The process-wide language: the dictionary names every symbol it loads later in it.
    pxr9::marketdata::SetDisplayLanguage(languageId);
    CData::GetInstance()->GetDict().SetLanguage(languageId);
    CTextRes::GetInstance()->SetLangType(languageId);
    // The broker's web pages in the same language from the first window on (the login window's
    // links among them), not only once the trading module starts.
    CClientConfig::GetInstance()->SetUrlMode(CClientConfig::UrlModeForLanguage(languageId));
    pxr9::gui::SetControlLanguage(ControlLocaleOf(languageId));
    NotifyWnds(DN_LANGUAGE_CHANGED, 0);
    return true;
}

CString LoadLangText(UINT textId)
{
    return CTextRes::GetInstance()->LoadStringW(textId, CTextRes::kCurrentLanguage);
}
