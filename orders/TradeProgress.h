#pragma once
// The progress texts a trade window cycles through while it waits for the server's answer (three
// texts, one step every 300 ms). The step counter is shared by every trade window, so two waiting
// windows show the same step. UI thread.

#include "platform/core/CString.h"

namespace pxr9::orders {

inline constexpr unsigned kProgressIntervalMs = 300;

// The language id of the current step's text; the counter then moves on.
[[nodiscard]] unsigned NextProgressTextId();
// The text of the current step; the counter then moves on.
[[nodiscard]] CString NextProgressText();
// Starts the cycle again from its first text.
void ResetProgress();

} // namespace pxr9::orders
