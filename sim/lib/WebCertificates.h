#pragma once
// The TLS material of the broker's web services: a certificate authority of its own and a server
// certificate it signs for the loopback names (127.0.0.1, localhost and www.localhost, the last one
// for the domain probes, which ask for "www." + domain). The demo run keeps them in the broker's
// data folder and reuses them on later starts, so a terminal can trust ca.pem once; the tests make
// a fresh set per run. Private keys are written readable by the owner only (0600).

#include <filesystem>
#include <string>

namespace pxr9::sim {

struct WebCertificateFiles
{
    std::filesystem::path caFile;          // the authority a client trusts
    std::filesystem::path certificateFile; // the server's certificate
    std::filesystem::path keyFile;         // the server's private key
};

// Makes ca.pem, ca.key, server.pem and server.key in `folder` (created when missing), or keeps them
// when all four exist and make one usable set (the server certificate signed by ca.pem, matching
// server.key, naming the loopback names, valid for at least another day). Brokers that start at once
// on one folder take turns (a lock file beside the set). False with the reason when a file cannot
// be made.
[[nodiscard]] bool EnsureWebCertificates(const std::filesystem::path& folder, WebCertificateFiles& files,
                                         std::string& error);

// Writes `text` into `path` readable and writable by the owner only; false when it cannot. The text
// goes into a new file beside it that then replaces `path`, so a reader finds the whole text or
// nothing. WritePublicFile does the same for a file everyone may read.
[[nodiscard]] bool WritePrivateFile(const std::filesystem::path& path, const std::string& text);
[[nodiscard]] bool WritePublicFile(const std::filesystem::path& path, const std::string& text);

} // namespace pxr9::sim
