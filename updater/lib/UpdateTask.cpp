/*
 * Carries an update from download to installation, in phases reported to the sink.
 * DownloadUpdateTask owns the temporary files and drives a PackageFetch, which walks the address
 * list of a package until one address delivers a file whose signature verifies. Only when all
 * packages are there does it extract them into the staging folder and let RunFinishAction install
 * them. The stop token counts during the download part alone. Failures come back in the
 * UpdateTaskResult; those of the download loops also reach the sink through OnFailed.
 */
#include "updater/lib/UpdateTask.h"

#include "updater/lib/FinishAction.h"
#include "updater/lib/PackageInstall.h"
#include "updater/lib/PackageReader.h"
#include "updater/lib/PackageSignature.h"
#include "updater/lib/SummedProgress.h"
#include "updater/lib/UpdateCommandLine.h"
#include "updater/lib/UpdateTexts.h"

#include "foundation/HttpDownload.h"
#include "foundation/HttpFileDownload.h"
#include "outside/zvbase/ZvBase.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace pxr9::updater {

namespace fs = std::filesystem;

namespace {

// Error codes of a failed attempt, shown in the per-address text.
constexpr int kCodeFileNotWritable = 1;
constexpr int kCodeShortBody = 2;
constexpr int kCodeNetwork = 4;
constexpr const char* kNextAddress = "\n继续尝试下一个升级地址";

// A temporary package file ("upd" prefix) in the user's temporary folder, removed with the object.
class TemporaryPackageFile final
{
public:
    explicit TemporaryPackageFile(const char* prefix)
    {
        std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
        // mkstemp creates the file as well as choosing its name, so the name stays reserved; the
        // open descriptor is not needed, as the download works by path. On failure m_path stays
        // empty, which DownloadUpdateTask tests.
        const int descriptor = ::mkstemp(pattern.data());
        if (descriptor >= 0) {
            ::close(descriptor);
            m_path = pattern;
        }
    }
    ~TemporaryPackageFile()
    {
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove(m_path, ignored);
    }
    TemporaryPackageFile(const TemporaryPackageFile&) = delete;
    TemporaryPackageFile& operator=(const TemporaryPackageFile&) = delete;
    [[nodiscard]] const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

std::string HttpErrorText(int code)
{
    char text[256];
    // The table text is the format string, so it must keep its single %d; a longer result is cut
    // at 255 bytes.
    std::snprintf(text, sizeof text, LoadLangString(kTextHttpError, 0).c_str(), code);
    return text;
}

// Gives one number for each kind of failure: an HTTP status as it came, such as 404, or one of the
// small codes, such as 2 for a short body.
int ErrorCodeOf(foundation::FileDownloadResult::Outcome outcome, long httpStatus)
{
    using Outcome = foundation::FileDownloadResult::Outcome;
    switch (outcome) {
    case Outcome::HttpStatus:
        return static_cast<int>(httpStatus);
    case Outcome::FileNotWritable:
        return kCodeFileNotWritable;
    case Outcome::ShortBody:
        return kCodeShortBody;
    case Outcome::NetworkError:
    case Outcome::Stored:
        break;
    }
    return kCodeNetwork;
}

class PackageFetch final
{
public:
    PackageFetch(const UpdateTaskOptions& options, std::stop_token stop) : m_options(options), m_stop(std::move(stop))
    {
    }

    // The announced size of the package at the first address that answers one of 1 byte or more;
    // nothing when none does. A failed address's text ends with the "try the next address" line.
    std::optional<std::int64_t> MeasureAny(const std::vector<std::string>& urls, std::string& text)
    {
        for (const std::string& url : urls) {
            if (m_stop.stop_requested())
                return std::nullopt;
            if (!IsAcceptedPackageUrl(url)) {
                text = "Refused package address: " + url + kNextAddress;
                continue;
            }
            const auto size = foundation::QueryDownloadSize(url, m_stop, m_options.connectTimeoutMs);
            if (size.outcome == foundation::FileDownloadResult::Outcome::Stored && size.length >= 1)
                return size.length;
            // A 200 answer without a usable length shows its status, 200.
            text = HttpErrorText(ErrorCodeOf(size.outcome, size.httpStatus)) + kNextAddress;
        }
        return std::nullopt;
    }

    // Tries each address in turn; true once one delivered a package with a valid signature. A failed
    // attempt's text ends with the "try the next address" line and textEnd ("." for the main
    // package, "" for the resource package).
    bool FetchFromAny(const std::vector<std::string>& urls, const fs::path& file, const char* textEnd,
                      const foundation::DownloadProgress& progress, std::string& text)
    {
        for (const std::string& url : urls) {
            if (m_stop.stop_requested())
                return false;
            if (std::string failure = FetchOne(url, file, progress); !failure.empty()) {
                text = failure + kNextAddress + textEnd;
                continue;
            }
            return true;
        }
        return false;
    }

private:
    // Empty text on success, else the attempt's failure text.
    std::string FetchOne(const std::string& url, const fs::path& file, const foundation::DownloadProgress& progress)
    {
        // Checked here as well because a single package is fetched without MeasureAny having seen
        // its addresses.
        if (!IsAcceptedPackageUrl(url))
            return "Refused package address: " + url;
        const auto result = foundation::DownloadToFile(url, file, progress, m_stop, m_options.connectTimeoutMs);
        if (!result.Succeeded())
            return HttpErrorText(ErrorCodeOf(result.outcome, result.httpStatus));
        // The signature is asked for at the package's own address plus suffix, and only after the
        // package download has succeeded. If it is missing or does not fit, this address has
        // failed and FetchFromAny goes on to the next.
        const std::optional<std::string> signature = foundation::DownloadToMemory(SignatureUrl(url), m_stop);
        if (!signature)
            return std::string("Package signature missing: ") + SignatureUrl(url);
        const SignatureCheck check = VerifyPackageSignature(file, *signature, m_options.publicKey);
        if (check != SignatureCheck::Valid)
            return SignatureCheckText(check);
        return {};
    }

    // A reference, so the options must outlive this object; DownloadUpdateTask keeps the object
    // local to its own call.
    const UpdateTaskOptions& m_options;
    std::stop_token m_stop;
};

// One package of the update: its addresses, its temporary file and the end of its failure text.
struct PackageDownload
{
    // Plain pointers without ownership, into the context and the local files of
    // DownloadUpdateTask, which outlive the list.
    const std::vector<std::string>* urls;
    const TemporaryPackageFile* file;
    const char* textEnd;
};

} // namespace

std::string SignatureUrl(const std::string& packageUrl)
{
    return packageUrl + ".sig";
}

// Every early exit goes through fail or allFailed, which fill the one result object and return a
// copy of it. The temporary packages belong to local objects, so leaving by whichever path deletes
// them.
UpdateTaskResult DownloadUpdateTask(UpdateContext& context, const UpdateTaskOptions& options, IUpdateTaskSink& sink,
                                    std::stop_token stop)
{
    UpdateTaskResult result;
    const auto fail = [&](std::string text) {
        result.failed = true;
        result.text = std::move(text);
        return result;
    };
    sink.OnPhase(UpdatePhase::Downloading);
    TemporaryPackageFile mainPackage("upd");
    std::unique_ptr<TemporaryPackageFile> resourcePackage;
    if (!context.resourcePackageUrls.empty())
        resourcePackage = std::make_unique<TemporaryPackageFile>("updRS");
    if (mainPackage.Path().empty() || (resourcePackage && resourcePackage->Path().empty()))
        return fail(HttpErrorText(kCodeFileNotWritable));

    PackageFetch fetch(options, stop);
    // Also used for a stop request, as the fetch functions report both cases as no result.
    const auto allFailed = [&] {
        sink.OnFailed();
        return fail(LoadLangString(kTextAllAddressesFailed, context.language));
    };
    // The position in this list is also the package's index in the progress sums, so the sizes
    // must be pushed in the same order.
    std::vector<PackageDownload> downloads{{&context.packageUrls, &mainPackage, "."}};
    if (resourcePackage)
        downloads.push_back({&context.resourcePackageUrls, resourcePackage.get(), ""});
    // Several packages: their sizes first, so that the progress covers the whole update.
    SummedProgress progress;
    if (downloads.size() > 1) {
        std::vector<std::int64_t> sizes;
        for (const PackageDownload& download : downloads) {
            const std::optional<std::int64_t> size = fetch.MeasureAny(*download.urls, result.text);
            if (!size)
                return allFailed();
            sizes.push_back(*size);
        }
        progress = SummedProgress(std::move(sizes));
    }
    for (std::size_t index = 0; index < downloads.size(); ++index) {
        const PackageDownload& download = downloads[index];
        const auto report = [&sink, &progress, index](std::int64_t total, std::int64_t done) {
            const auto [wholeTotal, wholeDone] = progress.Report(index, total, done);
            sink.OnProgress(wholeTotal, wholeDone);
        };
        if (!fetch.FetchFromAny(*download.urls, download.file->Path(), download.textEnd, report, result.text))
            return allFailed();
        std::error_code error;
        const auto bytes = fs::file_size(download.file->Path(), error);
        // The real size on disk is passed on, since a measured size may have come from another
        // address than the one that delivered the file; 0 is used when it cannot be read.
        progress.Complete(index, error ? 0 : static_cast<std::int64_t>(bytes));
    }
    sink.OnStatus(false, LoadLangString(kTextDownloaded, context.language));
    // Catches a stop that came after the last address check, while nothing has been unpacked yet.
    if (stop.stop_requested())
        return allFailed();
    zv::Pause(options.pauseAfterDownloadMs);

    // From here on nothing stops the task: the installation must end whole or rolled back.
    sink.OnPhase(UpdatePhase::Unpacking);
    PackageInstall install(context.installFolder);
    install.RecoverInterruptedInstall();
    // Folders in the context end with '/', so it is added here; the context then goes to
    // RunFinishAction.
    context.extractFolder = install.StagingFolder().string() + "/";
    // Both packages go into the same staging folder, the main one first. The second pointer is
    // null when the update has no resource addresses.
    for (const TemporaryPackageFile* package : {&mainPackage, resourcePackage.get()}) {
        if (!package)
            continue;
        const ExtractResult extracted = ExtractPackage(install.StagingFolder(), package->Path());
        if (!extracted.ok) {
            // Needed before the return, since the main package may already be unpacked when the
            // resource package fails.
            install.DiscardWork();
            return fail(extracted.message);
        }
    }

    sink.OnPhase(UpdatePhase::Installing);
    // An empty string means success. Other text ends the task without OnFailed, which is kept for
    // the download stage.
    if (std::string error = RunFinishAction(kFinishApplyUpdate, context, options.terminalWaitMs); !error.empty())
        return fail(std::move(error));
    result.text = LoadLangString(kTextCompleted, context.language);
    sink.OnDone();
    return result;
}

} // namespace pxr9::updater
