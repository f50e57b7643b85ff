#pragma once
// CAdService: the broker's advertisements. One pass downloads the JSON manifest of the company's
// advertisement store ("<adurl>/<companyid>/main/pxtc/<ad>/ad/latest/manifest.json"), keeps the
// pictures per account kind (real, simulation, guest) and position slot (100 the login page, 101
// the main window's top strip), records the real entries in the company's config/ad.ini, stores
// the first picture of each slot in the company's ad/ folder and posts WM_AD_READY for slot 100
// and then 101 to the window that started the pass. The login page and the top strip then ask
// GetAdPicture for their slot's title, link and picture file.
//
// Threads: a pass runs on the service's worker; starting a pass cancels and joins the previous
// one, and the destructor does the same, so no pass outlives the service. Every transfer has the
// settings' time-out. The sets are replaced under the service's lock once the ini file and the
// pictures are written, so a reader on WM_AD_READY sees a finished pass. Only pictures whose
// address ends in a picture type (png, jpg, jpeg, gif, bmp) are stored, under a name the service
// makes itself, so an address never chooses where a file goes.

#include "platform/core/CString.h"
#include "platform/core/Messages.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Posted by the advertisement worker to the window given to CAdService::Start once a pass has
// ended (also after a failed one): wParam the position slot (100, then 101), lParam 0.
inline constexpr UINT WM_AD_READY = WM_USER + 9400;

namespace pxr9::login {

inline constexpr int kAdLoginSlot = 100;
inline constexpr int kAdToolbarSlot = 101;

enum AdKind
{
    kAdReal = 0,
    kAdSimulation = 1,
    kAdGuest = 2,
};

// One picture of a slot; texts as received (UTF-8).
struct AdPicInfo
{
    std::string link;
    std::string title;
    std::string url;
};

// The pictures of one account kind per slot (100 and 101, whatever the manifest's position keys).
struct AdKindSet
{
    std::map<int, std::vector<AdPicInfo>> slots;

    [[nodiscard]] const AdPicInfo* First(int slot) const;
};

struct AdSets
{
    AdKindSet real;
    AdKindSet simulation;
    AdKindSet guest; // kept; nothing asks for it
};

struct AdSettings
{
    std::string baseUrl; // "adurl" of the company's client ini
    int companyId = 10;  // "companyid"
    std::string variant; // "ad"; empty counts as "main"
    int loginPositionKey = 100;
    int toolbarPositionKey = 101;
    CString companyFolder; // the pictures go to its ad/ folder, ad.ini to its config/ folder
    std::chrono::milliseconds timeout{15000};
    std::size_t maxPictureBytes = 4 * 1024 * 1024;

    // From the client ini of the program folder (position keys) and of the company (all keys; its
    // position keys win when the file exists).
    [[nodiscard]] static AdSettings FromConfig();
};

// What GetAdPicture hands out for a slot.
struct AdPicture
{
    std::string title; // UTF-8
    std::string link;  // UTF-8
    CString file;      // the picture's full path in the company's ad/ folder
};

[[nodiscard]] std::string AdManifestUrl(const AdSettings& settings);
// The sets of a manifest; nothing when the reply does not parse or "data" is not an object.
[[nodiscard]] std::optional<AdSets> ParseAdManifest(std::string_view reply, int loginPositionKey,
                                                    int toolbarPositionKey);
// The picture type of an address: the text after its last '.', in lower case ("png" when there is
// no '.'); nothing when that is not png, jpg, jpeg, gif or bmp.
[[nodiscard]] std::optional<std::string> AdPictureExtension(std::string_view url);
// "100.png", "101(demo).jpg" (the demo mark only for slot 101 of the simulation kind); nothing
// when the address names no picture type.
[[nodiscard]] std::optional<CString> AdPictureName(int slot, int kind, std::string_view url);
// "LoginEnable" of the company's client ini, read on every call.
[[nodiscard]] bool IsAdLoginEnable();

class CAdService final
{
public:
    // The process's service (made on first use, destroyed at exit after its pass is cancelled).
    static CAdService* GetInstance();

    CAdService() = default;
    ~CAdService() = default; // the worker's transfer is cancelled and the worker joined
    CAdService(const CAdService&) = delete;
    CAdService& operator=(const CAdService&) = delete;

    // Starts a pass (cancelling a running one) that reports to the window.
    void Start(HWND window, AdSettings settings);
    // Cancels a running pass and waits for its worker (the program's shutdown, before the run log
    // and the message system go).
    void Stop();
    // The first picture of the slot for the kind (slot 100: the real set; slot 101: the simulation
    // set for kind 1, the real set otherwise); nothing when the slot has none. Creates the picture
    // folder when missing.
    [[nodiscard]] std::optional<AdPicture> GetAdPicture(int slot, int kind) const;

private:
    void RunPass(HWND window, const AdSettings& settings, std::stop_token stop);
    static void WriteAdIni(const AdSettings& settings, const AdSets& sets);
    static void DownloadAdPictures(const AdSettings& settings, const AdKindSet& set, int kind, std::stop_token stop);

    mutable std::mutex m_mutex;
    AdSets m_sets;         // under m_mutex
    CString m_adFolder;    // under m_mutex; the last pass's picture folder
    std::jthread m_worker; // declared last: joined before the members it uses go
};

} // namespace pxr9::login
