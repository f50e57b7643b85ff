#pragma once
// The feed's own record of its live quotes, so a test can hold what a terminal received against
// what was sent: quotes sent to connections, quotes held back because a connection still had too
// much unsent (its reader is slower than the feed), in all and per code. Used on the feed's thread.

#include <cstdint>
#include <unordered_map>

namespace pxr9::sim {

class QuoteStats final
{
public:
    struct Counts
    {
        std::uint64_t sent = 0;
        std::uint64_t heldBack = 0;
    };

    void CountSent(std::int32_t codeId);
    void CountHeldBack(std::int32_t codeId);
    void Reset();

    [[nodiscard]] const Counts& Total() const { return m_total; }
    // Zeros for a code that had no quote.
    [[nodiscard]] Counts Of(std::int32_t codeId) const;
    // How many codes had a quote sent or held back.
    [[nodiscard]] std::size_t Codes() const { return m_byCode.size(); }

private:
    Counts m_total;
    std::unordered_map<std::int32_t, Counts> m_byCode;
};

} // namespace pxr9::sim
