/*
 * Serves texts and menus from one shared object that keeps a library, a text table plus a menu
 * table, for each language used so far. A load takes m_mutex, turns the form and the current
 * language type into a library, reads its files if this is the first use, and returns a copy of
 * the entry. A separate mutex guards creating and destroying the object itself.
 */
#include "outside/glossa/TextRes.h"

#include <memory>

namespace {

std::mutex g_instanceMutex;
std::unique_ptr<CTextRes> g_instance;

} // namespace

CTextRes* CTextRes::GetInstance()
{
    const std::lock_guard lock(g_instanceMutex);
    if (!g_instance) {
        // The constructor is private, so std::make_unique could not call it.
        g_instance.reset(new CTextRes());
    }
    return g_instance.get();
}

void CTextRes::DestroyInstance()
{
    const std::lock_guard lock(g_instanceMutex);
    g_instance.reset();
}

CString CTextRes::LoadStringW(UINT id, int form)
{
    const std::lock_guard lock(m_mutex);
    return LibraryFor(form).texts.Find(id);
}

std::pair<CString, CString> CTextRes::LoadStringEx(UINT id)
{
    using pxr9::glossa::LanguageLibrary;
    const std::lock_guard lock(m_mutex);
    // Types other than English, traditional Chinese included, get the pair from both Chinese
    // libraries.
    if (pxr9::glossa::LibraryOfLangType(m_langType) == LanguageLibrary::English) {
        const CString text = Loaded(LanguageLibrary::English).texts.Find(id);
        return {text, text};
    }
    return {Loaded(LanguageLibrary::SimplifiedChinese).texts.Find(id),
            Loaded(LanguageLibrary::TraditionalChinese).texts.Find(id)};
}

CString CTextRes::LoadStringIn(UINT id, pxr9::glossa::LanguageLibrary library)
{
    const std::lock_guard lock(m_mutex);
    return Loaded(library).texts.Find(id);
}

std::optional<pxr9::glossa::MenuTemplate> CTextRes::LoadMenuFromId(UINT menuId, int form)
{
    const std::lock_guard lock(m_mutex);
    return LibraryFor(form).menus.Find(menuId);
}

void CTextRes::SetLangType(int langType)
{
    const std::lock_guard lock(m_mutex);
    // Only the number changes; libraries already loaded stay in m_libraries, so switching back
    // reads no file.
    m_langType = langType;
}

int CTextRes::GetLangType() const
{
    const std::lock_guard lock(m_mutex);
    return m_langType;
}

const CTextRes::Library& CTextRes::LibraryFor(int form)
{
    using pxr9::glossa::LanguageLibrary;
    return Loaded(form == kBaseLanguage ? LanguageLibrary::SimplifiedChinese
                                        : pxr9::glossa::LibraryOfLangType(m_langType));
}

const CTextRes::Library& CTextRes::Loaded(pxr9::glossa::LanguageLibrary which)
{
    auto found = m_libraries.find(which);
    if (found == m_libraries.end()) {
        Library library{pxr9::glossa::TextTable::Load(pxr9::glossa::TextTablePath(which)),
                        pxr9::glossa::MenuTable::Load(pxr9::glossa::MenuTablePath(which))};
        // Missing files give empty tables, which are kept too, so they are not tried again before
        // DestroyInstance. Inserting into a std::map leaves references to its other entries valid.
        found = m_libraries.emplace(which, std::move(library)).first;
    }
    return found->second;
}
