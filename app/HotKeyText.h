#pragma once
// The written form of hot keys. The keyboard hook names a pressed key with its modifiers
// ("CTRL+SHIFT+F5", "F11", "A", "CTRL+PAGE UP"); the hot-key settings dialog checks and normalises
// what the user typed ("ctrl + s" becomes "CTRL+S", "5+enter" becomes "5+ENTER"). No window
// involved: plain text rules.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <optional>
#include <vector>

namespace pxr9::app {

struct KeyModifiers
{
    bool control = false;
    bool shift = false;
    bool alt = false;
};

// The modifiers in the order CTRL, SHIFT, ALT, then the key's name, joined with "+". Page Up, Page
// Down and Enter are named only after a modifier; any other key without a name adds nothing.
[[nodiscard]] CString MakeHotKeyName(UINT virtualKey, KeyModifiers modifiers);

// The normalised key text, or nothing when the typed text is no valid key. A text that is empty
// after trimming is valid and comes back exactly as typed (clearing a key).
[[nodiscard]] std::optional<CString> NormalizeHotKey(const CString& typed);

// Whether a text fits the key field of a hot-key record (39 characters and the terminating zero).
[[nodiscard]] bool FitsHotKeyField(const CString& text);

enum class KeyEditVerdict
{
    Accepted,  // the cell keeps `text`
    Invalid,   // no valid key, or longer than the key field
    Duplicate, // another row has the same key
};

struct KeyEditResult
{
    KeyEditVerdict verdict = KeyEditVerdict::Invalid;
    CString text;
};

// The check of an edited key: `keys` holds the key column of every body row, `edited` the index of
// the edited row (its entry is skipped). A cleared key (empty after trimming) never counts as the
// same key as another cleared one.
[[nodiscard]] KeyEditResult CheckKeyEdit(const std::vector<CString>& keys, std::size_t edited, const CString& typed);

} // namespace pxr9::app
