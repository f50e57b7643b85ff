#pragma once
// CGroupListAckCmd: a page of the group symbol list or of the group trade-time list. Besides the
// page itself, each of the two lists has its page buffer (static members, one set per list): the
// raw list gathered from the pages merged so far, which the terminal stores once the list is
// complete and later feeds back through DecodeEx instead of asking the server again.
//
// The page buffers are used on the UI thread only (the dispatcher merges pages there).

#include "outside/qkconnect/CommandCodes.h"
#include "outside/qkconnect/ListAckCmd.h"
#include "outside/qkconnect/ProtocolListBuffer.h"
#include "outside/qkconnect/SymbolRecords.h"

#include <span>
#include <string>
#include <vector>

namespace pxr9 {

template <qkconnect::WireRecord Record, qkconnect::ProtocolListKind Kind>
class CGroupListAckCmd final : public CListAckCmd<Record>
{
public:
    // sequence: 0 for an object that only decodes a stored buffer.
    explicit CGroupListAckCmd(std::uint32_t sequence = 0)
        : CListAckCmd<Record>(Kind == qkconnect::ProtocolListKind::GroupSymbols ? CMD_GROUP_SYMBOL_LIST
                                                                                : CMD_GROUP_TRADETIME_LIST,
                              sequence)
    {
    }
    CGroupListAckCmd(std::uint16_t code, std::uint32_t sequence) : CListAckCmd<Record>(code, sequence) {}

    // The raw list buffer (ProtocolListBuffer.h); empty after ResetBuf.
    inline static std::vector<std::uint8_t> m_s_pList;
    // Records merged into the buffer, records of the whole list, where the next page starts.
    inline static std::uint32_t m_s_uRevSize = 0;
    inline static std::uint32_t m_s_uAllSize = 0;
    inline static std::uint32_t m_s_uOffset = 0;

    // Empties the page buffer of this list.
    static void ResetBuf()
    {
        m_s_pList.clear();
        m_s_uRevSize = 0;
        m_s_uAllSize = 0;
        m_s_uOffset = 0;
    }

    // Merges this page into the page buffer. False when the page does not continue the buffer
    // (it starts elsewhere than after the records merged so far); the buffer is then unchanged.
    bool Depack() const
    {
        if (this->GetStart() != m_s_uRevSize)
            return false;
        qkconnect::AppendProtocolList<Record>(m_s_pList, Kind, this->Records(), this->GetAll());
        m_s_uRevSize += static_cast<std::uint32_t>(this->Records().size());
        m_s_uAllSize = this->GetAll();
        m_s_uOffset = this->GetOffset();
        return true;
    }

    // Makes this object's list the records of a stored buffer; false (list emptied) when the buffer
    // is not a complete, well-formed list of this kind.
    bool DecodeEx(std::span<const std::uint8_t> buffer)
    {
        std::string error;
        return qkconnect::ReadProtocolList<Record>(buffer, Kind, this->MutableRecords(), error);
    }
};

using CGroupSymbolListAckCmd = CGroupListAckCmd<PXR9_DATA_SYMBOL, qkconnect::ProtocolListKind::GroupSymbols>;
using CGroupTradeTimeListAckCmd = CGroupListAckCmd<PXR9_TRADETIME_INFO, qkconnect::ProtocolListKind::GroupTradeTimes>;

} // namespace pxr9
