#pragma once
// Where the configuration files lie. Everything is below the program folder (GetAppDir, ending
// with '/'): config/ (machine-wide settings), company/<id>/ (one brand: config/, img/, UserData/),
// UserData/<account>/ (per-user files) and img/ (shared images, per theme).
//
// A name taken from data (an account, a company id) becomes a path only when it is one plain
// folder name (IsSafePathComponent); otherwise the builders give an empty path, which every
// reader treats as a missing file and every writer refuses.

#include "platform/core/CString.h"

// <app>company/<id>/ of the configuration's current company id.
[[nodiscard]] CString GetCompanyDir();
// <app>company/<id>/ of the given company id; empty when the id is not a plain folder name.
[[nodiscard]] CString GetCompanyDirOf(const CString& companyId);
// Image folders: kind 1 <app>img/white/, kind 2 <app>img/black/, any other kind <app>img/.
[[nodiscard]] CString GetImgDir(int kind);

namespace pxr9::foundation {

// <app>config/<name>.
[[nodiscard]] CString AppConfigFile(const wchar_t* name);
// <app>UserData/<name>.
[[nodiscard]] CString UserDataRootFile(const wchar_t* name);
// <app>UserData/<account>/; empty when the account is not a plain folder name.
[[nodiscard]] CString UserDataDir(const CString& account);
// <app>UserData/<account>/<name>; empty when the account is not a plain folder name.
[[nodiscard]] CString UserDataFile(const CString& account, const wchar_t* name);
// The company id the program starts with: "login-companyid" of section "CONFIGVALUE" of
// company/0/config/qkclt.ini, 0 when it names none.
[[nodiscard]] CString StartCompanyId();
// A file below a company folder (relative path with '/'); empty when the id is unusable.
[[nodiscard]] CString CompanyFile(const CString& companyId, const wchar_t* relative);

} // namespace pxr9::foundation
