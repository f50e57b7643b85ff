#pragma once
// The trusted certificate authority of the shipped client settings: config/qkclt.ini beside the
// program, [trust] "ca-file", a path relative to the program folder (or absolute). Start-up applies
// it to the web requests (SetHttpCaFile) and hands the same file to the gateway's TLS connections.

#include "platform/core/CString.h"

namespace pxr9::foundation {

// The configured CA file as a full path, whether or not it exists yet (the local broker writes its
// authority on its first start, which may come after the terminal's); empty when none is configured.
[[nodiscard]] CString ConfiguredCaFile();
// The same for the program folder `programFolder` (ending with '/'): the updater, running from a
// copy of itself, trusts what the installed terminal trusts.
[[nodiscard]] CString ConfiguredCaFileIn(const CString& programFolder);
// Makes the web requests trust the configured CA file, read at each request: until the file exists
// they fail their certificate check instead of trusting the system's store. False (trust unchanged)
// when none is configured.
bool ApplyConfiguredHttpTrust();
bool ApplyConfiguredHttpTrustOf(const CString& programFolder);

} // namespace pxr9::foundation
