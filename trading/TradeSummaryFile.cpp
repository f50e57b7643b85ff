/*
 * Appends trade summary lines to a text file or empties it, and does neither unless the enabling
 * file was found. The first check is remembered in m_fileCheck, so adding or deleting that file
 * later does not affect an existing object.
 */
#include "trading/TradeSummaryFile.h"

#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "platform/core/Paths.h"

#include <fstream>

namespace pxr9::trading {

bool TradeSummaryFile::IsTradeSummaryEnabled()
{
    if (m_fileCheck == 0)
        m_fileCheck = core::FileExists(m_folder + L"openoutput.txt") ? 1 : -1;
    return m_fileCheck == 1;
}

void TradeSummaryFile::AppendTradeSummary(const CString& text, bool header)
{
    if (!IsTradeSummaryEnabled())
        return;
    CString line;
    if (header) {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        line.Format(L"[%04d-%02d-%02d %02d:%02d:%02d] \u4EA4\u6613\u7B80\u8FF0\uFF1A", now.wYear, now.wMonth, now.wDay,
                    now.wHour, now.wMinute, now.wSecond);
    }
    line += text;
    line += L"\r\n";
    // Binary mode keeps the CR LF as written, where text mode on Windows would add a second CR. If
    // the file cannot be opened, the line is dropped silently.
    std::ofstream file(OutputPath().ToUtf8(), std::ios::binary | std::ios::app);
    if (file)
        file << core::EncodeText(line.Str(), core::CodePage::Gbk);
}

void TradeSummaryFile::ClearTradeSummary()
{
    if (!IsTradeSummaryEnabled())
        return;
    // Opening with trunc is all that is needed to empty the file.
    std::ofstream file(OutputPath().ToUtf8(), std::ios::binary | std::ios::trunc);
}

} // namespace pxr9::trading
