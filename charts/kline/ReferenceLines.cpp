/*
 * Keeps the reference prices of a code in a small XML file. ReferenceLinePath builds the path that
 * the read and write functions take. An empty path, which it returns when there is no user folder,
 * makes the read give no prices and the write return false.
 */
#include "charts/kline/ReferenceLines.h"

#include "foundation/UserSetting.h"
#include "foundation/XmlDoc.h"
#include "platform/core/Paths.h"

#include <cmath>
#include <cwchar>
#include <limits>

namespace pxr9::kline {
namespace {

constexpr wchar_t kElement[] = L"ReferenceLine";
constexpr wchar_t kPriceAttribute[] = L"price";
constexpr wchar_t kDeclaration[] = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// Cuts at the last forward slash and drops it: "a/b.xml" gives "a". A path without one gives an
// empty folder.
CString FolderOf(const CString& path)
{
    const int slash = path.ReverseFind(L'/');
    return slash < 0 ? CString() : path.Left(slash);
}

} // namespace

CString ReferenceLinePath(int codeId)
{
    const CString userDir = pxr9::foundation::CurrentUserDir();
    if (userDir.IsEmpty()) {
        return CString();
    }
    CString path;
    // The user folder is joined without a separator, so it must already end in one.
    path.Format(L"%sDrawLineData/%d.xml", userDir.GetString(), codeId);
    return path;
}

std::vector<float> ReadReferenceLines(const CString& path)
{
    std::vector<float> prices;
    CXmlDoc doc;
    if (path.IsEmpty() || !doc.LoadFile(path)) {
        return prices;
    }
    doc.ParseDoc(); // the file has no root element: the elements found are read all the same
    // Handle 0 both starts the search and marks its end; passing the last element continues after
    // it.
    for (int elem = doc.FindNextElem(0, 0, kElement); elem != 0; elem = doc.FindNextElem(0, elem, kElement)) {
        // Text that is not a number converts to 0, which passes the check below and is added as a
        // price.
        const double price = std::wcstod(doc.GetAttribOf(elem, kPriceAttribute).GetString(), nullptr);
        // A price past what the chart can place (infinite, not a number, beyond a float) is left out.
        if (std::isfinite(price) && std::fabs(price) <= std::numeric_limits<float>::max()) {
            prices.push_back(static_cast<float>(price));
        }
    }
    return prices;
}

bool WriteReferenceLines(const CString& path, const std::vector<float>& prices)
{
    if (path.IsEmpty() || !pxr9::core::CreateDirectories(FolderOf(path))) {
        return false;
    }
    CXmlDoc doc;
    doc.SetDoc(kDeclaration);
    for (const float price : prices) {
        CString value;
        // Six digits follow the decimal point, so 1.5 is stored as 1.500000 and finer digits are
        // lost.
        value.Format(L"%f", static_cast<double>(price));
        doc.AddElem(kElement);
        doc.SetAttrib(kPriceAttribute, value);
    }
    return doc.SaveFile(path);
}

} // namespace pxr9::kline
