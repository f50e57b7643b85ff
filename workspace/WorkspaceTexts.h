#pragma once
// Language text ids of the main view, its pages and the page manager.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace pxr9::workspace::text {

// The text of the id in the current interface language.
CString Load(UINT id);

inline constexpr UINT kFirstDefaultPage = 7218;
inline constexpr UINT kSecondDefaultPage = 7216;
inline constexpr UINT kNewPage = 18308;
inline constexpr UINT kSystemPage = 18312;
inline constexpr UINT kLatestPage = 18316;
inline constexpr UINT kStartMarker = 18304;
inline constexpr UINT kPaneTooSmall = 18736;
inline constexpr UINT kNoPaneToSplit = 18740;
inline constexpr UINT kNoPaneToClose = 18744;
inline constexpr UINT kAskSaveNewPage = 19696;
inline constexpr UINT kQuestionCaption = 18772;
inline constexpr UINT kScreenshotSaved = 26992; // %s: the file's path
inline constexpr UINT kScreenshotCaption = 26988;
// The page manager.
inline constexpr UINT kTitleSave = 16520;
inline constexpr UINT kTitleManage = 15944;
inline constexpr UINT kSaveButton = 18392;
inline constexpr UINT kCancelButton = 15776;
inline constexpr UINT kCloseButton = 15960;
inline constexpr UINT kMoveUp = 15920;
inline constexpr UINT kMoveDown = 15924;
inline constexpr UINT kDelete = 15916;
inline constexpr UINT kNameLabel = 15948;
inline constexpr UINT kListLabel = 15956;
inline constexpr UINT kSetStartPage = 18432;
inline constexpr UINT kRefuseDeleteStart = 18320;
inline constexpr UINT kRefuseDeleteSystem = 18324;
inline constexpr UINT kRefuseDeleteLatest = 18328;
inline constexpr UINT kRefuseDeleteInUse = 18748;
inline constexpr UINT kAskDeleteBefore = 18752;
inline constexpr UINT kAskDeleteAfter = 18756;
inline constexpr UINT kRefuseNameMarker = 18332;
inline constexpr UINT kRefuseNameSystem = 18760;
inline constexpr UINT kRefuseNameLatest = 18336;
inline constexpr UINT kRefuseNameNew = 18340;
inline constexpr UINT kRefuseNameEmpty = 18764;
inline constexpr UINT kAskOverwrite = 18768;
inline constexpr UINT kAskReplaceBefore = 20212;
inline constexpr UINT kAskReplaceAfter = 20220;
inline constexpr UINT kSaveFailed = 18776;
inline constexpr UINT kPageListFull = 18784;
inline constexpr UINT kNoPageSelected = 20052;
// The chart menus and printing.
inline constexpr UINT kUnrestrictedIndicators = 16480;
inline constexpr UINT kViewCombinationThree = 15676; // the main chart and two indicator panes
inline constexpr UINT kViewCombinationFour = 15680;
inline constexpr UINT kViewCombinationFive = 15684;
inline constexpr UINT kNoDefaultPrinter = 18828;
inline constexpr UINT kPrintTitle = 19704;
// Watch-list block requests.
inline constexpr UINT kTooManyBlocks = 25804;
inline constexpr UINT kBlockFull = 26244; // %d: the most codes a block holds

} // namespace pxr9::workspace::text

// Stored page names (the simplified forms; the traditional ones are accepted when comparing).
inline constexpr const wchar_t* kStoredLatestPage = L"最新页面";
inline constexpr const wchar_t* kStoredLatestPageTraditional = L"最新頁面";
inline constexpr const wchar_t* kStoredSystemPage = L"系统页面";
inline constexpr const wchar_t* kStoredSystemPageTraditional = L"系統頁面";
