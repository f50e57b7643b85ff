/*
 * Fetches an advertisement manifest on a worker thread, stores its pictures on disk and tells a
 * window when the pass is over. Start launches RunPass, which downloads and parses the manifest,
 * writes ad.ini, saves the pictures and only then publishes the new sets. GetAdPicture reads those
 * sets from the caller's side. The mutex guards m_sets and m_adFolder, which change together;
 * m_worker is not covered by it, so Start and Stop must not run at the same time.
 */
#include "login/AdService.h"
#include "platform/core/Clock.h"

#include "foundation/ConfigLogin.h"
#include "foundation/IniValue.h"
#include "foundation/JsonParse.h"
#include "foundation/RunLog.h"
#include "foundation/WebCall.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"

#include <json/value.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace pxr9::login {
namespace {

// Entries must be lower case, because AdPictureExtension lowers the address's ending before
// comparing.
constexpr std::array kPictureTypes{"png", "jpg", "jpeg", "gif", "bmp"};
constexpr std::size_t kMaxPathLength = 259;

std::string Text(const Json::Value& object, const char* key)
{
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : std::string();
}

// The slot's pictures of a kind object, under the decimal text of its position key.
std::vector<AdPicInfo> ReadPosition(const Json::Value& kind, int positionKey)
{
    std::vector<AdPicInfo> pictures;
    const Json::Value& position = kind[std::to_string(positionKey)];
    if (!position.isObject() || !position["adPics"].isArray())
        return pictures;
    // The reply's order is kept, and AdKindSet::First later takes the front entry, so the first
    // object in "adPics" is the one used for the slot.
    for (const Json::Value& entry : position["adPics"]) {
        if (entry.isObject())
            pictures.push_back({Text(entry, "link"), Text(entry, "title"), Text(entry, "url")});
    }
    return pictures;
}

AdKindSet ReadKind(const Json::Value& data, const char* name, int loginPositionKey, int toolbarPositionKey)
{
    // The position keys come from configuration and name members of the reply, while the slots are
    // fixed. This is where one is mapped to the other; later code works with slots alone. A
    // missing kind gives an empty set and does not fail the manifest.
    AdKindSet set;
    const Json::Value& kind = data[name];
    if (!kind.isObject())
        return set;
    set.slots[kAdLoginSlot] = ReadPosition(kind, loginPositionKey);
    set.slots[kAdToolbarSlot] = ReadPosition(kind, toolbarPositionKey);
    return set;
}

CString AdFolder(const CString& companyFolder)
{
    return core::JoinPath(companyFolder, L"ad");
}

void PostReady(HWND window)
{
    // PostMessage queues and returns at once, so the worker never waits for the window's thread.
    // The slot travels in the first message parameter.
    PostMessage(window, WM_AD_READY, kAdLoginSlot, 0);
    PostMessage(window, WM_AD_READY, kAdToolbarSlot, 0);
}

} // namespace

const AdPicInfo* AdKindSet::First(int slot) const
{
    // Returns null both for an unknown slot and for an empty list. The pointer refers into this
    // set and is valid only while the set is unchanged, which is why GetAdPicture holds the lock
    // while using it.
    const auto found = slots.find(slot);
    return found == slots.end() || found->second.empty() ? nullptr : &found->second.front();
}

AdSettings AdSettings::FromConfig()
{
    pxr9::foundation::ConfigLogin* config = &pxr9::foundation::CurrentLogin();
    AdSettings settings;
    const CString programIni = GetAppDir() + L"config/qkclt.ini";
    settings.loginPositionKey = foundation::ReadIniInt(programIni, L"source", L"poslogin", kAdLoginSlot);
    settings.toolbarPositionKey = foundation::ReadIniInt(programIni, L"source", L"postoolbar", kAdToolbarSlot);
    const CString companyIni = config->GetCompanyConfigDir() + L"/qkclt.ini";
    // An existing company file replaces both keys, not just those it contains. If the program file
    // sets poslogin to 7 and the company file lacks it, the result is kAdLoginSlot, not 7.
    if (core::FileExists(companyIni)) {
        settings.loginPositionKey = foundation::ReadIniInt(companyIni, L"source", L"poslogin", kAdLoginSlot);
        settings.toolbarPositionKey = foundation::ReadIniInt(companyIni, L"source", L"postoolbar", kAdToolbarSlot);
    }
    settings.companyId = foundation::ReadIniInt(companyIni, L"source", L"companyid", 10);
    settings.variant = foundation::ReadIniString(companyIni, L"source", L"ad").ToUtf8();
    settings.baseUrl = foundation::ReadIniString(companyIni, L"source", L"adurl").ToUtf8();
    settings.companyFolder = config->GetCompanyPath();
    return settings;
}

std::string AdManifestUrl(const AdSettings& settings)
{
    // The variant fills only the later path segment; the first "main" is fixed. Company 10 with an
    // empty variant gives the base address followed by
    // "/10/main/pxtc/main/ad/latest/manifest.json".
    const std::string variant = settings.variant.empty() ? "main" : settings.variant;
    return settings.baseUrl + "/" + std::to_string(settings.companyId) + "/main/pxtc/" + variant +
           "/ad/latest/manifest.json";
}

std::optional<AdSets> ParseAdManifest(std::string_view reply, int loginPositionKey, int toolbarPositionKey)
{
    Json::Value root;
    // No value means the reply is unusable, and RunPass then keeps the earlier sets. An object
    // "data" without any kinds is a valid manifest, and its empty sets replace the earlier ones.
    if (!ParseJson(reply, root) || !root.isObject() || !root["data"].isObject())
        return std::nullopt;
    const Json::Value& data = root["data"];
    AdSets sets;
    sets.real = ReadKind(data, "real", loginPositionKey, toolbarPositionKey);
    sets.simulation = ReadKind(data, "simulation", loginPositionKey, toolbarPositionKey);
    sets.guest = ReadKind(data, "guest", loginPositionKey, toolbarPositionKey);
    return sets;
}

std::optional<std::string> AdPictureExtension(std::string_view url)
{
    // Everything after the last dot counts as the type: "a/B.JPG" gives "jpg", but "a.png?v=1"
    // gives "png?v=1", which is not in the list, so there is no result. An address without a dot
    // is taken as png.
    const std::size_t dot = url.rfind('.');
    if (dot == std::string_view::npos)
        return "png";
    std::string extension(url.substr(dot + 1));
    // The lambda takes unsigned char because tolower is undefined for negative char values other
    // than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(kPictureTypes.begin(), kPictureTypes.end(), extension) == kPictureTypes.end())
        return std::nullopt;
    return extension;
}

std::optional<CString> AdPictureName(int slot, int kind, std::string_view url)
{
    const std::optional<std::string> extension = AdPictureExtension(url);
    if (!extension)
        return std::nullopt;
    // The mark keeps the toolbar's simulation picture apart from the real one, since both lie in
    // the same folder. GetAdPicture and DownloadAdPictures both build names here, so a change to
    // the scheme reaches writer and reader together.
    const bool demoMark = slot == kAdToolbarSlot && kind == kAdSimulation;
    return CString(std::to_string(slot) + (demoMark ? "(demo)." : ".") + *extension);
}

bool IsAdLoginEnable()
{
    const CString companyIni = pxr9::foundation::CurrentLogin().GetCompanyConfigDir() + L"/qkclt.ini";
    return foundation::ReadIniInt(companyIni, L"source", L"LoginEnable", 0) != 0;
}

CAdService* CAdService::GetInstance()
{
    static CAdService service;
    return &service;
}

void CAdService::Start(HWND window, AdSettings settings)
{
    // The worker gets its own settings, so the caller's may go away. If a pass is still running,
    // the assignment asks it to stop and waits for it, so Start can block. The new thread is
    // created before that wait, so both may run for a moment.
    m_worker = std::jthread(
        [this, window, settings = std::move(settings)](std::stop_token stop) { RunPass(window, settings, stop); });
}

void CAdService::Stop()
{
    // Assigning an empty jthread requests a stop and joins the old thread. Once this returns, the
    // worker posts nothing more to the window. It must not be called from the worker itself, which
    // would wait for its own end.
    m_worker = std::jthread();
}

std::optional<AdPicture> CAdService::GetAdPicture(int slot, int kind) const
{
    const std::lock_guard lock(m_mutex);
    // Simulation pictures are used for the toolbar slot alone; any other combination reads the
    // real set.
    const AdKindSet& set = slot == kAdToolbarSlot && kind == kAdSimulation ? m_sets.simulation : m_sets.real;
    const AdPicInfo* picture = set.First(slot);
    if (!picture)
        return std::nullopt;
    const std::optional<CString> name = AdPictureName(slot, kind, picture->url);
    if (!name)
        return std::nullopt;
    core::CreateDirectories(m_adFolder);
    // The path is returned without checking that the file exists: a failed download may have left
    // an older picture or none. The folder is known whenever a picture is found, because RunPass
    // sets both under one lock.
    return AdPicture{picture->title, picture->link, core::JoinPath(m_adFolder, *name)};
}

void CAdService::RunPass(HWND window, const AdSettings& settings, std::stop_token stop)
{
    const std::string url = AdManifestUrl(settings);
    foundation::WebCallOptions options;
    options.timeout = settings.timeout;
    options.stop = stop;
    // An address longer than the limit is not requested at all; the default result then stands in
    // for the reply.
    const foundation::WebCallResult call =
        url.size() <= kMaxPathLength ? foundation::WebCall(url, options) : foundation::WebCallResult{};
    std::optional<AdSets> sets = call.Ok() && !call.body.empty() ? ParseAdManifest(call.body, settings.loginPositionKey,
                                                                                   settings.toolbarPositionKey)
                                                                 : std::nullopt;
    // A stopped pass leaves without writing files or posting messages, so Stop does not lead to
    // news about a half-finished pass.
    if (stop.stop_requested())
        return;
    WriteRunLog(3, L"AdBannerThread nRet=%d, nLen=%d, parsed=%d", call.FailureCode(),
                static_cast<int>(call.body.size()), sets ? 1 : 0);
    if (sets) {
        // Files come before publishing, so a reader that sees the new sets finds the download
        // attempts finished. The lock is taken only for the final move, which keeps GetAdPicture
        // from waiting on the network.
        WriteAdIni(settings, *sets);
        DownloadAdPictures(settings, sets->real, kAdReal, stop);
        DownloadAdPictures(settings, sets->simulation, kAdSimulation, stop);
        if (stop.stop_requested())
            return;
        const std::lock_guard lock(m_mutex);
        m_sets = std::move(*sets);
        m_adFolder = AdFolder(settings.companyFolder);
    }
    // Also reached when the manifest could not be fetched or parsed. The message therefore means
    // that the pass has ended, not that new pictures exist.
    PostReady(window);
}

void CAdService::WriteAdIni(const AdSettings& settings, const AdSets& sets)
{
    const CString configFolder = core::JoinPath(settings.companyFolder, L"config");
    core::CreateDirectories(configFolder);
    const CString file = core::JoinPath(configFolder, L"ad.ini");
    // A slot without a picture points to this blank entry, so its keys are overwritten with empty
    // text and do not keep the previous advertisement's values. Only the real set is recorded in
    // ad.ini.
    const AdPicInfo none;
    const AdPicInfo* login = sets.real.First(kAdLoginSlot);
    const AdPicInfo* toolbar = sets.real.First(kAdToolbarSlot);
    login = login ? login : &none;
    toolbar = toolbar ? toolbar : &none;
    const CString now(std::to_string(static_cast<long long>(core::WallNow())));
    const std::pair<const wchar_t*, CString> values[] = {
        {L"url1", CString(login->url)},
        {L"title1", CString(login->title)},
        {L"link1", CString(login->link)},
        {L"url2", CString(toolbar->url)},
        {L"title2", CString(toolbar->title)},
        {L"pic2", CString(toolbar->link)}, // the top strip's link is stored under "pic2"
        {L"time1", now},
        {L"time2", now},
    };
    for (const auto& [key, value] : values)
        WritePrivateProfileString(L"pic", key, value, file);
}

void CAdService::DownloadAdPictures(const AdSettings& settings, const AdKindSet& set, int kind, std::stop_token stop)
{
    const CString folder = AdFolder(settings.companyFolder);
    for (const int slot : {kAdLoginSlot, kAdToolbarSlot}) {
        const AdPicInfo* picture = set.First(slot);
        // After a stop request the remaining slots are skipped one by one; RunPass checks again
        // before it publishes.
        if (!picture || stop.stop_requested())
            continue;
        const std::optional<CString> name = AdPictureName(slot, kind, picture->url);
        if (!name) {
            WriteRunLog(1, L"[ad]: slot %d of kind %d names no picture type; not stored", slot, kind);
            continue;
        }
        foundation::WebCallOptions options;
        options.timeout = settings.timeout;
        options.stop = stop;
        options.maxReplyBytes = settings.maxPictureBytes;
        const foundation::WebCallResult call = foundation::WebCall(picture->url, options);
        // A failed picture keeps the previous file.
        if (!call.Ok() || call.body.empty() || !core::CreateDirectories(folder) ||
            !core::WriteFileAtomically(core::JoinPath(folder, *name), call.body)) {
            // The logged code belongs to the web call even when creating the folder or writing the
            // file was what failed. The loop goes on, so one bad picture does not hold back the
            // other slot.
            WriteRunLog(1, L"[ad]: picture of slot %d, kind %d not stored (%d)", slot, kind, call.FailureCode());
        }
    }
}

} // namespace pxr9::login
