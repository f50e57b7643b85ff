#pragma once
// Shows CString values as quoted UTF-8 text in test failure messages. Every test rig includes this
// one definition, so a test program that uses several rigs has exactly one.

#include "platform/core/CString.h"

#include <ostream>

inline void PrintTo(const CString& text, std::ostream* out)
{
    *out << '"' << text.ToUtf8() << '"';
}
