/*
 * Carries out the proxy handshake as a chain of asynchronous steps, each of which writes or reads
 * and names the member function to run next. The HTTP path sends one request and collects the
 * answer up to its blank line; the SOCKS path goes through greeting, optional password exchange
 * and connect request, reading replies of known size. Each pending handler holds a shared_ptr to
 * the tunnel, which therefore needs no other owner. The steps share m_request and m_answer, which
 * works because one operation is pending at a time. The chain ends in Finish().
 */
#include "outside/qkconnect/ProxyTunnel.h"

#include <asio/buffer.hpp>
#include <asio/ip/address.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include <openssl/evp.h>

#include <utility>
#include <vector>

namespace pxr9::qkconnect {
namespace {

// Bounds what the HTTP path stores when a proxy never sends the blank line.
constexpr std::size_t kMaxHttpAnswer = 8192;
constexpr char kSocksVersion = 5;
constexpr char kSocksNoAuthentication = 0;
constexpr char kSocksUserPassword = 2;
constexpr char kSocksConnect = 1;
constexpr char kSocksIpv4 = 1;
constexpr char kSocksDomain = 3;
constexpr char kSocksIpv6 = 4;

std::string Base64(const std::string& text)
{
    // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
    // adds but does not count: 5 bytes of text need 4 * 2 + 1 = 9.
    std::vector<unsigned char> out(4 * ((text.size() + 2) / 3) + 1);
    const int length =
        EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    return {reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(length)};
}

std::string HostPort(const std::string& host, std::uint16_t port)
{
    // Brackets keep the colons of an IPv6 address apart from the one before the port: ::1 and 443
    // give [::1]:443.
    const bool ipv6 = host.find(':') != std::string::npos;
    return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string PortBytes(std::uint16_t port)
{
    // High byte first, as SOCKS expects: port 443 becomes 1, 187.
    return {static_cast<char>(port >> 8), static_cast<char>(port & 0xFF)};
}

} // namespace

void ProxyTunnel::Open(asio::ip::tcp::socket& socket, const ProxySettings& proxy, std::string targetHost,
                       std::uint16_t targetPort, Done done)
{
    // The steps call shared_from_this(), so a shared_ptr must own the tunnel before one is
    // started. Any type other than PROXY_TYPE_HTTP takes the SOCKS path, which leaves it to the
    // caller to use no tunnel for a direct connection.
    auto tunnel = std::make_shared<ProxyTunnel>(socket, proxy, std::move(targetHost), targetPort, std::move(done));
    if (proxy.type == PROXY_TYPE_HTTP)
        tunnel->StartHttp();
    else
        tunnel->StartSocks();
}

ProxyTunnel::ProxyTunnel(asio::ip::tcp::socket& socket, ProxySettings proxy, std::string targetHost,
                         std::uint16_t targetPort, Done done)
    : m_socket(socket), m_proxy(std::move(proxy)), m_targetHost(std::move(targetHost)), m_targetPort(targetPort),
      m_done(std::move(done))
{
}

void ProxyTunnel::StartHttp()
{
    const std::string target = HostPort(m_targetHost, m_targetPort);
    std::string request = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
    if (!m_proxy.user.empty())
        request += "Proxy-Authorization: Basic " + Base64(m_proxy.user + ":" + m_proxy.password) + "\r\n";
    request += "\r\n";
    Write(std::move(request), &ProxyTunnel::ReadHttpAnswer);
}

void ProxyTunnel::ReadHttpAnswer()
{
    // One byte at a time, so that nothing after the proxy's answer is taken from the tunnel.
    auto byte = std::make_shared<char>();
    // The handler keeps the byte alive along with the tunnel, since asio does not own the buffers
    // it is given.
    asio::async_read(m_socket, asio::buffer(byte.get(), 1),
                     [self = shared_from_this(), byte](const asio::error_code& error, std::size_t) {
                         if (error) {
                             self->Finish("proxy closed before answering: " + error.message());
                             return;
                         }
                         self->m_answer.push_back(*byte);
                         // The end is tested before the size, so an answer of exactly 8192 bytes
                         // that ends with the blank line still counts.
                         if (self->m_answer.size() >= 4 && self->m_answer.ends_with("\r\n\r\n"))
                             self->OnHttpAnswer();
                         else if (self->m_answer.size() >= kMaxHttpAnswer)
                             self->Finish("proxy answer too long");
                         else
                             self->ReadHttpAnswer();
                     });
}

void ProxyTunnel::OnHttpAnswer()
{
    // "HTTP/1.1 200 Connection established"
    const std::size_t space = m_answer.find(' ');
    // An answer without a space gives an empty status and is refused below. Only 200 opens the
    // tunnel, not the other 2xx codes.
    const std::string status = space == std::string::npos ? "" : m_answer.substr(space + 1, 3);
    if (!m_answer.starts_with("HTTP/") || status != "200") {
        Finish("proxy refused the tunnel: " + m_answer.substr(0, m_answer.find("\r\n")));
        return;
    }
    Finish({});
}

void ProxyTunnel::StartSocks()
{
    // Version, number of methods, then the methods: 5, 1, 0 without a user name and 5, 2, 0, 2
    // with one. The braces build the text from single characters, so a zero byte is data and does
    // not end it.
    std::string greeting{kSocksVersion};
    if (m_proxy.user.empty())
        greeting += {1, kSocksNoAuthentication};
    else
        greeting += {2, kSocksNoAuthentication, kSocksUserPassword};
    Write(std::move(greeting), &ProxyTunnel::ReadSocksMethod);
}

void ProxyTunnel::ReadSocksMethod()
{
    Read(2, &ProxyTunnel::OnSocksMethod);
}

void ProxyTunnel::OnSocksMethod()
{
    if (m_answer[0] != kSocksVersion) {
        Finish("proxy answered with another protocol");
        return;
    }
    // The proxy may choose this even when a user name was offered; the credentials are then not
    // sent.
    if (m_answer[1] == kSocksNoAuthentication) {
        SendSocksConnect();
        return;
    }
    // Without a user name the password method was never offered, so a proxy that picks it is
    // refused too.
    if (m_answer[1] != kSocksUserPassword || m_proxy.user.empty()) {
        Finish("proxy accepts none of the offered authentications");
        return;
    }
    // Each length travels in one byte. A longer text would have its length cut by the cast, and
    // the proxy would lose its place in the request.
    if (m_proxy.user.size() > 255 || m_proxy.password.size() > 255) {
        Finish("proxy user name or password too long");
        return;
    }
    // The leading 1 is the version of the password exchange, not of SOCKS. User "bob" with
    // password "xy" is sent as 1, 3, bob, 2, xy.
    std::string request{1, static_cast<char>(m_proxy.user.size())};
    request += m_proxy.user;
    request += static_cast<char>(m_proxy.password.size());
    request += m_proxy.password;
    Write(std::move(request), &ProxyTunnel::ReadSocksAuthentication);
}

void ProxyTunnel::ReadSocksAuthentication()
{
    Read(2, &ProxyTunnel::OnSocksAuthentication);
}

void ProxyTunnel::OnSocksAuthentication()
{
    if (m_answer[1] != 0) {
        Finish("proxy refused the user name or password");
        return;
    }
    SendSocksConnect();
}

void ProxyTunnel::SendSocksConnect()
{
    std::string request{kSocksVersion, kSocksConnect, 0};
    asio::error_code notAnAddress;
    // The error_code overload does not throw, so a host that fails to parse as an address is
    // simply sent as a name, and the proxy looks it up.
    const asio::ip::address address = asio::ip::make_address(m_targetHost, notAnAddress);
    if (!notAnAddress && address.is_v4()) {
        const auto bytes = address.to_v4().to_bytes();
        request += kSocksIpv4;
        request.append(bytes.begin(), bytes.end());
    } else if (!notAnAddress) {
        const auto bytes = address.to_v6().to_bytes();
        request += kSocksIpv6;
        request.append(bytes.begin(), bytes.end());
    } else {
        // The name's length also has to fit in one byte.
        if (m_targetHost.size() > 255) {
            Finish("host name too long for the proxy");
            return;
        }
        request += kSocksDomain;
        request += static_cast<char>(m_targetHost.size());
        request += m_targetHost;
    }
    request += PortBytes(m_targetPort);
    Write(std::move(request), &ProxyTunnel::ReadSocksReplyHead);
}

void ProxyTunnel::ReadSocksReplyHead()
{
    // Version, reply code, reserved, address kind; the bound address and port follow.
    Read(4, &ProxyTunnel::OnSocksReplyHead);
}

void ProxyTunnel::OnSocksReplyHead()
{
    if (m_answer[0] != kSocksVersion) {
        Finish("proxy answered with another protocol");
        return;
    }
    if (m_answer[1] != 0) {
        // The cast keeps a code above 127 from being printed as negative where char is signed.
        Finish("proxy could not connect (SOCKS reply " + std::to_string(static_cast<unsigned char>(m_answer[1])) + ")");
        return;
    }
    // The bound address and port are not used but must still be read, or their bytes would be
    // taken for the first ones from the target. Their size depends on this kind.
    const char kind = m_answer[3];
    if (kind == kSocksIpv4)
        Read(4 + 2, &ProxyTunnel::OnSocksReplyDone);
    else if (kind == kSocksIpv6)
        Read(16 + 2, &ProxyTunnel::OnSocksReplyDone);
    else if (kind == kSocksDomain)
        Read(1, &ProxyTunnel::OnSocksDomainLength);
    else
        Finish("proxy answered with an unknown address kind");
}

void ProxyTunnel::OnSocksDomainLength()
{
    // The cast keeps lengths from 128 to 255 positive, and the 2 is the port: a length of 9 reads
    // 11 more bytes.
    Read(static_cast<unsigned char>(m_answer[0]) + 2u, &ProxyTunnel::OnSocksReplyDone);
}

void ProxyTunnel::OnSocksReplyDone()
{
    Finish({});
}

void ProxyTunnel::Write(std::string bytes, Step next)
{
    // async_write returns before the bytes are sent, so they stay in the member until the handler
    // runs. The next step may then replace them.
    m_request = std::move(bytes);
    asio::async_write(m_socket, asio::buffer(m_request),
                      [self = shared_from_this(), next](const asio::error_code& error, std::size_t) {
                          if (error) {
                              self->Finish("proxy connection lost: " + error.message());
                              return;
                          }
                          (self.get()->*next)();
                      });
}

void ProxyTunnel::Read(std::size_t count, Step next)
{
    // The size set here is the number of bytes asio reads. The previous answer is lost, so a step
    // must take what it needs from m_answer before it calls Read() again.
    m_answer.assign(count, '\0');
    asio::async_read(m_socket, asio::buffer(m_answer),
                     [self = shared_from_this(), next](const asio::error_code& error, std::size_t) {
                         if (error) {
                             self->Finish("proxy closed before answering: " + error.message());
                             return;
                         }
                         (self.get()->*next)();
                     });
}

void ProxyTunnel::Finish(const std::string& error)
{
    // Emptying m_done before the call makes a second Finish() do nothing, even one made from
    // inside the callback, and releases what the callback captured once it returns.
    if (m_done)
        std::exchange(m_done, nullptr)(error);
}

} // namespace pxr9::qkconnect
