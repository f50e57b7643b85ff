#pragma once
// The command classes of the trade server's commands, by the names the dispatcher uses. Several
// codes share one class (an add, an update and a get of the same record); the command's code tells
// them apart. CommandDecoder.h maps each code to its class.

#include "outside/qkconnect/GroupListAckCmd.h"
#include "outside/qkconnect/ListAckCmd.h"
#include "outside/qkconnect/RecordAckCmd.h"
#include "outside/qkconnect/ServerHeartbeatCmd.h"

namespace pxr9 {

// Server (CServerHeartbeatCmd: ServerHeartbeatCmd.h).
using CServerNotifySettlementCmd = CRecordAckCmd<qkconnect::SettlementNotice>;
using CServerGetTimeCmd = CRecordAckCmd<qkconnect::ServerTimeRecord>;
using CCompanyGetCmd = CRecordAckCmd<qkconnect::ObjectIdRecord>;

// Symbols.
using CSymbolAddAckCmd = CRecordAckCmd<PXR9_DATA_SYMBOL>;
using CSymbolUpdateAckCmd = CRecordAckCmd<PXR9_DATA_SYMBOL>;
using CSymbolDeleteCmd = CRecordAckCmd<qkconnect::ObjectIdRecord>;

// Groups and group lists.
using CGroupAddAckCmd = CRecordAckCmd<PXR9_GROUP_INFO>;
using CGroupUpdateAckCmd = CRecordAckCmd<PXR9_GROUP_INFO>;
using CGroupGetAckCmd = CRecordAckCmd<PXR9_GROUP_INFO>;
using CGroupListVersionAckCmd = CRecordAckCmd<PXR9_GROUP_LIST_VERSION_ITEM>;
// CGroupSymbolListAckCmd and CGroupTradeTimeListAckCmd: GroupListAckCmd.h.

// Margin levels.
using CSymbolMarginLevelAddAckCmd = CRecordAckCmd<PXR9_SYMBOL_MARGIN_LEVEL>;
using CSymbolMarginLevelUpdateAckCmd = CRecordAckCmd<qkconnect::MarginLevelUpdateRecord>;
using CSymbolMarginLevelDeleteAckCmd = CRecordAckCmd<qkconnect::ObjectIdRecord>;
using CSymbolListMarginLevelAckCmd = CListAckCmd<PXR9_SYMBOL_MARGIN_LEVEL>;
using CSymbolMarginLevelBatchUpdateAckCmd = CListAckCmd<PXR9_SYMBOL_MARGIN_LEVEL>;

// Users and accounts.
using CUserLogoutAckCmd = CRecordAckCmd<qkconnect::UserLogoutRecord>;
using CUserLogout2AckCmd = CRecordAckCmd<qkconnect::UserLogoutRecord>;
using CUserLoginInfoAckCmd = CRecordAckCmd<PXR9_USERLOGININFO>;
using CUserAccountListAckCmd = CListAckCmd<PXR9_ACCOUNT_INFO>;
using CUserForceLogoutCmd = CRecordAckCmd<qkconnect::ForceLogoutRecord>;
using CAccountUpdateAckCmd = CRecordAckCmd<PXR9_ACCOUNT_INFO>;
using CAccountGetAckCmd = CRecordAckCmd<PXR9_ACCOUNT_INFO>;

// Orders.
using CPendOrderAckCmd = CRecordAckCmd<PXR9_DATA_ORDER>;
using COrdersUpdateAckCmd = CRecordAckCmd<PXR9_DATA_ORDER>;
using COrderDeleteCmd = CRecordAckCmd<qkconnect::OrderDeleteRecord>;
using COrderListAckCmd = CListAckCmd<PXR9_DATA_ORDER>;
using COrderCancelAckCmd = CRecordAckCmd<qkconnect::OrderCancelRecord>;

// Deals.
using CDealAddAckCmd = CRecordAckCmd<PXR9_DATA_DEAL>;
using CDealUpdateAckCmd = CRecordAckCmd<PXR9_DATA_DEAL>;
using CDealTodayListAckCmd = CListAckCmd<PXR9_DATA_DEAL>;

// Positions.
using CPosAddAckCmd = CRecordAckCmd<_st_Data2_Pos>;
using CPosUpdateAckCmd = CRecordAckCmd<_st_Data2_Pos>;
using CPosListAckCmd = CListAckCmd<_st_Data2_Pos>;
using CPosHistoryListAckCmd = CListAckCmd<_st_Data2_Pos>;

// Holidays.
using CHolidayAddAckCmd = CRecordAckCmd<PXR9_HOLIDAY_INFO>;
using CHolidayUpdateAckCmd = CRecordAckCmd<PXR9_HOLIDAY_INFO>;
using CHolidayGetAckCmd = CRecordAckCmd<PXR9_HOLIDAY_INFO>;
using CHolidayListAckCmd = CListAckCmd<PXR9_HOLIDAY_INFO>;

// Trade times.
using CTradeTimeAddAckCmd = CRecordAckCmd<PXR9_TRADETIME_INFO>;
using CTradeTimeUpdateAckCmd = CRecordAckCmd<PXR9_TRADETIME_INFO>;
using CTradeTimeDeleteCmd = CRecordAckCmd<qkconnect::ObjectIdRecord>;
using CTradeTimeGetAckCmd = CRecordAckCmd<PXR9_TRADETIME_INFO>;
using CTradeTimeListAckCmd = CListAckCmd<PXR9_TRADETIME_INFO>;

// Answers.
using CSimpleResponseCmd = CRecordAckCmd<qkconnect::SimpleResponseRecord>;

} // namespace pxr9
