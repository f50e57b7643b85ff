/*
 * Moves formula definitions between the store in memory and the files on disk: the user's library,
 * the default library and export files. LoadFormulars reads or saves and releases a library;
 * m_readFor remembers the path that was read, and Save refuses to write when the current user's
 * path differs from it. After a release m_letGo keeps the old path, so that formulas written
 * meanwhile can be merged into that file by the next Load or Save. Library writes go through a
 * checked temporary file, and a damaged library is set aside before it is replaced. Category names
 * are rebuilt from the working formulas after each successful load.
 */
#include "formula/FormulaLibrary.h"

#include "formula/FormulaLibraryFile.h"
#include "formula/FormulaTexts.h"
#include "formula/PeriodSlots.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace pxr9::formula {
namespace {

constexpr std::uint32_t kVersionAfterUserLibrary = 2;
constexpr wchar_t kSaveSuffix[] = L"备份";
constexpr wchar_t kDamagedSuffix[] = L".damaged";
constexpr wchar_t kExportExtension[] = L".fnc";

void RemoveFile(const CString& path)
{
    std::remove(path.ToUtf8().c_str());
}

// Accepts both separators. Without one both searches give -1, so Mid starts at 0 and returns the
// whole path.
CString FileNameOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    return path.Mid(slash + 1);
}

// A copy of a definition as an export writes it, language variants included.
std::unique_ptr<CFormularContent> ExportCopy(const CFormularContent& definition)
{
    // The language arrays are assigned explicitly after Copy, so the exported copy has the
    // variants of the original.
    std::unique_ptr<CFormularContent> copy = CFormularContent::CreateObject();
    copy->Copy(&definition);
    copy->m_descriptionLang = definition.m_descriptionLang;
    copy->m_annotationLang = definition.m_annotationLang;
    copy->m_explanationLang = definition.m_explanationLang;
    copy->m_categoryLang = definition.m_categoryLang;
    return copy;
}

// Rows of a library saved while a period's slot was its place in the trader's period order.
void MoveToFixedPeriodSlots(std::vector<std::unique_ptr<CFormularContent>>& definitions,
                            const std::vector<int>& periodOrder)
{
    for (const std::unique_ptr<CFormularContent>& definition : definitions) {
        for (FLOAT11& row : definition->m_periodParams) {
            MoveRowToFixedSlots(row, periodOrder);
        }
    }
}

// The current copy takes the language's variant; a definition without one keeps its text.
void SwitchText(CString& current, const CString& variant)
{
    if (!variant.IsEmpty()) {
        current = variant;
    }
}

} // namespace

CString FormulaLibrary::DefaultLibraryPath() const
{
    return GetAppDir() + L"DATA/Formular";
}

// The user name becomes a directory name, so a name that cannot be a single path component gives
// an empty path. Load then takes the default library and WriteUserLibrary refuses to write.
CString FormulaLibrary::UserLibraryPath()
{
    const CString user = m_host.GetUserName();
    if (!pxr9::core::IsSafePathComponent(user)) {
        return CString();
    }
    return GetAppDir() + L"UserData/" + user + L"/formular.dat";
}

// Works the path out anew on each call, so the answer turns false as soon as the host reports
// another user.
bool FormulaLibrary::IsReadForCurrentUser()
{
    return m_readFor.has_value() && *m_readFor == UserLibraryPath();
}

void FormulaLibrary::LoadFormulars(bool load)
{
    if (load) {
        Load();
    } else {
        // Save compares m_readFor with the user's path, so it must run before m_readFor is
        // emptied.
        Save();
        if (m_readFor) {
            // A second release in a row finds m_readFor empty and leaves the remembered path
            // alone.
            m_letGo = std::move(m_readFor);
        }
        // Needed even after the move, because a moved-from optional still counts as holding a
        // value.
        m_readFor.reset();
    }
}

void FormulaLibrary::StartCategoryList()
{
    m_names.Clear(FormulaNameLists::kCategoryList);
    m_names.Append(LoadFormulaText(FormulaText::kAllCategories), FormulaNameLists::kCategoryList);
}

// Merges the working formulas into the library released last. It acts only while no library is
// read, a non-empty path is remembered and the store has working formulas. True means the file was
// written, so Load may clear the store; on false the formulas stay in memory.
bool FormulaLibrary::KeepWrittenForLibraryLetGo()
{
    const std::vector<CFormularContent*> written = m_store.GetWorkingFormulas();
    if (m_readFor || !m_letGo || m_letGo->IsEmpty() || written.empty()) {
        return false;
    }
    const CString& path = *m_letGo;
    std::string bytes;
    const bool exists = pxr9::core::FileExists(path);
    // A file that exists but cannot be read ends the merge, as writing now would replace
    // definitions nobody has seen. A missing file just counts as an empty library.
    if (exists && !ReadFormulaFile(path, bytes)) {
        m_host.WriteDebugText(L"FormularContent: the library let go could not be read, nothing kept.\n");
        return false;
    }
    LibraryContents contents = exists ? FormulaLibraryFile::ParseLibrary(bytes) : LibraryContents{};
    // Done before merging, because the result is written with the fixed-slot mark and must not mix
    // both row orders.
    if (exists && (contents.versionWord & kFixedPeriodSlotsMark) == 0) {
        MoveToFixedPeriodSlots(contents.definitions, m_host.StoredPeriodOrder());
    }
    // The library's own definitions, then the written ones, each replacing its namesake.
    std::vector<const CFormularContent*> kept;
    // The list borrows pointers from contents and from the store, so contents has to live until
    // WriteUserLibrary returns.
    for (const std::unique_ptr<CFormularContent>& definition : contents.definitions) {
        const bool replaced = std::any_of(written.begin(), written.end(), [&definition](const CFormularContent* own) {
            return own->m_name == definition->m_name;
        });
        if (!replaced) {
            kept.push_back(definition.get());
        }
    }
    kept.insert(kept.end(), written.begin(), written.end());
    const std::uint32_t version = (exists ? kVersionAfterUserLibrary : 0) | kFixedPeriodSlotsMark;
    return WriteUserLibrary(path, kept, version, exists && !contents.complete);
}

void FormulaLibrary::Load()
{
    // Must come before m_readFor is set, since the merge refuses to run once a library counts as
    // read.
    if (KeepWrittenForLibraryLetGo()) {
        m_store.ClearWorking();
    }
    m_userLibraryDamaged = false;
    const CString userPath = UserLibraryPath();
    // Set before reading, so even a failed read ties the store to this user and a later Save may
    // write.
    m_readFor = userPath;
    const bool fromUser = !userPath.IsEmpty() && pxr9::core::FileExists(userPath);
    std::string bytes;
    if (!ReadFormulaFile(fromUser ? userPath : DefaultLibraryPath(), bytes)) {
        // An unreadable user library is treated as damaged: the next save sets the old file aside
        // instead of replacing it.
        m_userLibraryDamaged = fromUser;
        return;
    }
    LibraryContents contents = FormulaLibraryFile::ParseLibrary(bytes);
    if (fromUser && (contents.versionWord & kFixedPeriodSlotsMark) == 0) {
        MoveToFixedPeriodSlots(contents.definitions, m_host.StoredPeriodOrder());
    }
    StartCategoryList();
    for (std::unique_ptr<CFormularContent>& definition : contents.definitions) {
        // The original is copied before the definition moves into the store. BuildFormulaGroupList
        // changes working formulas only, so the originals keep the texts as copied here.
        std::unique_ptr<CFormularContent> original = CFormularContent::CreateObject();
        original->Copy(definition.get());
        m_names.AddFormulaName(definition->m_category, FormulaNameLists::kCategoryList);
        m_store.AddFormula(std::move(definition));
        m_store.AddOriginalFormula(std::move(original));
    }
    if (fromUser) {
        m_readUserLibrary = true;
        m_userLibraryDamaged = !contents.complete;
    }
    BuildFormulaGroupList();
}

void FormulaLibrary::Save()
{
    const std::vector<CFormularContent*> working = m_store.GetWorkingFormulas();
    // An empty store never overwrites a library on disk.
    if (working.empty()) {
        return;
    }
    if (KeepWrittenForLibraryLetGo()) {
        return;
    }
    const CString userPath = UserLibraryPath();
    // Also true when nothing was read, as an empty optional equals no path. It stops the formulas
    // of one user from landing in the library of another.
    if (m_readFor != userPath) {
        m_host.WriteDebugText(L"FormularContent: no library of this user was read, nothing saved.\n");
        return;
    }
    std::vector<const CFormularContent*> saved;
    for (const CFormularContent* definition : working) {
        if (definition->m_fixed.saveMarker != CFormularContent::kExcludedFromSave) {
            saved.push_back(definition);
        }
    }
    // The mark states that rows are already in fixed slots, so the next Load leaves them as they
    // are.
    const std::uint32_t version = (m_readUserLibrary ? kVersionAfterUserLibrary : 0) | kFixedPeriodSlotsMark;
    if (WriteUserLibrary(userPath, saved, version, m_userLibraryDamaged)) {
        // Cleared on success alone; after a failed write the next save still sets the damaged file
        // aside.
        m_userLibraryDamaged = false;
    }
}

// Keeps the old library in place until the new bytes are proved on disk: write a temporary file,
// read it back, compare and parse it, set a damaged library aside, then replace. Each failure
// after the directory step removes the temporary file and returns false.
bool FormulaLibrary::WriteUserLibrary(const CString& path, const std::vector<const CFormularContent*>& definitions,
                                      std::uint32_t version, bool damaged)
{
    if (path.IsEmpty() || !pxr9::core::CreateDirectories(path.Left(path.ReverseFind(L'/')))) {
        m_host.WriteDebugText(L"FormularContent: open backfile fail.\n");
        return false;
    }
    const std::string bytes = FormulaLibraryFile::WriteLibrary(version, definitions);
    const CString tempPath = path + kSaveSuffix;
    if (!WriteFormulaFile(tempPath, bytes)) {
        RemoveFile(tempPath);
        m_host.WriteDebugText(L"FormularContent: open backfile fail.\n");
        return false;
    }
    std::string written;
    if (!ReadFormulaFile(tempPath, written) || written != bytes ||
        !FormulaLibraryFile::ParseLibrary(written).complete) {
        RemoveFile(tempPath);
        m_host.WriteDebugText(L"FormularContent: backfile check fail.\n");
        return false;
    }
    // If the damaged file cannot be moved aside, the save is given up, since going on would
    // destroy the only copy.
    if (damaged && pxr9::core::FileExists(path) && !pxr9::core::ReplaceFile(path, path + kDamagedSuffix)) {
        RemoveFile(tempPath);
        m_host.WriteDebugText(L"FormularContent: damaged library not kept.\n");
        return false;
    }
    if (!pxr9::core::ReplaceFile(tempPath, path)) {
        RemoveFile(tempPath);
        m_host.WriteDebugText(L"FormularContent: rename backfile fail.\n");
        return false;
    }
    return true;
}

// Adds the definitions of an export file to the store; nothing reaches the library on disk before
// Save. With ask false there are no overwrite questions and no message for a file that cannot be
// opened, but the other messages still appear.
bool FormulaLibrary::ImportFormulas(const CString& path, bool ask)
{
    std::string bytes;
    if (!ReadFormulaFile(path, bytes)) {
        if (ask) {
            m_host.ShowMessage(path + LoadFormulaText(FormulaText::kImportOpenFailed));
        }
        return false;
    }
    LibraryContents contents = FormulaLibraryFile::ParseExport(bytes);
    int added = 0;
    bool askAgain = ask;
    bool cancelled = false;
    for (std::unique_ptr<CFormularContent>& definition : contents.definitions) {
        definition->m_fixed.common = 0;
        if (askAgain && m_store.GetFormula(definition->m_name)) {
            const OverwriteChoice choice = m_host.AskOverwrite(definition->m_name);
            // Ends the whole import, though definitions added before stay. The flag suppresses the
            // message about an incomplete file.
            if (choice == OverwriteChoice::SkipAll) {
                cancelled = true;
                break;
            }
            if (choice == OverwriteChoice::Skip) {
                continue;
            }
            // OverwriteAll turns the questions off for the rest of this import; a plain overwrite
            // asks again at the next namesake.
            askAgain = choice != OverwriteChoice::OverwriteAll;
        }
        // Reached also for a file that is damaged further on, so the definitions read before the
        // damage are kept.
        m_store.AddFormula(std::move(definition));
        ++added;
    }
    if (!contents.complete && !cancelled) {
        m_host.ShowMessage(LoadFormulaText(FormulaText::kImportReadFailed));
    }
    if (added == 0) {
        return false;
    }
    CString message;
    message.Format(L"%s%d%s!", LoadFormulaText(FormulaText::kImportedPrefix).GetString(), added,
                   LoadFormulaText(FormulaText::kImportedSuffix).GetString());
    m_host.ShowMessage(message);
    return true;
}

bool FormulaLibrary::ExportFormulas(const CString& path, bool setPassword, const CString& password,
                                    const ExportLists& lists)
{
    std::size_t total = 0;
    for (const auto& list : lists) {
        total += list.size();
    }
    if (total == 0) {
        return false;
    }
    CString target = path;
    // Looks at the file name alone, so a dot in a directory does not count: "a.b/list" becomes
    // "a.b/list.fnc", while "list.txt" stays.
    if (FileNameOf(target).Find(L'.') < 0) {
        target += kExportExtension;
    }
    // Asked after the extension is added, so the question is about the file that will really be
    // written.
    if (pxr9::core::FileExists(target) &&
        !m_host.ConfirmReplace(target + LoadFormulaText(FormulaText::kReplaceExportFile))) {
        return false;
    }
    // Owns the copies that written points to. The pointers stay valid while this vector grows,
    // because the objects themselves do not move.
    std::vector<std::unique_ptr<CFormularContent>> protectedCopies;
    std::vector<const CFormularContent*> written;
    for (const auto& list : lists) {
        for (const CFormularContent* definition : list) {
            if (definition->IsLocked()) {
                continue;
            }
            // The password goes on a copy, so the definition in the library stays unprotected. One
            // that is already protected is written as it is, with its own password.
            if (setPassword && definition->m_fixed.isProtected == 0) {
                protectedCopies.push_back(ExportCopy(*definition));
                protectedCopies.back()->m_fixed.isProtected = 1;
                protectedCopies.back()->m_password = password;
                written.push_back(protectedCopies.back().get());
            } else {
                written.push_back(definition);
            }
        }
    }
    if (!pxr9::core::WriteFileAtomically(target, FormulaLibraryFile::WriteExport(written))) {
        return false;
    }
    // Locked definitions are counted in total but not written: 5 chosen with 2 locked gives 3
    // written and this message.
    if (written.size() < total) {
        m_host.ShowMessage(LoadFormulaText(FormulaText::kLockedNotExported));
    }
    CString message;
    message.Format(L"%s%d%s", LoadFormulaText(FormulaText::kExportedPrefix).GetString(),
                   static_cast<int>(written.size()), LoadFormulaText(FormulaText::kExportedSuffix).GetString());
    m_host.ShowMessage(message);
    return !written.empty();
}

void FormulaLibrary::BuildFormulaGroupList()
{
    StartCategoryList();
    int language = m_host.GetLanguageId();
    // A language id outside the arrays falls back to 0, as it is used as an index below.
    if (language < 0 || language >= CFormularContent::kLanguageCount) {
        language = 0;
    }
    const auto k = static_cast<std::size_t>(language);
    for (CFormularContent* definition : m_store.GetWorkingFormulas()) {
        SwitchText(definition->m_description, definition->m_descriptionLang[k]);
        SwitchText(definition->m_annotation, definition->m_annotationLang[k]);
        SwitchText(definition->m_explanation, definition->m_explanationLang[k]);
        // Switched before the name is added, so the list shows categories in the current language.
        SwitchText(definition->m_category, definition->m_categoryLang[k]);
        m_names.AddFormulaName(definition->m_category, FormulaNameLists::kCategoryList);
    }
}

} // namespace pxr9::formula
