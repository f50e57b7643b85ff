#pragma once
// The records and type numbers exchanged with the local store CStashbook.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// Configuration types: which item of a user's store a call reads or writes.
enum E_DB_CONFIG_TYPE : int
{
    DB_CONFIG_PAGE_LAYOUT = 1,           // pages of the main view (layouts) and the default page (blob)
    DB_CONFIG_COLOR_SCHEME = 2,          // colour schemes (layouts of 240 bytes)
    DB_CONFIG_FONTS = 3,                 // ten LOGFONTW records
    DB_CONFIG_DISPLAY_FLAGS = 4,         // fifty 32-bit flags
    DB_CONFIG_INDICATOR_NAMES = 5,       // twenty 512-byte name slots
    DB_CONFIG_FULLSCREEN = 6,            // the full-screen hint (layout "fullscreen")
    DB_CONFIG_WATCH_LIST = 100,          // watch-list blocks
    DB_CONFIG_HOT_KEYS = 101,            // 124-byte hot-key records
    DB_CONFIG_VERSION = 105,             // the configuration version (4 bytes)
    DB_CONFIG_PERIODS = 106,             // K-line periods, 8 bytes each
    DB_CONFIG_QUOTE_COLUMNS_FIRST = 108, // quote-board columns, one blob per report kind,
    DB_CONFIG_QUOTE_COLUMNS_LAST = 113,  // 108 to 113
    DB_CONFIG_QUOTE_COLUMNS_KIND1 = 114, // quote-board columns of report kinds 1 and 3, which have lists
    DB_CONFIG_QUOTE_COLUMNS_KIND3 = 115, // of their own beside those of 108 to 113
};

// One stored layout as the lists report it: its name and two integers kept with it. For colour
// schemes the first integer is the theme (0 dark, 1 light); for pages it is the page id and the
// second the start-page flag.
struct _LayoutInfo
{
    CString strName;
    int nId = 0;
    int nFlag = 0;
};

// A stored copy of a trade-server list (group symbol list or trade-time list), one per list type
// and owner. Loading: set the type and the owner; with pData null the call fills the other fields
// and the length; with pData pointing at nDataLen bytes of room it also copies the data.
struct tagTradeInfoDB
{
    UINT nListType = 0;    // 0 group symbol list, 1 group trade-time list
    UINT nCrc = 0;         // CRC-32 of the uncompressed list buffer
    WORD wCompressed = 0;  // 1 when the data is zlib-compressed, 0 when stored as it is
    void* pData = nullptr; // the data; null asks only for the size
    UINT nDataLen = 0;     // bytes of data (when loading with pData: the room pData offers)
    WORD wListId = 0;      // list id
    UINT64 nVersion = 0;   // list version
    UINT64 nOwner = 0;     // the group id of the login
};
