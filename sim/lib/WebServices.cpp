/*
 * Wires the broker's web services together and runs them behind one server. Start first secures
 * the files on disk, then builds the route groups that need keys or server lists, then mounts
 * every group and starts listening. Any failing step ends Start with false. The server holds
 * references to the groups, so they are members declared before it and are destroyed after it.
 */
#include "sim/lib/WebServices.h"

namespace pxr9::sim {

// Members are initialised in declaration order, m_options first; the others therefore read
// m_options, since the parameter has been moved from. An empty push key falls back to the
// accounts' signing key.
WebServices::WebServices(WebServicesOptions options)
    : m_options(std::move(options)), m_tradeAccounts(m_options.tradeAccounts), m_directory(m_options.customers),
      m_push(m_options.pushSignKey.empty() ? m_options.accounts.signKey : m_options.pushSignKey)
{
}

void WebServices::SetServerLists(std::vector<ServerAddress> tradeServers, std::vector<ServerAddress> marketServers)
{
    m_tradeServers = std::move(tradeServers);
    m_marketServers = std::move(marketServers);
}

WebServices::~WebServices()
{
    Stop();
}

bool WebServices::Start(std::string& error)
{
    if (!EnsureWebCertificates(m_options.dataFolder, m_certificates, error) ||
        !EnsureCentreKeyPair(m_options.dataFolder, m_centreKeys, error))
        return false;
    if (!m_options.centreKeyCopy.empty() && !PublishCentreKey(m_centreKeys, m_options.centreKeyCopy, error))
        return false;
    m_decryptor = std::make_unique<CentreDecryptor>(m_centreKeys.privateKeyFile);
    if (!m_decryptor->IsValid()) {
        error = "cannot read the config centre key " + m_centreKeys.privateKeyFile.string();
        return false;
    }
    m_accountRoutes =
        std::make_unique<WebAccountRoutes>(m_options.accounts, m_directory, *m_decryptor, m_tradeAccounts, m_sessions);
    // The routes take their own copies of the lists, so a list set after this point does not reach
    // them.
    m_serverLists = std::make_unique<WebServerListRoutes>(m_tradeAccounts, m_tradeServers, m_marketServers);
    m_newDemo =
        std::make_unique<WebNewDemoRoutes>(m_directory, m_options.accounts.appKey, m_options.accounts.loginLogicKey);
    m_qr = std::make_unique<WebQrRoutes>(m_tradeAccounts, m_options.qrLoginKey);
    m_binding = std::make_unique<WebBindingRoutes>(m_tradeAccounts, m_options.bindingKey);

    WebServerOptions serverOptions;
    serverOptions.bindAddress = m_options.bindAddress;
    serverOptions.port = m_options.port;
    serverOptions.slowDelay = m_options.slowDelay;
    // With plainHttp both file names stay empty, which WebServer takes as the sign to serve
    // without TLS.
    if (!m_options.plainHttp) {
        serverOptions.certificateFile = m_certificates.certificateFile.string();
        serverOptions.keyFile = m_certificates.keyFile.string();
    }
    m_server = std::make_unique<WebServer>(serverOptions);
    m_server->Mount(*m_accountRoutes);
    m_server->Mount(*m_serverLists);
    m_server->Mount(*m_qr);
    m_server->Mount(*m_binding);
    m_server->Mount(m_version);
    m_server->Mount(m_push);
    m_server->Mount(m_portfolio);
    m_server->Mount(m_ads);
    m_server->Mount(m_messages);
    m_server->Mount(m_reports);
    m_server->Mount(m_signOn);
    m_server->Mount(m_demoPages);
    m_server->Mount(m_usage);
    m_server->Mount(*m_newDemo);
    for (IWebRoutes* routes : m_mounted)
        m_server->Mount(*routes);
    return m_server->Start(error);
}

void WebServices::Stop()
{
    // There is no server to stop before Start has reached the point of making one.
    if (m_server)
        m_server->Stop();
}

} // namespace pxr9::sim
