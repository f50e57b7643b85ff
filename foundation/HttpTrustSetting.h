#pragma once
// The trusted certificate authority of the shipped client settings: config/qkclt.ini beside the
// program, [trust] "ca-file", a path relative to the program folder (or absolute). Start-up applies
// it to the web requests (SetHttpCaFile) and hands the same file to the gateway's TLS connections.

#include "platform/core/CString.h"

namespace pxr9::foundation {

// The configured CA file as a full path; empty when none is configured or the file does not exist.
[[nodiscard]] CString ConfiguredCaFile();
// Makes the web requests trust the configured CA file; false (trust unchanged) when there is none.
bool ApplyConfiguredHttpTrust();

} // namespace pxr9::foundation
