#pragma once
// CAppMessenger: the process-wide record through which the trading module reports its state to the
// window that started it (the login window), with the account and environment texts and the sound
// state of the trade windows.
//
// Until the trading module's start function arms it, the record posts to no window. Messages
// posted to the target (the message id is WM_LOGIN_TRADE_STATE once armed):
//   wParam 0 or 1, lParam a CString* status text, owned by the message (PostStatusText; the
//                   receiver takes it with pxr9::core::TakePayload<CString>);
//   wParam 2, lParam 1: the trade side is logged in;
//   wParam 3, lParam 0, 1 or 2: a login-state code.
// The record is read and written on the UI thread; posting is thread-safe.

#include "platform/core/CString.h"
#include "platform/core/Messages.h"
#include "platform/core/WinTypes.h"

// Posted by the trading module to the login window (see above); the login window handles it.
inline constexpr UINT WM_LOGIN_TRADE_STATE = WM_USER + 107;

class CAppMessenger final
{
public:
    // The trading module's start function: report to `target` from now on, for `account`.
    void Arm(HWND target, const CString& account);
    [[nodiscard]] CString GetText() const { return m_strText; }

    // Posts (wParam, lParam) to the target; FALSE when not armed or the window is gone.
    BOOL PostState(WPARAM wParam, LPARAM lParam) const;
    // Posts a status line (wParam 0 or 1) whose text the receiver takes over.
    BOOL PostStatusText(WPARAM wParam, const CString& text) const;

    HWND m_hTarget = nullptr;  // the window that receives the state messages
    UINT m_nMessage = 0;       // the message posted to it
    CString m_strText;         // the account given when armed
    CString m_strEnv;          // "Real" or "Demo", written by the real/demo switch
    int m_nSoundEnabled = 1;   // trade windows play their sounds only while not 0
    int m_nLastSoundKind = -1; // the kind of the last trade sound
};

// The record, created on first call (thread-safe) and destroyed at process exit.
[[nodiscard]] CAppMessenger* GetAppMessenger();
