/*
 * Decoding fills a single record in place, and the getters then only read from it, so they mean
 * something only once the command has been decoded. The named getters are constrained on the
 * record type, so calling one on a command with a different record fails to compile instead of
 * returning wrong data.
 */
#pragma once
// CRecordAckCmd: a command that carries one record after its envelope. GetInfo copies the record
// out; the getters the dispatcher uses by name exist for the records they apply to; Data() gives
// the record itself (the "plain fields" of the small commands).

#include "outside/qkconnect/AccountRecords.h"
#include "outside/qkconnect/AckRecords.h"
#include "outside/qkconnect/Command.h"
#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/SymbolRecords.h"
#include "platform/core/CString.h"

#include <concepts>

namespace pxr9 {

template <qkconnect::WireRecord Record>
class CRecordAckCmd final : public CCommand
{
public:
    // Derived from the envelope and Record together, so it follows a layout change in either.
    static constexpr std::size_t kHeadSize = qkconnect::kHeadSizeOf<qkconnect::CommandEnvelope, Record>;

    explicit CRecordAckCmd(std::uint16_t code, std::uint32_t sequence = 0) : CCommand(code, sequence) {}

    // The reference lives only as long as the command; use GetInfo to keep the data.
    [[nodiscard]] const Record& Data() const { return m_record; }
    // Cannot report failure. Assignment gives each owned text or list in out a slot of its own, so
    // out stays usable after the command is destroyed.
    bool GetInfo(Record& out) const
    {
        out = m_record;
        return true;
    }

    bool GetSymbolInfo(PXR9_DATA_SYMBOL& out) const requires std::same_as<Record, PXR9_DATA_SYMBOL>
    {
        return GetInfo(out);
    }
    bool GetGroupInfo(PXR9_GROUP_INFO& out) const requires std::same_as<Record, PXR9_GROUP_INFO>
    {
        return GetInfo(out);
    }
    bool GetOrderInfo(PXR9_DATA_ORDER& out) const requires std::same_as<Record, PXR9_DATA_ORDER>
    {
        return GetInfo(out);
    }
    bool GetPosInfo(_st_Data2_Pos& out) const requires std::same_as<Record, _st_Data2_Pos> { return GetInfo(out); }
    bool GetDealInfo(PXR9_DATA_DEAL& out) const requires std::same_as<Record, PXR9_DATA_DEAL> { return GetInfo(out); }
    bool GetListVersionInfo(
        PXR9_GROUP_LIST_VERSION_ITEM& out) const requires std::same_as<Record, PXR9_GROUP_LIST_VERSION_ITEM>
    {
        return GetInfo(out);
    }
    bool
    GetSymbolMarginLevel(PXR9_SYMBOL_MARGIN_LEVEL& out) const requires std::same_as<Record, PXR9_SYMBOL_MARGIN_LEVEL>
    {
        return GetInfo(out);
    }
    // Splits the update record into its id and its level; the one-argument overload serves
    // commands whose record is the level itself.
    bool GetSymbolMarginLevel(std::uint32_t& id, PXR9_SYMBOL_MARGIN_LEVEL& out)
        const requires std::same_as<Record, qkconnect::MarginLevelUpdateRecord>
    {
        id = m_record.id;
        out = m_record.level;
        return true;
    }
    [[nodiscard]] std::uint32_t GetDeleteID() const requires std::same_as<Record, qkconnect::ObjectIdRecord>
    {
        return m_record.id;
    }
    [[nodiscard]] CString GetComment() const requires std::same_as<Record, qkconnect::UserLogoutRecord>
    {
        return CString(m_record.comment.Get());
    }
    // The cancelled order, when the command carries it.
    bool GetOrderInfo(PXR9_DATA_ORDER& out) const requires std::same_as<Record, qkconnect::OrderCancelRecord>
    {
        if (m_record.hasdetail == 0)
            return false;
        out = m_record.detail;
        return true;
    }

private:
    // Passes the reader's verdict back, so a record that does not decode fails the whole command.
    bool DecodeContent(qkconnect::PayloadReader& reader) override { return reader.Head(m_record); }

    Record m_record;
};

} // namespace pxr9
