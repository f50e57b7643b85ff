/*
 * Keeps history requests in arrival order, at most one per request id, and decides which of them a
 * delivery answers. Matching reads the code, and for K-lines the period, out of the raw bytes of
 * both the delivery and the stored request. New requests join at the back and older ones at the
 * front, so dropping from the front loses the oldest first.
 */
#include "outside/barfetch/HeldRequests.h"

#include "outside/barfetch/KDataRecords.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace pxr9::barfetch {
namespace {

// A field of a record given as bytes; nothing when the bytes are too short to hold it.
template <typename Record, typename Field>
std::optional<Field> FieldOf(std::span<const std::uint8_t> bytes, Field Record::*field)
{
    // The whole record must be present, even if the wanted field lies near its start.
    if (bytes.size() < sizeof(Record))
        return std::nullopt;
    Record record;
    // Copied rather than cast, since the bytes need not be aligned for Record.
    std::memcpy(&record, bytes.data(), sizeof record);
    return record.*field;
}

} // namespace

// Two empty optionals compare equal, so a delivery and a request that are both too short would
// match; the has_value() test at the end of each case rules that out.
bool AnswersRequest(FeedCommand delivery, std::span<const std::uint8_t> payload, const HeldRequest& request)
{
    const std::span<const std::uint8_t> asked(request.payload);
    switch (delivery) {
    case FeedCommand::KLineData:
        return request.command == FeedCommand::KLine &&
               FieldOf(payload, &KLineDelivery::nCodeId) == FieldOf(asked, &KLineRequest::nCodeId) &&
               FieldOf(payload, &KLineDelivery::nKLineType) == FieldOf(asked, &KLineRequest::nKLineType) &&
               FieldOf(asked, &KLineRequest::nCodeId).has_value();
    case FeedCommand::UptrendData:
        return request.command == FeedCommand::Uptrend &&
               FieldOf(payload, &UptrendDelivery::nCodeId) == FieldOf(asked, &UptrendRequest::nCodeId) &&
               FieldOf(asked, &UptrendRequest::nCodeId).has_value();
    case FeedCommand::TickData:
        return request.command == FeedCommand::Tick &&
               FieldOf(payload, &TickDelivery::nCodeId) == FieldOf(asked, &TickRequest::nCodeId) &&
               FieldOf(asked, &TickRequest::nCodeId).has_value();
    default:
        return false;
    }
}

// The entry with the same id goes first, so a repeated request moves to the back and does not push
// out another one when the queue is full.
void HeldRequests::Hold(HeldRequest request)
{
    std::erase_if(m_requests, [&](const HeldRequest& held) { return held.requestId == request.requestId; });
    if (m_requests.size() == kMaxHeld)
        m_requests.pop_front();
    m_requests.push_back(std::move(request));
}

// Where an id is in both sets, the one already held is newer and wins. With 100 held and 40 older
// ones of other ids, the total is 140 and the 12 oldest, all from the older set, are dropped.
void HeldRequests::HoldOlder(std::vector<HeldRequest> older)
{
    std::erase_if(older, [this](const HeldRequest& request) {
        return std::ranges::any_of(m_requests,
                                   [&](const HeldRequest& held) { return held.requestId == request.requestId; });
    });
    m_requests.insert(m_requests.begin(), std::make_move_iterator(older.begin()), std::make_move_iterator(older.end()));
    while (m_requests.size() > kMaxHeld)
        m_requests.pop_front();
}

void HeldRequests::ForgetAnswered(FeedCommand delivery, std::span<const std::uint8_t> payload)
{
    std::erase_if(m_requests, [&](const HeldRequest& held) { return AnswersRequest(delivery, payload, held); });
}

void HeldRequests::ForgetRequest(std::int32_t requestId)
{
    std::erase_if(m_requests, [&](const HeldRequest& held) { return held.requestId == requestId; });
}

std::vector<HeldRequest> HeldRequests::TakeAll()
{
    std::vector<HeldRequest> taken(std::make_move_iterator(m_requests.begin()),
                                   std::make_move_iterator(m_requests.end()));
    // Moving the elements out leaves emptied requests in the deque, so they have to be removed as
    // well.
    m_requests.clear();
    return taken;
}

} // namespace pxr9::barfetch
