/*
 * Lets trading code drive a live CQkConSession through the IGatewayLink interface. Construction
 * opens the session and builds the list-request object on it; after that, requests go out through
 * the overrides while events come back through the handler. The link owns both objects.
 */
#pragma once
// The gateway link over a real CQkConSession, opened with the handler that receives its events.

#include "outside/qkconnect/QkConSession.h"
#include "trading/QkSessionListRequests.h"
#include "trading/session/GatewayLink.h"

#include <memory>

namespace pxr9::trading::session {

// Channel numbers are handed to the session unconverted, so a mismatch would direct calls at the
// wrong channel; the build stops instead.
static_assert(kTradeChannel == CQkConSession::kTradeChannel && kMarketChannel == CQkConSession::kMarketChannel,
              "the session numbers its channels as the gateway session does");

class QkGatewayLink final : public IGatewayLink
{
public:
    // Opens a session reporting to the handler, which must outlive the link.
    explicit QkGatewayLink(IQkConSessionHandler& handler);

    void SetTradeData(CTradeDataBase* tradeData) override;
    void SetSSL(int channel, bool enable, const CString& certificatePath) override;
    void Connect(int channel, const CString& host, WORD port, PROXY_TYPE proxyType, const CString& proxyHost,
                 WORD proxyPort, const CString& proxyUser, const CString& proxyPassword) override;
    void Disconnect(int channel) override;
    void Close() override;
    void Login2(const PXR9_USERLOGIN& login) override;
    void KeepLive(std::uint32_t userId) override;
    void GetServerTime() override;
    void InitLoginInfo() override;
    void LogOut2(std::uint32_t accountId, int companyId) override;
    void SendData(int channel, const std::string& bytes) override;
    void PendOrder(const PXR9_DATA_ORDER& order) override;
    void UpdateOrder(const PXR9_DATA_ORDER& order) override;
    void CancelOrder(std::uint32_t orderId, std::uint32_t accountId, std::uint32_t requestId,
                     std::uint32_t groupId) override;
    void UpdatePosition(const _st_Data2_Pos& position, std::uint32_t requestId) override;

    // The link keeps ownership, so the reference must not be used after the link is gone.
    [[nodiscard]] ITradeListRequests& ListRequests() override { return *m_lists; }

private:
    // Must stay declared before m_lists: it is then built first and destroyed last, and the list
    // requests never outlive the session they were given.
    std::unique_ptr<CQkConSession> m_session;
    std::unique_ptr<QkSessionListRequests> m_lists;
};

} // namespace pxr9::trading::session
