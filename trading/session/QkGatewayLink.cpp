/*
 * Forwards the trading session's gateway calls to one owned CQkConSession, filling in arguments
 * the link's interface leaves out and converting flags and byte strings to the form the session
 * takes. Nothing is checked or queued on the way, so calls reach the session in the caller's
 * order. Events do not pass through here: the session reports them to the handler given at
 * construction.
 */
#include "trading/session/QkGatewayLink.h"

namespace pxr9::trading::session {

// The list requests are built on *m_session, so the session must be opened first. The declaration
// order of the members ensures that, not the order written here.
QkGatewayLink::QkGatewayLink(IQkConSessionHandler& handler)
    : m_session(CQkConSession::Open(&handler)), m_lists(std::make_unique<QkSessionListRequests>(*m_session))
{
}

void QkGatewayLink::SetTradeData(CTradeDataBase* tradeData)
{
    m_session->SetTradeData(tradeData);
}

void QkGatewayLink::SetSSL(int channel, bool enable, const CString& certificatePath)
{
    m_session->SetSSL(channel, enable ? 1 : 0, certificatePath);
}

void QkGatewayLink::Connect(int channel, const CString& host, WORD port, PROXY_TYPE proxyType, const CString& proxyHost,
                            WORD proxyPort, const CString& proxyUser, const CString& proxyPassword)
{
    m_session->Connect(channel, host, port, proxyType, proxyHost, proxyPort, proxyUser, proxyPassword);
}

void QkGatewayLink::Disconnect(int channel)
{
    m_session->Disconnect(channel);
}

void QkGatewayLink::Close()
{
    m_session->Close();
}

void QkGatewayLink::Login2(const PXR9_USERLOGIN& login)
{
    m_session->Login2(login);
}

void QkGatewayLink::KeepLive(std::uint32_t userId)
{
    m_session->KeepLive(userId);
}

void QkGatewayLink::GetServerTime()
{
    m_session->GetServerTime(0);
}

void QkGatewayLink::InitLoginInfo()
{
    m_session->InitLoginInfo();
}

void QkGatewayLink::LogOut2(std::uint32_t accountId, int companyId)
{
    m_session->LogOut2(accountId, companyId);
}

void QkGatewayLink::SendData(int channel, const std::string& bytes)
{
    // The length travels with the pointer, so the data may contain zero bytes.
    m_session->SendData(channel, bytes.data(), static_cast<int>(bytes.size()));
}

void QkGatewayLink::PendOrder(const PXR9_DATA_ORDER& order)
{
    // The first argument is fixed at 0; callers of the link cannot choose another.
    m_session->PendOrder(0, order);
}

void QkGatewayLink::UpdateOrder(const PXR9_DATA_ORDER& order)
{
    m_session->UpdateOrder(order);
}

void QkGatewayLink::CancelOrder(std::uint32_t orderId, std::uint32_t accountId, std::uint32_t requestId,
                                std::uint32_t groupId)
{
    m_session->CancelOrder(orderId, accountId, requestId, groupId);
}

void QkGatewayLink::UpdatePosition(const _st_Data2_Pos& position, std::uint32_t requestId)
{
    m_session->UpdatePosition(position, requestId);
}

} // namespace pxr9::trading::session
