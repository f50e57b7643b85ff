/*
 * Builds the request address for one page of swap records and reads the service's XML answer into
 * plain values. An answer without the expected root or code returns early, with no total and no
 * rows, so callers should look at `accepted` first.
 */
#include "tradelists/SwapReport.h"

#include "foundation/TextConvert.h"
#include "foundation/XmlDoc.h"

#include <cerrno>
#include <ctime>
#include <cwchar>

namespace pxr9::tradelists {

CString FormatTime64(std::int64_t time, const char* format)
{
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return {};
    char text[128];
    // strftime returns 0 also when the result does not fit the buffer, whose content is then
    // unspecified, so the length decides before the text is used.
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    return length == 0 ? CString() : AnsiToCString(std::string(text, length));
}

CString SwapQueryUrl(const CString& reportBase, const CString& login, int page, std::int64_t begin, std::int64_t end)
{
    std::string encodedLogin;
    UrlEncodeUtf8(login, encodedLogin);
    CString url;
    url.Format(L"%s/rpt_swap.ucs?Login=%s&page_no=%d&page_count=%d&BeginTime=%s&EndTime=%s&by=desc",
               reportBase.GetString(), CString(encodedLogin.c_str()).GetString(), page, kSwapRecordsPerPage,
               FormatTime64(begin, "%Y-%m-%d").GetString(), FormatTime64(end, "%Y-%m-%d").GetString());
    return url;
}

SwapAnswer ParseSwapAnswer(const CString& document)
{
    SwapAnswer answer;
    CXmlDoc xml;
    xml.SetDoc(document);
    if (!xml.FindElem(L"Result"))
        return answer;
    if (xml.GetAttrib(L"Code") != L"VQ_RET_OK")
        return answer;
    answer.accepted = true;
    const CString totalText = xml.GetAttrib(L"TotalCount");
    wchar_t* end = nullptr;
    errno = 0;
    // Only a whole, positive number in range counts: "25" gives 25, while "25x" stops at the x and
    // "0" fails the last test, both leaving the total unset. errno is cleared first because
    // wcstoll sets it on overflow but never resets it.
    const long long total = std::wcstoll(totalText.GetString(), &end, 10);
    if (!totalText.IsEmpty() && end != nullptr && *end == L'\0' && errno == 0 && total > 0)
        answer.total = total;
    while (xml.FindChildElem(L"Swap")) {
        xml.IntoElem();
        answer.rows.push_back({xml.GetAttrib(L"time"), xml.GetAttrib(L"code"), xml.GetAttrib(L"swap_long"),
                               xml.GetAttrib(L"swap_short"), xml.GetAttrib(L"interest_mode")});
        xml.OutOfElem();
    }
    return answer;
}

} // namespace pxr9::tradelists
