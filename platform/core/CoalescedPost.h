#pragma once
// Posting a notice whose handler reads the newest state rather than the message itself (a store's
// "this code changed"): while the same message (window, number, wParam, lParam) posted this way
// still waits in the queue, a repeat adds nothing, as the waiting one stands for it. Once the
// waiting one is taken for delivery, the next repeat is queued again, so a change made while a
// handler runs is never lost. Any thread, as PostMessage.

#include "platform/core/WinTypes.h"

// TRUE when the message was queued or an equal one already waits; FALSE when the window is unknown.
BOOL PostCoalescedMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
