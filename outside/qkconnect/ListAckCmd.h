#pragma once
// CListAckCmd: a command that carries a list of records after its envelope, as one page of a paged
// list or as the whole list (then finished, with offset and all equal to the count). GetList copies
// the records out in order.

#include "outside/qkconnect/AckRecords.h"
#include "outside/qkconnect/Command.h"
#include "outside/qkconnect/ListRecords.h"

#include <concepts>
#include <vector>

namespace pxr9 {

template <qkconnect::WireRecord Record>
class CListAckCmd : public CCommand
{
public:
    static constexpr std::size_t kHeadSize =
        qkconnect::kHeadSizeOf<qkconnect::CommandEnvelope, qkconnect::ListPageRecord>;

    explicit CListAckCmd(std::uint16_t code, std::uint32_t sequence = 0) : CCommand(code, sequence) {}

    bool GetList(std::vector<Record>& out) const
    {
        out = m_records;
        return true;
    }
    bool GetPosList(std::vector<_st_Data2_Pos>& out) const requires std::same_as<Record, _st_Data2_Pos>
    {
        return GetList(out);
    }
    bool GetList(PXR9_DATA_POSHISTORYLIST& out) const requires std::same_as<Record, _st_Data2_Pos>
    {
        return GetList(out.positions);
    }
    // Today's deals with the page's summary: deals in the page and deals of the whole list.
    bool GetList(PXR9_DATA_DEALTODAYLIST& out) const requires std::same_as<Record, PXR9_DATA_DEAL>
    {
        out.uSize = static_cast<std::int32_t>(m_page.count);
        out.uTotal = static_cast<std::int32_t>(m_page.all);
        return GetList(out.deals);
    }

    // The records of the page, in order, without copying them; valid while the command lives.
    [[nodiscard]] const std::vector<Record>& Records() const { return m_records; }

    // Not 0 on the last page.
    [[nodiscard]] std::uint32_t GetFinished() const { return m_page.finished; }
    // Where the next page starts.
    [[nodiscard]] std::uint32_t GetOffset() const { return m_page.offset; }
    // Records of the whole list, as the server counts them.
    [[nodiscard]] std::uint32_t GetAll() const { return m_page.all; }
    // Position of this page's first record in the whole list.
    [[nodiscard]] std::uint32_t GetStart() const { return m_page.start; }
    // The list's key (the symbol id of a margin-level batch).
    [[nodiscard]] std::uint32_t GetKey() const { return m_page.key; }

protected:
    [[nodiscard]] std::vector<Record>& MutableRecords() { return m_records; }

private:
    bool DecodeContent(qkconnect::PayloadReader& reader) override
    {
        if (!reader.Head(m_page))
            return false;
        // Every record takes at least its own size, so a count beyond the tail is malformed; the
        // check keeps a forged count from reserving memory the payload cannot fill.
        if (m_page.count > reader.TailRemaining() / sizeof(Record))
            return reader.Reject("record count beyond the payload");
        m_records.resize(m_page.count);
        for (Record& record : m_records) {
            if (!reader.Tail(record))
                return false;
        }
        return true;
    }

    qkconnect::ListPageRecord m_page;
    std::vector<Record> m_records;
};

} // namespace pxr9
