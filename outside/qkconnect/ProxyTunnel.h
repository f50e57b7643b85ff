#pragma once
// Opens a tunnel to the target through a proxy on a socket already connected to that proxy: an
// HTTP proxy (CONNECT, with Basic authentication when a user name is given) or a SOCKS5 proxy
// (with user name and password authentication when a user name is given). Runs on the thread of
// the socket's io_context; the socket must outlive the tunnel's work (the caller keeps it alive
// until done is called).

#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The proxy kinds of CQkConSession::Connect.
enum PROXY_TYPE : int
{
    PROXY_TYPE_NONE = 0,
    PROXY_TYPE_HTTP = 1,
    PROXY_TYPE_SOCKS5 = 2,
};

namespace pxr9::qkconnect {

struct ProxySettings
{
    PROXY_TYPE type = PROXY_TYPE_NONE;
    std::string host;
    std::uint16_t port = 0;
    std::string user;
    std::string password; // never logged
};

class ProxyTunnel final : public std::enable_shared_from_this<ProxyTunnel>
{
public:
    // Called once: an empty text when the tunnel is open, else why it is not.
    using Done = std::function<void(const std::string& error)>;

    static void Open(asio::ip::tcp::socket& socket, const ProxySettings& proxy, std::string targetHost,
                     std::uint16_t targetPort, Done done);

    ProxyTunnel(asio::ip::tcp::socket& socket, ProxySettings proxy, std::string targetHost, std::uint16_t targetPort,
                Done done);

private:
    void StartHttp();
    void ReadHttpAnswer();
    void OnHttpAnswer();
    void StartSocks();
    void ReadSocksMethod();
    void OnSocksMethod();
    void ReadSocksAuthentication();
    void OnSocksAuthentication();
    void SendSocksConnect();
    void ReadSocksReplyHead();
    void OnSocksReplyHead();
    void OnSocksDomainLength();
    void OnSocksReplyDone();
    using Step = void (ProxyTunnel::*)();
    // Writes the bytes, then runs next (or fails).
    void Write(std::string bytes, Step next);
    // Reads exactly count bytes into m_answer, then runs next (or fails).
    void Read(std::size_t count, Step next);
    void Finish(const std::string& error);

    asio::ip::tcp::socket& m_socket;
    const ProxySettings m_proxy;
    const std::string m_targetHost;
    const std::uint16_t m_targetPort;
    Done m_done;
    std::string m_request;
    std::string m_answer;
};

} // namespace pxr9::qkconnect
