#pragma once
// A real HTTP or HTTPS server on 127.0.0.1 and a free port for the tests of the HTTP helpers. The
// HTTPS server's certificate (for 127.0.0.1 and localhost) is signed by a test CA generated in a
// temporary folder; CaFile() is the file a client must trust. Handlers are registered on Server()
// before the first request; they run on the server's threads.

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace pxr9::foundation::testing {

class LocalHttpServer final
{
public:
    enum class Scheme
    {
        Http,
        Https,
    };
    // Where the HTTPS server's certificate names 127.0.0.1: in its subjectAltName, as a client
    // requires, or only in its subject's common name, which a client must refuse.
    enum class Naming
    {
        SubjectAltName,
        CommonNameOnly,
    };
    explicit LocalHttpServer(Scheme scheme, Naming naming = Naming::SubjectAltName);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    [[nodiscard]] httplib::Server& Server() { return *m_server; }
    // "http://127.0.0.1:<port>" + path (https for the HTTPS server).
    [[nodiscard]] std::string Url(const std::string& path) const;
    [[nodiscard]] std::string CaFile() const { return (m_folder / "ca.pem").string(); }
    // Starts serving; call after registering the handlers.
    void Start();

private:
    std::filesystem::path m_folder;
    Scheme m_scheme;
    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace pxr9::foundation::testing
