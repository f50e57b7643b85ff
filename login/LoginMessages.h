#pragma once
// The messages the login logic posts to windows. Each is posted from a worker thread; lParam is an
// owned payload (core::PostPayload; the handler takes it with core::TakePayload) or 0.

#include "platform/core/Messages.h"

// The phone's account numbers arrived (lParam std::string "a|b|", empty when none or on failure).
inline constexpr UINT WM_PHONE_ACCOUNTS = WM_USER + 5602;
// The login by phone decided (lParam pxr9::login::LoginByPhoneResult).
inline constexpr UINT WM_LOGIN_RESULT = WM_USER + 907;
// A bind of a real / demo account answered (lParam pxr9::login::BindCustomerResult).
inline constexpr UINT WM_BIND_REAL_RESULT = WM_USER + 4301;
inline constexpr UINT WM_BIND_DEMO_RESULT = WM_USER + 4302;
// A customer lookup for the real/demo switch answered (wParam the request mode, lParam
// pxr9::login::CustomerLookupReply).
inline constexpr UINT WM_CUSTOMER_LOOKUP_RESULT = WM_USER + 5603;
// The broker's server-list service answered (wParam the request's tag, lParam std::string, the
// reply text; empty when no reply came): as the backup trade list, the backup market list, or the
// account's own server list.
inline constexpr UINT WM_SERVERLIST_BACKUP = WM_USER + 2000;
inline constexpr UINT WM_SERVERLIST_MARKET = WM_USER + 2001;
inline constexpr UINT WM_SERVERLIST_USER = WM_USER + 2002;
