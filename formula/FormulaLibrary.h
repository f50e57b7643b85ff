#pragma once
// The user's formula library: read into the K-line store's lists when the store is initialised,
// written back when it is cleared, and formulas imported from and exported to single files.
//
// Files, relative to the program folder: the user library "UserData/<user>/formular.dat" and the
// default library "DATA/Formular", read when the user has none. A save writes the complete library
// to "formular.dat备份" beside it, reads it back to check it, and only then renames it over the
// library, so a failed or interrupted save never leaves a damaged or partial library. A library
// that could not be read completely is kept aside as "formular.dat.damaged" before the first save
// replaces it.
//
// Per-period parameter values: a library saved by this version carries kFixedPeriodSlotsMark in
// its version word and keeps each period's values in its fixed slot (PeriodSlots.h). A user
// library without the mark was saved while a period's slot was its position in the trader's
// period order; its rows are moved to the fixed slots as it is read, by the stored period order,
// and the next save writes them with the mark. Until that save the file
// is unchanged, so a run that ends before saving reads it the same way again.
//
// A save writes only over the library of the user the working list was read for, and only while
// that read stands: a working list never read (the store emptied by a switch that was then refused)
// or read for another account is never written over a user's library.
//
// Definitions the trader writes while no library is read (the store emptied by an account switch
// still waiting for its login) belong to the account whose list was let go last: the next read, or
// a save before it (an exit), puts them into that account's library beside its own definitions, and
// a read of another account's library starts without them.

#include "formula/FormulaNameLists.h"
#include "formula/FormularContent.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace pxr9::formula {

// The formula lists of the K-line store: the working list (the definitions in use, owned, in the
// order added) and the as-loaded list. Adding a definition replaces one of the same name.
class FormulaStore
{
public:
    virtual ~FormulaStore() = default;
    virtual void AddFormula(std::unique_ptr<CFormularContent> definition) = 0;
    virtual void AddOriginalFormula(std::unique_ptr<CFormularContent> definition) = 0;
    // The working-list definition of that name, or null.
    virtual CFormularContent* GetFormula(const CString& name) = 0;
    virtual std::vector<CFormularContent*> GetWorkingFormulas() = 0;
    // Empties the working list.
    virtual void ClearWorking() = 0;
};

// The answer of the overwrite question of an import.
enum class OverwriteChoice
{
    Overwrite,    // replace this one; ask again for the next
    OverwriteAll, // replace this one and every further duplicate of the file
    Skip,         // drop this one; ask again for the next
    SkipAll,      // drop this one and end the import
};

// What the library needs of the application: the user, the language and the dialogs.
class FormulaLibraryHost
{
public:
    virtual ~FormulaLibraryHost() = default;
    // The account whose folder holds the user library.
    virtual CString GetUserName() = 0;
    // The interface language: 0 simplified Chinese, 1 traditional Chinese, 2 English.
    virtual int GetLanguageId() = 0;
    virtual void ShowMessage(const CString& text) = 0;
    // A yes/no question; true for yes.
    virtual bool ConfirmReplace(const CString& question) = 0;
    virtual OverwriteChoice AskOverwrite(const CString& formulaName) = 0;
    // A line for the developers' trace (never a user text or a secret).
    virtual void WriteDebugText(const CString& text) = 0;
    // The trader's stored period order (period codes, the period bar's order).
    virtual std::vector<int> StoredPeriodOrder() = 0;
};

class FormulaLibrary
{
public:
    using ExportLists = std::array<std::vector<const CFormularContent*>, 3>;

    FormulaLibrary(FormulaStore& store, FormulaLibraryHost& host) : m_store(store), m_host(host) {}

    // load: read the library into the store's lists; otherwise write the working list back as the
    // store lets it go (Save, after which nothing is saved again before the next read).
    void LoadFormulars(bool load);
    // Writes the working list over the user library it was read for; nothing when no library was
    // read, or it was read for another user than the current one.
    void Save();
    // Adds the definitions of an export file to the working list; true when at least one was added.
    bool ImportFormulas(const CString& path, bool ask);
    // Writes the definitions of the lists that are not locked; with setPassword, those not yet
    // protected are written protected by the password (the definitions themselves are unchanged).
    // True when at least one was written.
    bool ExportFormulas(const CString& path, bool setPassword, const CString& password, const ExportLists& lists);
    // Switches every working definition to the current language and rebuilds the category list.
    void BuildFormulaGroupList();

    [[nodiscard]] FormulaNameLists& NameLists() { return m_names; }
    [[nodiscard]] CString DefaultLibraryPath() const;
    // The user library's path; empty when the user name cannot name a folder.
    [[nodiscard]] CString UserLibraryPath();
    // Whether the working list was read for the current user (and not let go since).
    [[nodiscard]] bool IsReadForCurrentUser();

private:
    void Load();
    void StartCategoryList();
    // Puts the working definitions written while no library was read into the library last let
    // go; false when there are none (or no library was let go).
    bool KeepWrittenForLibraryLetGo();
    // Writes the definitions as the library at the path (checked, then renamed over it); a damaged
    // library there is kept aside first when `damaged`. False when nothing was replaced.
    bool WriteUserLibrary(const CString& path, const std::vector<const CFormularContent*>& definitions,
                          std::uint32_t version, bool damaged);

    FormulaStore& m_store;
    FormulaLibraryHost& m_host;
    FormulaNameLists m_names;
    // The user library path the working list was read for; none before a read and after the write
    // that lets the working list go.
    std::optional<CString> m_readFor;
    // The user library path whose working list was let go last; none before the first.
    std::optional<CString> m_letGo;
    bool m_readUserLibrary = false;    // the user's own file was read in this run
    bool m_userLibraryDamaged = false; // it could not be read completely
};

} // namespace pxr9::formula
