#pragma once
// CItemAccout: the trading account delivered with a login answer (103 bytes, packed; after the
// 24-byte CItemBase, whose id is the account id). The terminal copies it into its own account
// record; the getters return the fields by value.

#include "outside/qkconnect/ItemBase.h"

#include <cstdint>

#pragma pack(push, 1)

class CItemAccout : public CItemBase
{
public:
    [[nodiscard]] std::uint32_t GetUserID() const { return m_uUserID; }
    [[nodiscard]] std::uint32_t GetGroupID() const { return m_uGroupID; }
    [[nodiscard]] std::uint8_t GetEnable() const { return m_byEnable; }
    [[nodiscard]] bool IsCloseOnly() const { return m_byCloseOnly != 0; }
    [[nodiscard]] double GetBalance() const { return m_dBalance; }
    [[nodiscard]] double GetCredit() const { return m_dCredit; }
    [[nodiscard]] double GetBonus() const { return m_dBonus; }
    [[nodiscard]] double GetEquity() const { return m_dEquity; }
    [[nodiscard]] double GetMargin() const { return m_dMargin; }
    [[nodiscard]] double GetFreeMargin() const { return m_dFreeMargin; }
    [[nodiscard]] double GetMarginLevel() const { return m_dMarginLevel; }
    [[nodiscard]] std::uint8_t GetStatus() const { return m_byStatus; }
    [[nodiscard]] std::uint32_t GetLastDealID() const { return m_uLastDealID; }

    // Filled by the server side of the connection (the local broker).
    void SetUserID(std::uint32_t value) { m_uUserID = value; }
    void SetGroupID(std::uint32_t value) { m_uGroupID = value; }
    void SetEnable(std::uint8_t value) { m_byEnable = value; }
    void SetCloseOnly(bool value) { m_byCloseOnly = value ? 1 : 0; }
    void SetBalance(double value) { m_dBalance = value; }
    void SetCredit(double value) { m_dCredit = value; }
    void SetBonus(double value) { m_dBonus = value; }
    void SetEquity(double value) { m_dEquity = value; }
    void SetMargin(double value) { m_dMargin = value; }
    void SetFreeMargin(double value) { m_dFreeMargin = value; }
    void SetMarginLevel(double value) { m_dMarginLevel = value; }
    void SetStatus(std::uint8_t value) { m_byStatus = value; }
    void SetLastDealID(std::uint32_t value) { m_uLastDealID = value; }

private:
    std::uint32_t m_uUserID = 0;
    std::uint32_t m_uGroupID = 0;
    std::uint8_t m_byEnable = 0;
    std::uint8_t m_byCloseOnly = 0; // a byte, not a bool: it is read from the connection as it is
    double m_dBalance = 0;
    double m_dCredit = 0;
    double m_dBonus = 0;
    double m_dEquity = 0;
    double m_dMargin = 0;
    double m_dFreeMargin = 0;
    double m_dMarginLevel = 0;
    std::uint8_t m_byStatus = 0;
    std::uint32_t m_uLastDealID = 0;
    [[maybe_unused]] std::uint32_t m_uReserved95 = 0;
    [[maybe_unused]] std::uint32_t m_uReserved99 = 0;
};

#pragma pack(pop)

static_assert(sizeof(CItemAccout) == 103);
