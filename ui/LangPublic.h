#pragma once
// CLangPublic: the current user-interface language. It reads the user's choice at start-up, loads
// the matching text table of the language library and tells the terminal when the language
// changes (WM_DATA_NOTIFY kind 23 to its registered windows, the symbol names of the dictionary,
// the language library's text object). LoadLangText fetches one text by id.
//
// Languages: 0 simplified Chinese, 1 traditional Chinese, 2 English, 3 Vietnamese (which reads the
// simplified-Chinese table). UI thread only.

#include "foundation/DataBase.h"
#include "marketdata/DisplayLanguage.h"
#include "platform/core/CString.h"

class CLangPublic final : public CDataBase
{
public:
    static constexpr int kUnread = pxr9::marketdata::kLanguageNotRead;

    // The singleton, created on first use with language kUnread.
    static CLangPublic* GetInstance();
    // Forgets the loaded table and deletes the singleton (the next GetInstance makes a fresh one);
    // the process-wide language stays.
    static void FreeLanguage();
    // The process-wide current language (the one market data names symbols in), read by many
    // windows; it changes together with the singleton's.
    [[nodiscard]] static int CurrentLanguage();

    ~CLangPublic();

    // Initialisation: LoadSetting.
    bool Init() override { return LoadSetting(); }
    // Reads [INFO] nLang of UserData/User.ini (default 1000); a value outside 0..2 becomes simplified
    // Chinese on a system whose code page is GBK (always here). Then SetLanguage. Answers true.
    bool LoadSetting();
    // Stores the current language as the user's choice ([INFO] nLang of UserData/User.ini), which
    // the next start's LoadSetting reads back. False when it could not be written.
    bool SaveSetting() const;
    // Switches the language (see the header comment); false for an id above 3 or when its text
    // table cannot be read, and nothing changes then.
    bool SetLanguage(int languageId);
    [[nodiscard]] int GetLanguage() const { return m_nLanguage; }

private:
    CLangPublic() = default;

    int m_nLanguage = kUnread;
};

// The text of the id in the current language.
[[nodiscard]] CString LoadLangText(UINT textId);
