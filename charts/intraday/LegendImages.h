#pragma once
// The pictures the charts' legends share: the check box of a legend line (two states: unchecked,
// checked), in a light and a dark version. Loaded once, on first use, from the image folders of
// the two styles. UI thread only.

class CImageObj;

namespace pxr9::intraday {

[[nodiscard]] const CImageObj& LegendCheckBox(bool whiteStyle);

} // namespace pxr9::intraday
