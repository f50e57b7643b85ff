#pragma once
// The user's hot keys in list order: restored from the local store (blob 101), completed with the
// commands every list must have, named in the current language, and searched by the keyboard
// wizard and the shell. Records are shared: a copy of the list points at the same records.

#include "foundation/HotKeyRecord.h"

#include <list>
#include <memory>
#include <vector>

namespace pxr9::foundation {

class HotKeyTable final
{
public:
    using List = std::list<std::shared_ptr<HotKeyRecord>>;

    [[nodiscard]] const List& Records() const { return m_records; }
    void Clear() { m_records.clear(); }

    // Empties the list and appends the whole 124-byte records of a stored blob (a partial record
    // at the end is ignored); then builds the default list when nothing was stored, or adds F4
    // (id 37) to a stored list that lacks it; in both cases adds the commands 54 to 57 that are
    // missing.
    void Load(const std::vector<unsigned char>& blob);
    // The records back to back, as the store keeps them.
    [[nodiscard]] std::vector<unsigned char> ToBlob() const;

    // Appends {id, name, keys} unless a record with the id exists; true when it was appended.
    bool AddIfMissing(int id, const CString& keys, const CString& name = CString());
    // The id of the first record whose keys or name equal the text ignoring case; 0 for none or
    // an empty text.
    [[nodiscard]] int FindCommand(const CString& text) const;
    // The records with a "<key>+ENTER" text whose key part is no modifier (CTRL, ALT, SHIFT) and
    // whose keys contain the typed text (case-sensitive).
    [[nodiscard]] List FindEnterHotKeys(const CString& typed) const;
    // Names every record whose id has a text in the current language (cut to 19 characters);
    // records of other ids keep their stored names.
    void UpdateNames();

private:
    void BuildDefaults();
    [[nodiscard]] bool Contains(int id) const;

    List m_records;
};

} // namespace pxr9::foundation
