/*
 * Decodes a received command: the common envelope first, then the derived class's content, and
 * last the reader's closing check, which runs only if the content decoded.
 */
#include "outside/qkconnect/Command.h"

#include "outside/qkconnect/AckRecords.h"

namespace pxr9 {

CCommand::CCommand(std::uint16_t code, std::uint32_t sequence) : m_code(code), m_sequence(sequence) {}

bool CCommand::Decode(qkconnect::PayloadReader& reader)
{
    qkconnect::CommandEnvelope envelope;
    if (!reader.Head(envelope))
        return false;
    m_sequence = envelope.sequence;
    return DecodeContent(reader) && reader.Finish();
}

} // namespace pxr9
