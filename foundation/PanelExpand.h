#pragma once
// The positions panel's expansion flag of the current account: [DefaultIndent] btnExpand of
// UserData/<account>/setting.ini ("1" or "0"). A missing folder or key reads as not expanded; the
// first write creates the folder.

// False when the account is unusable as a folder name or the write failed.
bool SetPanelExpand(bool expand);
[[nodiscard]] bool IsPanelExpand();
// True when the user's setting.ini has no [DefaultIndent] section (names compare ignoring case).
[[nodiscard]] bool LacksDefaultIndentSection();
