/*
 * Loads a set of signed packages from a folder and serves them over HTTP, some intact and some
 * spoiled in content or in delivery. LoadUpdatePackageSet reads the files into memory, and
 * RegisterPackageRoutes copies them into shared buffers that the route handlers hold, so the set
 * itself may go away after registration. Several faulty routes share the buffers of the good
 * package and its signature.
 */
#include "sim/lib/PackageService.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace pxr9::sim {

namespace {

constexpr const char* kZipType = "application/zip";
constexpr const char* kSignatureType = "application/octet-stream";
// The largest piece written at once by the slow and the chunked route. On the slow route a 1 MiB
// package takes at least 64 pieces with 20 ms before each, about 1.3 seconds.
constexpr std::size_t kSlowPieceBytes = 16 * 1024;
constexpr auto kSlowPause = std::chrono::milliseconds(20);

// Empty only when the file cannot be opened; an empty file gives an empty string. Binary mode
// keeps line-end bytes as they are on Windows.
std::optional<std::string> ReadWhole(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The handler shares ownership of the bytes but keeps only the pointer of the type, so the type
// must be text that outlives the server, such as the constants above.
void ServeBytes(httplib::Server& server, const std::string& path, std::shared_ptr<const std::string> bytes,
                const char* type)
{
    server.Get(path, [bytes, type](const httplib::Request&, httplib::Response& response) {
        response.set_content(*bytes, type);
    });
}

} // namespace

std::optional<UpdatePackageSet> LoadUpdatePackageSet(const std::filesystem::path& folder)
{
    auto package = ReadWhole(folder / "package.zip");
    auto signature = ReadWhole(folder / "package.zip.sig");
    auto slip = ReadWhole(folder / "zipslip.zip");
    auto slipSignature = ReadWhole(folder / "zipslip.zip.sig");
    auto resource = ReadWhole(folder / "resource.zip");
    auto resourceSignature = ReadWhole(folder / "resource.zip.sig");
    if (!package || !signature || !slip || !slipSignature || !resource || !resourceSignature)
        return std::nullopt;
    return UpdatePackageSet{std::move(*package),       std::move(*signature), std::move(*slip),
                            std::move(*slipSignature), std::move(*resource),  std::move(*resourceSignature)};
}

void RegisterPackageRoutes(httplib::Server& server, const UpdatePackageSet& set)
{
    const auto package = std::make_shared<const std::string>(set.package);
    const auto signature = std::make_shared<const std::string>(set.signature);

    // These variants answer with the good package's signature, so a changed or shortened package
    // fails verification. "unsigned" is left out, as its signature must not be found.
    for (const char* name : {"package", "flaky", "slow", "dropped", "nolength", "tampered", "truncated"})
        ServeBytes(server, std::string("/update/") + name + ".zip.sig", signature, kSignatureType);
    ServeBytes(server, "/update/package.zip", package, kZipType);
    ServeBytes(server, "/update/unsigned.zip", package, kZipType);
    ServeBytes(server, "/update/zipslip.zip", std::make_shared<const std::string>(set.zipSlipPackage), kZipType);
    ServeBytes(server, "/update/zipslip.zip.sig", std::make_shared<const std::string>(set.zipSlipSignature),
               kSignatureType);

    ServeBytes(server, "/update/resource.zip", std::make_shared<const std::string>(set.resourcePackage), kZipType);
    ServeBytes(server, "/update/resource.zip.sig", std::make_shared<const std::string>(set.resourceSignature),
               kSignatureType);

    auto tampered = std::make_shared<std::string>(set.package);
    // Flips one bit of the middle byte, which keeps the length the same. An empty package has no
    // byte to flip.
    if (!tampered->empty())
        (*tampered)[tampered->size() / 2] ^= 0x20;
    ServeBytes(server, "/update/tampered.zip", tampered, kZipType);
    // The announced length is that of the half, so the download itself ends normally: 1001 bytes
    // become a complete answer of 500.
    ServeBytes(server, "/update/truncated.zip",
               std::make_shared<const std::string>(set.package.substr(0, set.package.size() / 2)), kZipType);

    // Shared by the copies of the handler, and atomic because the server may run handlers on
    // several threads. fetch_add gives the count before adding, so exactly one request sees 0 and
    // gets the 404.
    auto requests = std::make_shared<std::atomic<int>>(0);
    server.Get("/update/flaky.zip", [package, requests](const httplib::Request&, httplib::Response& response) {
        if (requests->fetch_add(1) == 0) {
            response.status = 404;
            return;
        }
        response.set_content(*package, kZipType);
    });

    server.Get("/update/slow.zip", [package](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            package->size(), kZipType, [package](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                std::this_thread::sleep_for(kSlowPause);
                return sink.write(package->data() + offset, std::min(length, kSlowPieceBytes));
            });
    });

    server.Get("/update/dropped.zip", [package](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(package->size(), kZipType,
                                      [package](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                          // Writes are clipped at the half: of 1000 announced
                                          // bytes, 500 go out and the call at offset 500 ends the
                                          // transfer.
                                          const std::size_t half = package->size() / 2;
                                          if (offset >= half)
                                              return false; // closes the connection before the announced length
                                          return sink.write(package->data() + offset, std::min(length, half - offset));
                                      });
    });

    server.Get("/update/nolength.zip", [package](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(kZipType, [package](std::size_t offset, httplib::DataSink& sink) {
            // Without an announced length, only done() tells the server that the body is complete;
            // returning true alone would bring another call.
            if (offset >= package->size()) {
                sink.done();
                return true;
            }
            return sink.write(package->data() + offset, std::min(package->size() - offset, kSlowPieceBytes));
        });
    });
}

} // namespace pxr9::sim
