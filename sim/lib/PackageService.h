#pragma once
// The update packages the simulator serves on its web port, with the faults the updater must
// survive. Routes (each package's detached signature is the package address + ".sig"):
//   /update/package.zip    the signed package
//   /update/tampered.zip   the package with one byte changed, with the original signature
//   /update/truncated.zip  the package cut in half, with the original signature
//   /update/unsigned.zip   the package, but its signature answers 404
//   /update/zipslip.zip    a signed package holding an entry "../escaped.txt"
//   /update/flaky.zip      404 for the first request, the package afterwards
//   /update/slow.zip       the package in small pieces with pauses between them
//   /update/dropped.zip    announces the whole package, closes the connection halfway
//   /update/nolength.zip   the package without a Content-Length (chunked)
//   /update/resource.zip   the signed resource package (files the package does not carry)

#include "sim/lib/WebServer.h"

#include <httplib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace pxr9::sim {

struct UpdatePackageSet
{
    std::string package;
    std::string signature;
    std::string zipSlipPackage;
    std::string zipSlipSignature;
    std::string resourcePackage;
    std::string resourceSignature;
};

// Reads package.zip, zipslip.zip, resource.zip and their .sig files from the folder the package tool made
// ("pxr9-package testset"); empty when one is missing.
[[nodiscard]] std::optional<UpdatePackageSet> LoadUpdatePackageSet(const std::filesystem::path& folder);

// Registers the routes above on the server. The set is copied; the routes keep their own state
// (the flaky route's request count).
void RegisterPackageRoutes(httplib::Server& server, const UpdatePackageSet& set);

// The routes above as a part of the simulator's web services (SimServer::MountWebRoutes).
class UpdatePackageRoutes final : public IWebRoutes
{
public:
    explicit UpdatePackageRoutes(UpdatePackageSet set) : m_set(std::move(set)) {}
    void Mount(httplib::Server& server) override { RegisterPackageRoutes(server, m_set); }

private:
    UpdatePackageSet m_set;
};

} // namespace pxr9::sim
