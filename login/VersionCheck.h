#pragma once
// The version check: the offered version from the message service's answer, the update notes page
// the updater shows, the decision to offer (or force) the update, and the updater's command line.
// An answer is taken only when its version is digits and dots and its package address is https or
// absent (nothing to fetch); an update is offered only with an https address, so no updater starts
// otherwise. The notes are the server's text and are HTML-escaped in the page.
// The updater gets its arguments as a list (never a shell line). UI thread.

#include "platform/core/CString.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pxr9::login {

// a.b.c -> ((a << 16) | (b & 0xFFFF)) * 100 + c; one dot: ((a << 16) | b) * 100; no dot: 0.
[[nodiscard]] long long ParseVersionNumber(const CString& version);
// Digits separated by single dots ("2.10.3"), nothing else.
[[nodiscard]] bool IsVersionText(const CString& version);

enum class VersionAnswer
{
    Offered,    // a usable offer
    Unreadable, // not a success, not JSON, or "data" not an object
    Unsafe,     // a package address that is not https, or a version that is not digits and dots
};

struct VersionOffer
{
    CString version;
    CString comment; // the server's update notes, as sent
    CString url;
    int force = 0; // 2: the update is forced
};

// Reads the answer of "/queryVersion" (kept in memory; never written to disk).
[[nodiscard]] VersionAnswer ReadVersionAnswer(std::string_view reply, VersionOffer& offer);

// The update notes page (UTF-8) for the version and the server's comment text.
[[nodiscard]] std::string BuildUpdateNotesPage(const CString& labelText, const CString& version,
                                               const CString& comment);
// Writes it as <program folder>updateInfo.html in one atomic step; false when it cannot.
bool WriteUpdateNotesPage(const CString& labelText, const CString& version, const CString& comment);

// The update entry a domain list may carry.
struct DomainUpdateEntry
{
    CString version;
    CString url;
};

struct UpdateDecision
{
    bool offer = false; // ask the user (or start at once when forced)
    bool forced = false;
    CString version;
    CString url;
};

// What to do with an answer: offer a newer, usable version (forced when its force flag is 2); when
// the answer failed, a newer, usable update entry of the domain list forces its own version and url.
[[nodiscard]] UpdateDecision DecideUpdate(VersionAnswer answer, const VersionOffer& offer, long long installed,
                                          const std::optional<DomainUpdateEntry>& domainEntry);

// The updater's arguments, one element each: -first -lang:<id> -version:<v> -url:<u>
// -restart_exe:<own file name> -comment:updateInfo.html -theme:<theme>. The theme (0 dark, 1 light)
// makes the update wizard look like the terminal that started it.
[[nodiscard]] std::vector<std::string> UpdaterArguments(int languageId, int theme, const UpdateDecision& decision,
                                                        const CString& ownFileName);

} // namespace pxr9::login
