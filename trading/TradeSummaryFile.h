#pragma once
// The optional plain-text summary of the last trade action for outside tools: "output.txt" in the
// program folder, written only when "openoutput.txt" exists there (checked once per object). Each
// action empties the file and appends its lines, in the system code page, ended by CR LF.

#include "platform/core/CString.h"

namespace pxr9::trading {

class TradeSummaryFile final
{
public:
    // folder: the program folder (ends with '/').
    explicit TradeSummaryFile(CString folder) : m_folder(std::move(folder)) {}

    [[nodiscard]] bool IsTradeSummaryEnabled();
    // Appends "<prefix><text>\r\n"; with the header the prefix is "[<local time>] 交易简述：".
    void AppendTradeSummary(const CString& text, bool header);
    // Empties the file.
    void ClearTradeSummary();

private:
    [[nodiscard]] CString OutputPath() const { return m_folder + L"output.txt"; }

    CString m_folder;
    int m_fileCheck = 0; // 1 the enabling file exists, -1 it does not, 0 not checked yet
};

} // namespace pxr9::trading
