/*
 * Appends a time-stamped line to the log, converting the UTF-8 message to GBK on the way.
 */
#include "updater/lib/UpdateLog.h"

#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "platform/core/Utf8.h"

#include <cstdio>
#include <fstream>

namespace pxr9::updater {

namespace {

constexpr std::size_t kMaxMessageLength = 1024;

} // namespace

void WriteUpdateLog(const std::filesystem::path& folder, const std::string& message)
{
    std::wstring text = core::Utf8ToWide(message);
    // The cut is made on the wide text, before encoding, so it never splits a UTF-8 or GBK byte
    // sequence.
    if (text.size() > kMaxMessageLength)
        text.resize(kMaxMessageLength);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d: ", now.wHour, now.wMinute, now.wSecond);
    std::ofstream log(folder / kUpdateLogName, std::ios::binary | std::ios::app);
    if (!log)
        return;
    log << stamp << core::EncodeText(text, core::CodePage::Gbk) << "\r\n";
}

} // namespace pxr9::updater
