#pragma once
// CTextRes: the language library's process-wide text object. Every user-visible text and menu of
// the terminal is fetched from it by a numeric id, in the current language.
//
// The tables are read from <program folder>Glossa/ (see LanguageFiles.h) the first time a language
// is used and kept until DestroyInstance. A missing or damaged table never fails a call: an
// unknown text id gives an empty string, an unknown menu id no menu.
//
// All operations are thread-safe. GetInstance never returns null; DestroyInstance must not run
// while another thread still uses the object (the shell calls it once at exit).

#include "outside/glossa/LanguageFiles.h"
#include "outside/glossa/MenuTable.h"
#include "outside/glossa/MenuTemplate.h"
#include "outside/glossa/TextTable.h"

#include "platform/core/CString.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>

class CTextRes final
{
public:
    // Language types.
    static constexpr int kSimplifiedChinese = 0;
    static constexpr int kTraditionalChinese = 1;
    static constexpr int kEnglish = 2;
    static constexpr int kVietnamese = 3;

    // Forms of a load: kCurrentLanguage (the form every window uses) reads the current language;
    // kBaseLanguage reads the simplified-Chinese table whatever the language, for names that are
    // stored language-neutrally (the default watch-list block). Any other form reads the current
    // language.
    static constexpr int kBaseLanguage = 0;
    static constexpr int kCurrentLanguage = 1;

    // The process-wide object, created on first use with language type 0.
    static CTextRes* GetInstance();
    // Destroys the object and forgets its tables; the next GetInstance starts afresh.
    static void DestroyInstance();

    ~CTextRes() = default;
    CTextRes(const CTextRes&) = delete;
    CTextRes& operator=(const CTextRes&) = delete;

    // The text of the id; empty when the language's table has none.
    [[nodiscard]] CString LoadStringW(UINT id, int form = kCurrentLanguage);
    // The two Chinese forms of a text (simplified, traditional), for records that keep both; in
    // English both forms are the English text.
    [[nodiscard]] std::pair<CString, CString> LoadStringEx(UINT id);
    // The text of the id in the library, whatever the current language.
    [[nodiscard]] CString LoadStringIn(UINT id, pxr9::glossa::LanguageLibrary library);
    // A copy of the menu of the id; none when the language's menu table has none.
    [[nodiscard]] std::optional<pxr9::glossa::MenuTemplate> LoadMenuFromId(UINT menuId, int form = kCurrentLanguage);

    // Makes the language type current for all later loads (0 simplified Chinese, 1 traditional
    // Chinese, 2 English, 3 Vietnamese; types other than 1 and 2 read the simplified tables).
    void SetLangType(int langType);
    [[nodiscard]] int GetLangType() const;

private:
    struct Library
    {
        pxr9::glossa::TextTable texts;
        pxr9::glossa::MenuTable menus;
    };

    CTextRes() = default;

    // The library a load of the form reads, loaded on first use. Called with m_mutex held.
    const Library& LibraryFor(int form);
    const Library& Loaded(pxr9::glossa::LanguageLibrary which);

    mutable std::mutex m_mutex;
    int m_langType = kSimplifiedChinese;
    std::map<pxr9::glossa::LanguageLibrary, Library> m_libraries;
};
