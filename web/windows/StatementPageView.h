#pragma once
// The embedded browser view in which the trading disclaimer (trading/session/DlgTradeMZSM.h) shows
// its page. The trading session is built without the browser, so the program installs this maker
// at start. UI thread.

namespace pxr9::web {

// Hands CDlgTradeMZSM the maker of its browser view.
void InstallStatementPageView();

} // namespace pxr9::web
