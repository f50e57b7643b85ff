#pragma once
// The messages between the update task and the wizard, and the wizard's own button messages.

#include "platform/core/Messages.h"

// Posted by the task's sink (worker thread): wParam 1 for a failure text; lParam a std::string
// payload (UTF-8) the handler takes.
inline constexpr UINT WM_UPDATE_STATUS = WM_USER + 492;
// Posted by the task's sink: the package is installed.
inline constexpr UINT WM_UPDATE_DONE = WM_USER + 494;
// Posted by the task's sink: every address failed.
inline constexpr UINT WM_UPDATE_FAILED = WM_USER + 495;
// Posted by the task's sink after each downloaded piece: wParam total bytes (-1 unknown, as
// WPARAM), lParam bytes done.
inline constexpr UINT WM_UPDATE_PROGRESS = WM_USER + 501;
// Posted by the buttons and Enter (UI thread).
inline constexpr UINT WM_UPDATE_START = WM_USER + 502;
inline constexpr UINT WM_UPDATE_RESTART = WM_USER + 503;
inline constexpr UINT WM_UPDATE_CANCEL = WM_USER + 504;
inline constexpr UINT WM_UPDATE_RETRY = WM_USER + 505;
// Posted by the task's sink when the task enters a phase: wParam the UpdatePhase; lParam 0.
inline constexpr UINT WM_UPDATE_PHASE = WM_USER + 506;
// Posted by the task's sink when the task has returned (after its last status): the worker may be
// joined.
inline constexpr UINT WM_UPDATE_TASK_ENDED = WM_USER + 507;
// Posted by the OK button of the updater's message box to the box (UI thread).
inline constexpr UINT WM_UPDATE_MESSAGE_OK = WM_USER + 508;
