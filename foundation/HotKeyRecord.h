#pragma once
// One hot key: a command id, its display name and its key text ("CTRL+1", "0+ENTER", "F4"; empty
// when the command has no key). 124 bytes, kept in memory and in the local store (blob 101, records
// back to back) in exactly this layout; the texts are zero-terminated UTF-16.

#include "platform/core/CString.h"

#include <cstdint>

struct HotKeyRecord
{
    static constexpr int kNameCapacity = 20; // 19 characters and the zero
    static constexpr int kKeysCapacity = 40;

    std::int32_t nId = 0;
    char16_t szName[kNameCapacity] = {};
    char16_t szKeys[kKeysCapacity] = {};

    [[nodiscard]] CString GetName() const;
    [[nodiscard]] CString GetKeys() const;
    // Cut to the capacity less the terminating zero.
    void SetName(const CString& name);
    void SetKeys(const CString& keys);
};
static_assert(sizeof(HotKeyRecord) == 124, "hot-key records keep their stored size");
