#pragma once
// CodeBriefIndex: what the quote path asks of every code (its category key and price digits), in a
// table that never changes once built, so any thread may read it without a lock. Open addressing
// over a power-of-two table at most half full: a look-up costs a probe or two and no division.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace pxr9::marketdata {

struct CodeBrief
{
    int categoryKey = 0;
    int digits = 0;
};

class CodeBriefIndex final
{
public:
    CodeBriefIndex();
    explicit CodeBriefIndex(const std::unordered_map<int, CodeBrief>& briefs);

    // The code's brief; null for a code the table does not hold.
    [[nodiscard]] const CodeBrief* Find(int codeId) const;

private:
    struct Slot
    {
        int codeId = 0;
        bool used = false;
        CodeBrief brief;
    };

    [[nodiscard]] std::size_t Home(int codeId) const;

    std::vector<Slot> m_slots; // a power of two, with at least one free slot
};

} // namespace pxr9::marketdata
