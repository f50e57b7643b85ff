#include "foundation/HotKeyRecord.h"

#include "foundation/Utf16Text.h"

CString HotKeyRecord::GetName() const
{
    return pxr9::foundation::Utf16FieldToCString(szName, kNameCapacity);
}

CString HotKeyRecord::GetKeys() const
{
    return pxr9::foundation::Utf16FieldToCString(szKeys, kKeysCapacity);
}

void HotKeyRecord::SetName(const CString& name)
{
    pxr9::foundation::CStringToUtf16Field(name, szName, kNameCapacity);
}

void HotKeyRecord::SetKeys(const CString& keys)
{
    pxr9::foundation::CStringToUtf16Field(keys, szKeys, kKeysCapacity);
}
