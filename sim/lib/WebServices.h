#pragma once
// Everything the broker serves over the web, on one HTTPS server: the account services (phone
// accounts, config centre, login API), the server lists, the version and domain services, the push
// messages, the portfolio store, the advertisement store, the message service, the report pages with
// their sign-on, the demo pages the environments name, the usage statistics. The TLS
// certificate and the config centre's key pair live in the data folder (made on first start).
// Other modules of the broker mount their routes with Mount before Start.

#include "sim/lib/TradeAccounts.h"
#include "sim/lib/WebAccountRoutes.h"
#include "sim/lib/WebAdRoutes.h"
#include "sim/lib/WebBindingRoutes.h"
#include "sim/lib/WebCentreKeys.h"
#include "sim/lib/WebCertificates.h"
#include "sim/lib/WebDemoPages.h"
#include "sim/lib/WebDirectory.h"
#include "sim/lib/WebMessageRoutes.h"
#include "sim/lib/WebNewDemoRoutes.h"
#include "sim/lib/WebPortfolioRoutes.h"
#include "sim/lib/WebPushRoutes.h"
#include "sim/lib/WebQrRoutes.h"
#include "sim/lib/WebReportRoutes.h"
#include "sim/lib/WebServer.h"
#include "sim/lib/WebServerListRoutes.h"
#include "sim/lib/WebSignOnRoutes.h"
#include "sim/lib/WebUsageRoutes.h"
#include "sim/lib/WebVersionRoutes.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pxr9::sim {

struct WebServicesOptions
{
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = 0;           // 0: any free port
    std::filesystem::path dataFolder; // certificates and keys
    // Where the config centre's public key is copied for the terminal; empty: no copy.
    std::filesystem::path centreKeyCopy;
    bool plainHttp = false; // serve without TLS (only to show the terminal refuses it)
    std::chrono::milliseconds slowDelay{5000};
    WebAccountOptions accounts;
    std::string pushSignKey; // the push-message requests' signing key
    std::vector<TradeAccount> tradeAccounts = TradeAccounts::StandardSet();
    std::vector<WebCustomer> customers = WebDirectory::StandardSet();
    // The key of the QR-code login's tokens (the terminal's config/keys.ini "qr-login-key-1").
    std::string qrLoginKey = "Pxr9QrLoginKey01";
    // The key of the account-binding service's values (the terminal's config/keys.ini
    // "login-logic-iv").
    std::string bindingKey = "9868049078571713";
};

class WebServices final
{
public:
    explicit WebServices(WebServicesOptions options);
    ~WebServices();
    WebServices(const WebServices&) = delete;
    WebServices& operator=(const WebServices&) = delete;

    // Adds a module's routes; only before Start. The routes must outlive the services.
    void Mount(IWebRoutes& routes) { m_mounted.push_back(&routes); }
    // The gateway and feed servers the server lists name; only before Start.
    void SetServerLists(std::vector<ServerAddress> tradeServers, std::vector<ServerAddress> marketServers);
    // Makes the certificates and keys when missing, mounts every group and starts serving.
    [[nodiscard]] bool Start(std::string& error);
    void Stop();

    [[nodiscard]] std::uint16_t Port() const { return m_server ? m_server->Port() : 0; }
    [[nodiscard]] std::string BaseUrl() const { return m_server ? m_server->BaseUrl() : std::string(); }
    [[nodiscard]] const WebCertificateFiles& Certificates() const { return m_certificates; }
    [[nodiscard]] const CentreKeyFiles& CentreKeys() const { return m_centreKeys; }
    // Only after Start.
    [[nodiscard]] WebServer& Server() { return *m_server; }
    [[nodiscard]] WebVersionRoutes& Version() { return m_version; }
    [[nodiscard]] const WebAdRoutes& Ads() const { return m_ads; }
    [[nodiscard]] WebQrRoutes& Qr() { return *m_qr; }
    [[nodiscard]] WebSessionBook& Sessions() { return m_sessions; }
    [[nodiscard]] const WebPortfolioRoutes& Portfolio() const { return m_portfolio; }
    [[nodiscard]] const WebSignOnRoutes& SignOn() const { return m_signOn; }

private:
    const WebServicesOptions m_options;
    const TradeAccounts m_tradeAccounts;
    WebDirectory m_directory;
    WebCertificateFiles m_certificates;
    CentreKeyFiles m_centreKeys;
    std::unique_ptr<CentreDecryptor> m_decryptor;
    std::vector<ServerAddress> m_tradeServers;
    std::vector<ServerAddress> m_marketServers;
    std::unique_ptr<WebAccountRoutes> m_accountRoutes;
    std::unique_ptr<WebServerListRoutes> m_serverLists;
    std::unique_ptr<WebNewDemoRoutes> m_newDemo;
    std::unique_ptr<WebQrRoutes> m_qr;
    std::unique_ptr<WebBindingRoutes> m_binding;
    WebPushRoutes m_push;
    WebSessionBook m_sessions; // before the routes that use it
    WebPortfolioRoutes m_portfolio{m_sessions};
    WebVersionRoutes m_version;
    WebAdRoutes m_ads;
    WebMessageRoutes m_messages;
    WebReportRoutes m_reports{m_tradeAccounts};
    WebSignOnRoutes m_signOn{m_sessions, m_tradeAccounts};
    WebDemoPages m_demoPages;
    WebUsageRoutes m_usage;
    std::vector<IWebRoutes*> m_mounted;
    std::unique_ptr<WebServer> m_server;
};

} // namespace pxr9::sim
