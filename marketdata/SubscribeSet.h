#pragma once
// CSubscribeSet: the codes whose live quotes the windows want, with a reference count per code,
// and the list last sent to the market library. Windows add and release references (usually on
// the UI thread; the dictionary adds the yuan quote on the feed's thread), so the set has a lock.

#include <map>
#include <mutex>
#include <span>
#include <vector>

class CSubscribeSet
{
public:
    // Owner 0 bypasses the owner marks; any other owner updates once until its mark is reset.
    static constexpr int kNoOwner = 0;

    // Adds `delta` (+1 or -1) to the count of every code > 0 of the list (counts never go below 0;
    // a new code starts at max(delta, 0)). With `withCross`, the code's cross code (from the trade
    // side) is counted the same way. Codes with count 0 stay in the map.
    void Update(int delta, bool withCross, int owner, std::span<const int> codeIds);

    // The codes with a count above 0, ascending.
    [[nodiscard]] std::vector<int> GetSubscribedCodes() const;
    // Whether `codes` equals the last-sent list as a set of the same length.
    [[nodiscard]] bool IsSameAsLastSent(const std::vector<int>& codes) const;
    void SetLastSent(std::vector<int> codes);
    [[nodiscard]] int GetCount(int codeId) const;

private:
    void AddToCount(int codeId, int delta);

    mutable std::mutex m_mutex;
    std::map<int, int> m_counts;     // code id -> reference count
    std::map<int, int> m_ownerMarks; // owner id -> mark
    std::vector<int> m_lastSent;
};
