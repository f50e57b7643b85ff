#pragma once
// The messages and result records of the real/demo switch. The login logic runs each web request
// of the switch on a worker thread and posts its result to the main trading dialog: lParam is a
// heap record owned by the message (core::PostPayload; the dialog takes it with TakePayload). A
// message with lParam 0 only hides the waiting window.

#include "platform/core/CString.h"
#include "platform/core/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

// The config-centre sign-on finished (wParam: the request kind 2, 1 or 4; lParam ConfigCenterResult).
inline constexpr UINT WM_CONFIGCENTER_DEMO2REAL = WM_USER + 7701;
inline constexpr UINT WM_CONFIGCENTER_REAL2DEMO = WM_USER + 7702;
inline constexpr UINT WM_CONFIGCENTER_REGREAL = WM_USER + 7704;
// The bound-account query answered (lParam BoundAccountResult): types 3 and 4, type 1, type 2.
inline constexpr UINT WM_BINDACCOUNT_RESULT = WM_USER + 7703;
inline constexpr UINT WM_REAL2DEMO_RESULT = WM_USER + 1009;
inline constexpr UINT WM_DEMO2REAL_RESULT = WM_USER + 1008;
// A new demo account was opened or refused (lParam NewDemoResult).
inline constexpr UINT WM_NEWDEMO_RESULT = WM_USER + 1010;
// The bind request of a real or a demo account answered (lParam BindResult).
inline constexpr UINT WM_BINDREAL_RESULT = WM_USER + 4301;
inline constexpr UINT WM_BINDDEMO_RESULT = WM_USER + 4302;

namespace pxr9::trading::session {

// Request kinds of the config-centre sign-on and types of the bound-account query.
enum SwitchRequestKind : int
{
    kSwitchRealToDemo = 1,
    kSwitchDemoToReal = 2,
    kSwitchLoginWindowQuery = 3,
    kSwitchRegisterReal = 4,
};

struct ConfigCenterResult
{
    int outcome = 0;   // 200 when the transfer succeeded, else 0
    std::string reply; // the reply bytes (UTF-8 JSON)
};

// One account bound to the phone.
struct PhoneAccountRecord
{
    CString account;
    std::uint8_t match = 0; // the stored password matches: no confirmation needed
};

struct BoundAccountResult
{
    int status = 0;
    CString number; // the account to switch to; the phone of the real-account offer
    CString password;
    CString uuid;
    int failed = 0;
    CString errorCode;
    CString errorMessage;
    CString reply;
    int agreed = 0; // passed on as the "already agreed" flag of the real-account offer
    int errorNumber = 0;
    std::uint8_t match = 0;
    std::vector<PhoneAccountRecord> accounts;
};

struct NewDemoResult
{
    int code = 0; // 0 success
    CString account;
    CString password;
    CString errorCode;
    CString errorMessage;
};

struct BindResult
{
    bool real = false;
    CString account;
    CString password;
    CString phone; // demo case
    CString uuid;  // demo case
};

} // namespace pxr9::trading::session
