/*
 * Moves texts between CString and the record's fixed UTF-16 arrays; each accessor passes its own
 * array's capacity, 20 units for names and 40 for keys.
 */
#include "foundation/HotKeyRecord.h"

#include "platform/core/Utf16Field.h"

CString HotKeyRecord::GetName() const
{
    return pxr9::core::Utf16FieldToCString(szName, kNameCapacity);
}

CString HotKeyRecord::GetKeys() const
{
    return pxr9::core::Utf16FieldToCString(szKeys, kKeysCapacity);
}

void HotKeyRecord::SetName(const CString& name)
{
    pxr9::core::CStringToUtf16Field(name, szName, kNameCapacity);
}

void HotKeyRecord::SetKeys(const CString& keys)
{
    pxr9::core::CStringToUtf16Field(keys, szKeys, kKeysCapacity);
}
