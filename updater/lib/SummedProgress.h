#pragma once
// The progress of an update that downloads several packages one after the other, as bytes and a
// total over the whole update rather than per package. The packages' sizes are measured before the
// first download; a package's own announced length replaces its measured size once its download
// answers, and a finished package counts with the bytes it really had, so the total stays right
// when an address other than the measured one delivered.

#include <cstdint>
#include <utility>
#include <vector>

namespace pxr9::updater {

class SummedProgress final
{
public:
    // One measured size per package, in download order (-1 where unknown). Without sizes (a single
    // package, not measured) each report passes through unchanged.
    explicit SummedProgress(std::vector<std::int64_t> measuredSizes = {}) : m_measured(std::move(measuredSizes)) {}

    // Package `index` (0 first) reports its own total (-1 when unannounced) and bytes done; answers
    // the total over the whole update (-1 while unknown) and the bytes done of the whole update.
    [[nodiscard]] std::pair<std::int64_t, std::int64_t> Report(std::size_t index, std::int64_t packageTotal,
                                                               std::int64_t packageDone) const;
    // Package `index` is complete with `bytes`.
    void Complete(std::size_t index, std::int64_t bytes);

private:
    std::vector<std::int64_t> m_measured;
    std::vector<std::int64_t> m_completed; // bytes of the finished packages, in order
};

} // namespace pxr9::updater
