#pragma once
// The part of the terminal's configuration (CConfig) that holds the user's hot keys. Code that
// looks hot keys up and needs nothing else of the configuration reads it through
// CurrentHotKeys().

#include "foundation/HotKeyTable.h"

#include "platform/core/CString.h"

namespace pxr9::foundation {

class ConfigHotKeys
{
public:
    [[nodiscard]] HotKeyTable::List GetHotKeyList() const { return m_hotKeys.Records(); }
    [[nodiscard]] int FindHotKeyCommand(const CString& text) const { return m_hotKeys.FindCommand(text); }
    [[nodiscard]] HotKeyTable::List FindEnterHotKeys(const CString& typed) const
    {
        return m_hotKeys.FindEnterHotKeys(typed);
    }

protected:
    ConfigHotKeys() = default;
    ~ConfigHotKeys() = default;
    ConfigHotKeys(const ConfigHotKeys&) = delete;
    ConfigHotKeys& operator=(const ConfigHotKeys&) = delete;

    HotKeyTable m_hotKeys;
};

// The configuration's hot-key part.
[[nodiscard]] ConfigHotKeys& CurrentHotKeys();

} // namespace pxr9::foundation
