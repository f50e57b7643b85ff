#pragma once
// The pages the quote board offers, read from the client settings: what the board's page strip
// shows, and what the column editor lists when it is opened without a board. UI thread.

#include "ui/PageWnd.h"

#include <map>

namespace pxr9::quotes {

// The blocks of the [BLOCK] section of qkclt.ini ("blockid<n>", "blockshow<n>" and the block names)
// in order, up to the first block id 0: a shown block becomes a page when it is the watch list (255)
// or its category holds a symbol the user may see. Keyed by page position from 0.
[[nodiscard]] std::map<int, PageInfo> ListBoardPages();

} // namespace pxr9::quotes
