/*
 * Supplies the numbers that programs and controls exchange: style bits given at creation, messages
 * sent to a control, and notification codes sent back to the parent. A number has meaning only
 * together with the kind of control, since the same values recur from group to group. Codes for
 * WM_COMMAND are small enough for 16 bits, while those for WM_NOTIFY count down from zero in
 * unsigned arithmetic. Some styles are single bits to test with &, others are values of a field
 * that must be masked and compared.
 */
#pragma once
// Styles, messages and notification codes of the standard controls, with their Windows values.

#include "platform/gui/WindowTypes.h"

// Static.
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_NOTIFY = 0x0100;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
// The low five bits hold one type, not flags: mask first, then compare. A style of 0x0301 & 0x001F
// gives 1, which is SS_CENTER; SS_NOTIFY and SS_CENTERIMAGE lie outside the mask.
inline constexpr DWORD SS_TYPEMASK = 0x001F;
inline constexpr DWORD SS_NOPREFIX = 0x0080;
inline constexpr DWORD SS_CENTERIMAGE = 0x0200;
// Same value as BN_CLICKED, so a WM_COMMAND handler tells a static from a button by the control
// id.
inline constexpr UINT STN_CLICKED = 0;
inline constexpr UINT STN_DBLCLK = 1;

// Buttons.
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
// On Windows the AUTO kinds change their own check mark on a click; the plain kinds leave that to
// the parent.
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_RADIOBUTTON = 0x0004;
inline constexpr DWORD BS_3STATE = 0x0005;
inline constexpr DWORD BS_AUTO3STATE = 0x0006;
inline constexpr DWORD BS_GROUPBOX = 0x0007;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
inline constexpr DWORD BS_OWNERDRAW = 0x000B;
// Button kinds are numbers, not bits: BS_AUTOCHECKBOX (3) contains the bits of BS_DEFPUSHBUTTON
// (1) and BS_CHECKBOX (2). Compare style & BS_TYPEMASK; for 0x1003 it gives 3, a check box with
// BS_PUSHLIKE.
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD BS_LEFTTEXT = 0x0020;
inline constexpr DWORD BS_PUSHLIKE = 0x1000;
inline constexpr DWORD BS_FLAT = 0x8000;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT BST_UNCHECKED = 0x0000;
inline constexpr UINT BST_CHECKED = 0x0001;
inline constexpr UINT BST_INDETERMINATE = 0x0002;
// A separate bit beside the check state, which takes the values 0 to 2: a state of 0x0005 is
// checked and held down.
inline constexpr UINT BST_PUSHED = 0x0004;
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT BN_DOUBLECLICKED = 5;

// Edit.
inline constexpr DWORD ES_LEFT = 0x0000;
// Left alignment is zero and cannot be tested for; it is the absence of both this and ES_RIGHT.
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;
// Edit codes start at 0x0100, clear of the one-digit codes of buttons, lists and combo boxes.
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;
// On Windows this comes before the edit shows the changed text, and EN_CHANGE after.
inline constexpr UINT EN_UPDATE = 0x0400;
inline constexpr UINT EN_MAXTEXT = 0x0501;
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;

// Combo box.
inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
// Equal to CBS_SIMPLE | CBS_DROPDOWN, so a bit test for CBS_DROPDOWN is also true for a plain
// list. Compare the low two bits as a whole to learn whether there is an edit field.
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT CBN_DBLCLK = 2;
// The focus codes differ from the list box's: 3 and 4 here, 4 and 5 there. A 4 means focus lost
// from a combo box but focus gained by a list box.
inline constexpr UINT CBN_SETFOCUS = 3;
inline constexpr UINT CBN_KILLFOCUS = 4;
inline constexpr UINT CBN_EDITCHANGE = 5;
inline constexpr UINT CBN_EDITUPDATE = 6;
inline constexpr UINT CBN_DROPDOWN = 7;
inline constexpr UINT CBN_CLOSEUP = 8;
inline constexpr UINT CBN_SELENDOK = 9;
// Negative, so it cannot be mistaken for an index, which starts at 0; as a current selection it
// means that none is chosen.
inline constexpr int CB_ERR = -1;

// List box.
inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
// A bit apart from LBS_MULTIPLESEL: on Windows this one selects ranges with Shift and Ctrl, the
// other toggles each clicked row.
inline constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT LBN_DBLCLK = 2;
inline constexpr UINT LBN_SETFOCUS = 4;
inline constexpr UINT LBN_KILLFOCUS = 5;
inline constexpr int LB_ERR = -1;

// Scroll bar control: see SBS_* in WindowTypes.h.

// Common notifications (WM_NOTIFY codes).
inline constexpr UINT NM_FIRST = 0U;
// The subtraction wraps by the rules of unsigned arithmetic: 0 - 2 is 0xFFFFFFFE. Keep these codes
// in UINT; cut down to a WORD they no longer match.
inline constexpr UINT NM_CLICK = NM_FIRST - 2;
inline constexpr UINT NM_DBLCLK = NM_FIRST - 3;
inline constexpr UINT NM_RETURN = NM_FIRST - 4;
inline constexpr UINT NM_RCLICK = NM_FIRST - 5;
inline constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
inline constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
inline constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;

// List view.
inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SMALLICON = 0x0002;
// The view kind is the low two bits taken together: LVS_LIST is 3, which includes the bits of both
// LVS_REPORT and LVS_SMALLICON.
inline constexpr DWORD LVS_LIST = 0x0003;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
// Extended styles are a set of their own and must not be mixed into the window style:
// LVS_EX_CHECKBOXES and LVS_SINGLESEL are both 0x0004.
inline constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x00000004;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
inline constexpr UINT LVN_FIRST = 0U - 100U;
// On Windows this is sent before the change and a nonzero answer refuses it; LVN_ITEMCHANGED
// follows once the change is made.
inline constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
inline constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
inline constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
inline constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
inline constexpr UINT LVN_ODCACHEHINT = LVN_FIRST - 13;
inline constexpr UINT LVN_BEGINLABELEDITW = LVN_FIRST - 75;
inline constexpr UINT LVN_ENDLABELEDITW = LVN_FIRST - 76;
inline constexpr UINT LVN_GETDISPINFOW = LVN_FIRST - 77;
// Codes count downwards, so the last is the smallest number: a range test reads code <= LVN_FIRST
// && code >= LVN_LAST.
inline constexpr UINT LVN_LAST = LVN_FIRST - 99;
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
// LVIF_ bits say which fields of an item record count, while LVIS_ bits are the item's state
// itself; LVIF_TEXT and LVIS_FOCUSED are both 1.
inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_STATE = 0x0008;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;
// Zero sets no condition, so it cannot be found with a bit test.
inline constexpr UINT LVNI_ALL = 0x0000;
// Parts of a row or sub-item (GetItemRect, GetSubItemRect).
inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;
inline constexpr UINT LVNI_SELECTED = 0x0002;

// Tree view.
inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
inline constexpr DWORD TVS_CHECKBOXES = 0x0100;
inline constexpr UINT TVN_FIRST = 0U - 400U;
inline constexpr UINT TVN_SELCHANGINGW = TVN_FIRST - 50;
inline constexpr UINT TVN_SELCHANGEDW = TVN_FIRST - 51;
inline constexpr UINT TVN_ITEMEXPANDEDW = TVN_FIRST - 55;
inline constexpr UINT TVN_ITEMEXPANDINGW = TVN_FIRST - 54;
// The plain names are the wide-character codes, so either spelling matches the same notification.
inline constexpr UINT TVN_SELCHANGING = TVN_SELCHANGINGW;
inline constexpr UINT TVN_SELCHANGED = TVN_SELCHANGEDW;
inline constexpr UINT TVN_ITEMEXPANDING = TVN_ITEMEXPANDINGW;
inline constexpr UINT TVN_ITEMEXPANDED = TVN_ITEMEXPANDEDW;
inline constexpr UINT TVC_UNKNOWN = 0x0000;
inline constexpr UINT TVC_BYMOUSE = 0x0001;
inline constexpr UINT TVC_BYKEYBOARD = 0x0002;
// The item bits resemble the list view's but are a separate set, with image and handle bits that
// the LVIF_ group above does not have.
inline constexpr UINT TVIF_TEXT = 0x0001;
inline constexpr UINT TVIF_IMAGE = 0x0002;
inline constexpr UINT TVIF_PARAM = 0x0004;
inline constexpr UINT TVIF_STATE = 0x0008;
inline constexpr UINT TVIF_HANDLE = 0x0010;
inline constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_BOLD = 0x0010;
inline constexpr UINT TVIS_EXPANDED = 0x0020;
inline constexpr int TVSIL_NORMAL = 0;
inline constexpr UINT TVHT_NOWHERE = 0x0001;
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEMINDENT = 0x0008;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
inline constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
inline constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
inline constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL;
inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
// Equal to TVE_COLLAPSE | TVE_EXPAND, so compare the whole value; a test for the expand bit would
// also catch a toggle.
inline constexpr UINT TVE_TOGGLE = 0x0003;
// These relations are numbers, not flags: TVGN_PARENT (3) is not TVGN_NEXT and TVGN_PREVIOUS
// together.
inline constexpr UINT TVGN_ROOT = 0x0000;
inline constexpr UINT TVGN_NEXT = 0x0001;
inline constexpr UINT TVGN_PREVIOUS = 0x0002;
inline constexpr UINT TVGN_PARENT = 0x0003;
inline constexpr UINT TVGN_CHILD = 0x0004;
// The caret is the selected item.
inline constexpr UINT TVGN_CARET = 0x0009;

// Tab control.
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr UINT TCN_FIRST = 0U - 550U;
inline constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
// On Windows this comes first and can be refused by the parent; TCN_SELCHANGE reports the page
// already switched.
inline constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

// Up-down (spin) control.
inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;
inline constexpr DWORD UDS_HORZ = 0x0040;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x0080;
inline constexpr UINT UDN_FIRST = 0U - 721U;
// On Windows this is sent before the position moves, and a nonzero answer stops the move.
inline constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;
// This form packs both limits into one lParam as 16-bit halves; UDM_SETRANGE32 passes them as full
// integers in wParam and lParam.
inline constexpr UINT UDM_SETRANGE = WM_USER + 101;
inline constexpr UINT UDM_GETRANGE = WM_USER + 102;
inline constexpr UINT UDM_SETPOS = WM_USER + 103;
inline constexpr UINT UDM_GETPOS = WM_USER + 104;
inline constexpr UINT UDM_SETBUDDY = WM_USER + 105;
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
inline constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
inline constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
inline constexpr UINT UDM_SETPOS32 = WM_USER + 113;
inline constexpr UINT UDM_GETPOS32 = WM_USER + 114;
inline constexpr int UD_MAXVAL = 0x7FFF;
// The range is symmetrical, -32767 to 32767, so the 16-bit value -32768 lies outside it.
inline constexpr int UD_MINVAL = -UD_MAXVAL;

// Date and time picker, month calendar.
inline constexpr DWORD DTS_SHORTDATEFORMAT = 0x0000;
inline constexpr DWORD DTS_UPDOWN = 0x0001;
inline constexpr DWORD DTS_SHOWNONE = 0x0002;
inline constexpr DWORD DTS_LONGDATEFORMAT = 0x0004;
// Includes the DTS_UPDOWN bit (0x0009 = 0x0008 | 0x0001), so a time field also passes a test for
// spin arrows.
inline constexpr DWORD DTS_TIMEFORMAT = 0x0009;
inline constexpr UINT DTN_FIRST = 0U - 740U;
inline constexpr UINT DTN_DATETIMECHANGE = DTN_FIRST - 6;
inline constexpr UINT DTN_CLOSEUP = DTN_FIRST - 7;
inline constexpr UINT MCN_FIRST = 0U - 746U;
inline constexpr UINT MCN_SELCHANGE = MCN_FIRST - 3;
inline constexpr UINT MCN_SELECT = MCN_FIRST;
inline constexpr DWORD MCS_NOTODAYCIRCLE = 0x0008;
inline constexpr DWORD MCS_NOTODAY = 0x0010;
inline constexpr DWORD GDT_ERROR = 0xFFFFFFFF;
inline constexpr DWORD GDT_VALID = 0;
// Stands for a picker with no date chosen, which goes with DTS_SHOWNONE.
inline constexpr DWORD GDT_NONE = 1;
inline constexpr DWORD GDTR_MIN = 0x0001;
// Limits are flags: GDTR_MIN | GDTR_MAX, 3, means that both ends of the range are set.
inline constexpr DWORD GDTR_MAX = 0x0002;

// Tool tips.
inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;
inline constexpr DWORD TTS_CLOSE = 0x80;
inline constexpr UINT TTF_IDISHWND = 0x0001; // the tool is the whole window uId
inline constexpr UINT TTF_CENTERTIP = 0x0002;
inline constexpr UINT TTF_SUBCLASS = 0x0010; // the tip watches the tool window's mouse itself
// Selects which delay TTM_SETDELAYTIME and TTM_GETDELAYTIME refer to; these are not times
// themselves.
inline constexpr int TTDT_AUTOMATIC = 0;
inline constexpr int TTDT_RESHOW = 1;
inline constexpr int TTDT_AUTOPOP = 2;
inline constexpr int TTDT_INITIAL = 3;
inline constexpr UINT TTI_NONE = 0;
inline constexpr UINT TTI_INFO = 1;
inline constexpr UINT TTI_WARNING = 2;
inline constexpr UINT TTI_ERROR = 3;
inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
// Messages from WM_USER up belong to the receiving control's class: this number is also
// TB_PRESSBUTTON, so the same message sent to a toolbar would press a button.
inline constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_SETTIPBKCOLOR = WM_USER + 19;
inline constexpr UINT TTM_SETTIPTEXTCOLOR = WM_USER + 20;
inline constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
inline constexpr UINT TTM_GETTIPBKCOLOR = WM_USER + 22;
inline constexpr UINT TTM_GETTIPTEXTCOLOR = WM_USER + 23;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
inline constexpr UINT TTM_POP = WM_USER + 28;
inline constexpr UINT TTM_UPDATE = WM_USER + 29;
inline constexpr UINT TTM_SETTITLEW = WM_USER + 33;
inline constexpr UINT TTM_POPUP = WM_USER + 34;
// Toolbar messages: wParam a button's command id; TB_PRESSBUTTON's lParam nonzero presses it.
inline constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
inline constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 12;
inline constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
inline constexpr UINT TTM_DELTOOLW = WM_USER + 51;
inline constexpr UINT TTM_NEWTOOLRECTW = WM_USER + 52;
inline constexpr UINT TTM_GETTEXTW = WM_USER + 56;
inline constexpr UINT TTM_UPDATETIPTEXTW = WM_USER + 57;
// An alias has the same number as its W form, so one case label serves both; a switch naming both
// would not compile.
inline constexpr UINT TTM_ADDTOOL = TTM_ADDTOOLW;
inline constexpr UINT TTM_DELTOOL = TTM_DELTOOLW;
inline constexpr UINT TTM_NEWTOOLRECT = TTM_NEWTOOLRECTW;
inline constexpr UINT TTM_GETTEXT = TTM_GETTEXTW;
inline constexpr UINT TTM_UPDATETIPTEXT = TTM_UPDATETIPTEXTW;
inline constexpr UINT TTM_SETTITLE = TTM_SETTITLEW;
