/*
 * Mirrors a vector of trade messages in a grid: the vector runs oldest first, the grid newest
 * first, because WriteTop puts a message at row 1 under the heading. Rewrite replays the vector
 * from its start, which brings the newest back to the top. The language is asked at the moment of
 * writing, so existing rows keep their old texts until Rewrite runs. The latest time and text come
 * from the vector, not from the grid.
 */
#include "tradelists/MessagesList.h"

#include "tradelists/ListGridStyle.h"

#include "outside/glossa/TextRes.h"
#include "trading/session/TradeTexts.h"
#include "ui/GridCtrl2.h"

namespace pxr9::tradelists {
namespace {

bool UsesSimplifiedTexts()
{
    return CTextRes::GetInstance()->GetLangType() == 0;
}

const CString& TitleOf(const TradeMsgInfo& message)
{
    return UsesSimplifiedTexts() ? message.type : message.typeTrad;
}

const CString& TextOf(const TradeMsgInfo& message)
{
    return UsesSimplifiedTexts() ? message.content : message.contentTrad;
}

} // namespace

int MessagesList::RowCount() const
{
    // The lower bound covers a grid that has no heading row yet.
    return std::max(m_grid.GetRowCount() - 1, 0);
}

void MessagesList::Insert(const TradeMsgInfo& message)
{
    m_messages.push_back(message);
    WriteTop(message);
    RestyleRows(m_grid);
    m_grid.AutoSizeColumns();
    m_grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
    m_grid.Invalidate(FALSE);
}

void MessagesList::WriteTop(const TradeMsgInfo& message)
{
    const CString time = pxr9::trading::session::FormatTradeTime(message.time);
    const int row = m_grid.InsertRow(time, 1);
    // A failed insertion loses the row but not the message, which stays in the vector for the next
    // Rewrite.
    if (row < 0)
        return;
    SetCellText(m_grid, row, 0, time);
    SetCellText(m_grid, row, 1, TitleOf(message));
    SetCellText(m_grid, row, 2, TextOf(message));
    // DT_LEFT is 0, so clearing the centre and right bits is what aligns the text left.
    m_grid.SetItemFormat(row, 2, m_grid.GetItemFormat(row, 2) & ~DT_CENTER & ~DT_RIGHT);
}

void MessagesList::Rewrite()
{
    m_grid.DeleteNonFixedRows();
    for (const TradeMsgInfo& message : m_messages)
        WriteTop(message);
    RestyleRows(m_grid);
    m_grid.AutoSizeColumns();
    m_grid.Invalidate(FALSE);
}

void MessagesList::Clear()
{
    // Vector and grid are emptied together; otherwise the next Rewrite would bring the messages
    // back.
    m_messages.clear();
    m_grid.DeleteNonFixedRows();
    m_grid.Invalidate(FALSE);
}

CString MessagesList::LatestTime() const
{
    return m_messages.empty() ? CString() : pxr9::trading::session::FormatTradeTime(m_messages.back().time);
}

CString MessagesList::LatestText() const
{
    if (m_messages.empty())
        return {};
    CString text;
    text.Format(L"  %s", TextOf(m_messages.back()).GetString());
    return text;
}

} // namespace pxr9::tradelists
