#pragma once
// CCommand: one command received from the trade server, decoded on the library's thread and
// pushed into the trade store (CTradeDataBase::PushCommand). The UI thread pops it, reads it by
// its code and destroys it. Every command starts with a CommandEnvelope whose sequence is the
// request number the command answers (0 when the server sent it unasked).
//
// A command is built only from a payload that decoded completely: a malformed payload yields no
// command at all (CommandDecoder).

#include "outside/qkconnect/PayloadReader.h"

#include <cstddef>
#include <cstdint>

namespace pxr9 {

class CCommand
{
public:
    virtual ~CCommand() = default;
    CCommand(const CCommand&) = delete;
    CCommand& operator=(const CCommand&) = delete;

    [[nodiscard]] std::uint16_t GetCode() const { return m_code; }
    [[nodiscard]] std::uint32_t GetSequence() const { return m_sequence; }

    // Reads the envelope and the content; false when the payload is malformed (reason in reader).
    bool Decode(qkconnect::PayloadReader& reader);

protected:
    explicit CCommand(std::uint16_t code, std::uint32_t sequence = 0);

private:
    virtual bool DecodeContent(qkconnect::PayloadReader& reader) = 0;

    std::uint16_t m_code;
    std::uint32_t m_sequence;
};

} // namespace pxr9
