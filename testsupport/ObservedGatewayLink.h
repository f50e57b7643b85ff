#pragma once
// A gateway link that hands every operation on to another link and shows each trade request to an
// observer first, at the moment it leaves: what was registered and logged before the send is
// already there when the observer looks. UI thread, as the links it wraps.

#include "trading/session/GatewayLink.h"

#include <cstdint>
#include <functional>

namespace pxr9::trading::session::testing {

// One trade request as it leaves: the order (new, close or modify), the position (its new levels)
// or neither (a cancel), and the request's number.
struct LeavingRequest
{
    enum class Operation
    {
        kPendOrder,
        kUpdateOrder,
        kCancelOrder,
        kUpdatePosition,
    };
    Operation operation = Operation::kPendOrder;
    const PXR9_DATA_ORDER* order = nullptr;
    const _st_Data2_Pos* position = nullptr;
    std::uint32_t number = 0;
};

class ObservedGatewayLink final : public IGatewayLink
{
public:
    // `target` must outlive the link; `observer` sees each request before the target gets it.
    ObservedGatewayLink(IGatewayLink& target, std::function<void(const LeavingRequest&)> observer)
        : m_target(target), m_observer(std::move(observer))
    {
    }
    [[nodiscard]] IGatewayLink& Target() const { return m_target; }

    [[nodiscard]] ITradeListRequests& ListRequests() override { return m_target.ListRequests(); }
    void SetTradeData(CTradeDataBase* tradeData) override { m_target.SetTradeData(tradeData); }
    void SetSSL(int channel, bool enable, const CString& path) override { m_target.SetSSL(channel, enable, path); }
    void Connect(int channel, const CString& host, WORD port, PROXY_TYPE type, const CString& proxyHost, WORD proxyPort,
                 const CString& user, const CString& password) override
    {
        m_target.Connect(channel, host, port, type, proxyHost, proxyPort, user, password);
    }
    void Disconnect(int channel) override { m_target.Disconnect(channel); }
    void Close() override { m_target.Close(); }
    void Login2(const PXR9_USERLOGIN& login) override { m_target.Login2(login); }
    void KeepLive(std::uint32_t userId) override { m_target.KeepLive(userId); }
    void GetServerTime() override { m_target.GetServerTime(); }
    void InitLoginInfo() override { m_target.InitLoginInfo(); }
    void LogOut2(std::uint32_t accountId, int companyId) override { m_target.LogOut2(accountId, companyId); }
    void SendData(int channel, const std::string& bytes) override { m_target.SendData(channel, bytes); }

    void PendOrder(const PXR9_DATA_ORDER& order) override
    {
        m_observer({LeavingRequest::Operation::kPendOrder, &order, nullptr, order.requestid});
        m_target.PendOrder(order);
    }
    void UpdateOrder(const PXR9_DATA_ORDER& order) override
    {
        m_observer({LeavingRequest::Operation::kUpdateOrder, &order, nullptr, order.requestid});
        m_target.UpdateOrder(order);
    }
    void CancelOrder(std::uint32_t orderId, std::uint32_t accountId, std::uint32_t requestId,
                     std::uint32_t groupId) override
    {
        m_observer({LeavingRequest::Operation::kCancelOrder, nullptr, nullptr, requestId});
        m_target.CancelOrder(orderId, accountId, requestId, groupId);
    }
    void UpdatePosition(const _st_Data2_Pos& position, std::uint32_t requestId) override
    {
        m_observer({LeavingRequest::Operation::kUpdatePosition, nullptr, &position, requestId});
        m_target.UpdatePosition(position, requestId);
    }

private:
    IGatewayLink& m_target;
    std::function<void(const LeavingRequest&)> m_observer;
};

} // namespace pxr9::trading::session::testing
