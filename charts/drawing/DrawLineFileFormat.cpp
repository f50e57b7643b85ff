/*
 * Converts a pane's drawn lines to XML text and back, one element per line with its data in
 * attributes. FormatDrawLines writes through the Format helpers; ParseDrawLines reads the same
 * attribute names through the Read helpers, so both sides must change together. A number that
 * cannot be read becomes 0 instead of failing the load, and the size of the text, the number of
 * lines and the length of their texts are capped on reading. The kind of file decides whether the
 * pixel offset is stored and how the painted colour is derived.
 */
#include "charts/drawing/DrawLineFileFormat.h"

#include "charts/drawing/ShapeRecord.h"
#include "foundation/XmlDoc.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <limits>

namespace pxr9::drawing {
namespace {

constexpr wchar_t kElement[] = L"DrawLine";
constexpr wchar_t kDeclaration[] = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
// One less than the array, so a face name of full length still ends in a null.
constexpr int kFaceChars = LF_FACESIZE - 1;
// Five LONG fields and eight BYTE fields: must match the arrays in ReadFont and the numbers
// FormatFont writes before the face.
constexpr int kFontNumberCount = 13;

// The face goes last because ReadFont takes everything after the thirteenth comma as the name, so
// a comma inside it survives.
CString FormatFont(const LOGFONTW& font)
{
    CString face;
    // Stops at the end of the array too, in case the name fills it without a null.
    for (int i = 0; i < LF_FACESIZE && font.lfFaceName[i] != 0; ++i)
        face += static_cast<wchar_t>(font.lfFaceName[i]);
    CString text;
    text.Format(L"%d,%d,%d,%d,%d,%u,%u,%u,%u,%u,%u,%u,%u,%s", font.lfHeight, font.lfWidth, font.lfEscapement,
                font.lfOrientation, font.lfWeight, unsigned{font.lfItalic}, unsigned{font.lfUnderline},
                unsigned{font.lfStrikeOut}, unsigned{font.lfCharSet}, unsigned{font.lfOutPrecision},
                unsigned{font.lfClipPrecision}, unsigned{font.lfQuality}, unsigned{font.lfPitchAndFamily},
                face.GetString());
    return text;
}

CString FormatColor(COLORREF colour)
{
    CString text;
    // Red comes first, unlike in the COLORREF value: RGB(255, 128, 0) is 0x0080FF and is written
    // FF8000.
    text.Format(L"%02X%02X%02X", unsigned{GetRValue(colour)}, unsigned{GetGValue(colour)}, unsigned{GetBValue(colour)});
    return text;
}

CString FormatInt(std::int64_t value)
{
    CString text;
    text.Format(L"%lld", static_cast<long long>(value));
    return text;
}

CString FormatReal(double value)
{
    CString text;
    text.Format(L"%f", value);
    return text;
}

// A decimal integer of 32 bits; 0 when it does not parse or does not fit.
std::int32_t ReadInt(const wchar_t* text)
{
    // wcstoll sets errno only on failure, so a stale ERANGE would turn a good number into 0.
    errno = 0;
    wchar_t* end = nullptr;
    const long long value = std::wcstoll(text, &end, 10);
    // Only the start has to be a number: "12abc" reads as 12. The range check prevents a wrapped
    // value, as 4294967297 would otherwise become 1.
    if (end == text || errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(value);
}

// A decimal floating number within +-limit; 0 when it does not parse, is not finite or lies beyond.
double ReadReal(const wchar_t* text, double limit)
{
    wchar_t* end = nullptr;
    const double value = std::wcstod(text, &end);
    // wcstod accepts "inf" and "nan" and returns infinity on overflow, hence the finite check.
    if (end == text || !std::isfinite(value) || std::fabs(value) > limit)
        return 0.0;
    return value;
}

// Reads "h,w,e,o,weight,italic,underline,strikeout,charset,out,clip,quality,pitch,face" into the
// font; a number the value does not supply keeps what the font held. Byte fields take the low 8 bits.
void ReadFont(const CString& value, LOGFONTW& font)
{
    // Both arrays follow the order in which FormatFont writes the fields.
    std::array<LONG*, 5> longs{&font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation, &font.lfWeight};
    std::array<BYTE*, 8> bytes{&font.lfItalic,       &font.lfUnderline,     &font.lfStrikeOut, &font.lfCharSet,
                               &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality,   &font.lfPitchAndFamily};
    const std::wstring text(value.GetString());
    std::size_t start = 0;
    for (int field = 0; field < kFontNumberCount; ++field) {
        const std::size_t comma = text.find(L',', start);
        if (comma == std::wstring::npos)
            return; // the value ends before this number's comma: the rest keep their values
        const std::wstring number = text.substr(start, comma - start);
        // An empty number between two commas counts as supplied and sets the field to 0.
        const std::int32_t parsed = ReadInt(number.c_str());
        if (field < 5)
            *longs[static_cast<std::size_t>(field)] = parsed;
        else
            *bytes[static_cast<std::size_t>(field - 5)] = static_cast<BYTE>(parsed & 0xFF);
        start = comma + 1;
    }
    // With nothing after the last comma, start equals the length, which substr allows: the face
    // becomes empty.
    const std::wstring face = text.substr(start, kFaceChars);
    // The font may still hold an earlier, longer name; clearing it all removes that tail and
    // supplies the closing null.
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
    for (std::size_t i = 0; i < face.size(); ++i)
        font.lfFaceName[i] = static_cast<char16_t>(face[i] <= 0xFFFF ? face[i] : L'?');
}

// Three hex pairs red, green, blue; a pair that does not parse reads as 0.
COLORREF ReadColor(const CString& value)
{
    std::array<int, 3> parts{0, 0, 0};
    // A short value leaves the missing parts at 0, and a lone last digit counts by itself: "FF8"
    // gives RGB(255, 8, 0).
    for (int i = 0; i < 3 && 2 * i < value.GetLength(); ++i) {
        const wchar_t pair[3] = {value[2 * i], 2 * i + 1 < value.GetLength() ? value[2 * i + 1] : L'\0', L'\0'};
        wchar_t* end = nullptr;
        const long parsed = std::wcstol(pair, &end, 16);
        parts[static_cast<std::size_t>(i)] = end == pair ? 0 : static_cast<int>(parsed & 0xFF);
    }
    return RGB(parts[0], parts[1], parts[2]);
}

} // namespace

CString FormatDrawLines(const std::list<DrawLineItem>& lines, DrawLineFileKind kind)
{
    CXmlDoc doc;
    doc.SetDoc(kDeclaration);
    // The points on screen and the display colour are not written: they are derived again from the
    // anchors and the colour after loading.
    for (const DrawLineItem& line : lines) {
        doc.AddElem(kElement);
        doc.SetAttrib(L"type", FormatInt(line.type));
        doc.SetAttrib(L"text", line.text);
        doc.SetAttrib(L"font", FormatFont(line.font));
        doc.SetAttrib(L"color", FormatColor(line.color));
        doc.SetAttrib(L"begin_time", FormatInt(line.begin_time));
        doc.SetAttrib(L"begin_offset", FormatReal(line.begin_offset));
        doc.SetAttrib(L"begin_price", FormatReal(line.begin_price));
        doc.SetAttrib(L"end_time", FormatInt(line.end_time));
        doc.SetAttrib(L"end_offset", FormatReal(line.end_offset));
        doc.SetAttrib(L"end_price", FormatReal(line.end_price));
        if (kind == DrawLineFileKind::KLine)
            doc.SetAttrib(L"pointX_offset", FormatInt(line.pointX_offset));
    }
    return doc.GetDoc();
}

std::list<DrawLineItem> ParseDrawLines(const CString& text, DrawLineFileKind kind, COLORREF background)
{
    std::list<DrawLineItem> lines;
    if (text.GetLength() > kMaxDrawLineFileChars)
        return lines;
    CXmlDoc doc;
    doc.SetDoc(text); // a file of top-level siblings is not well formed, yet its elements are found
    // One item serves all elements and is copied into the list, so an element without a colour, or
    // with a font cut short, takes those values from the element before it.
    DrawLineItem work;
    work.font = LOGFONTW{};
    const auto price = [](const CString& value) {
        // The limit keeps the cast within float's range; a larger price reads as 0.
        return static_cast<float>(ReadReal(value.GetString(), std::numeric_limits<float>::max()));
    };
    // Each search continues after the element just read; beyond the cap the later elements are
    // dropped.
    for (int elem = doc.FindNextElem(0, 0, kElement);
         elem != 0 && static_cast<int>(lines.size()) < kMaxDrawLinesPerFile;
         elem = doc.FindNextElem(0, elem, kElement)) {
        work.type = ReadInt(doc.GetAttribOf(elem, L"type").GetString());
        work.text = doc.GetAttribOf(elem, L"text").Left(kMaxDrawLineTextChars);
        ReadFont(doc.GetAttribOf(elem, L"font"), work.font);
        // ReadFont stores the numbers as they come, so they are limited here, before the font is
        // used or carried to the next element.
        ClampTextLineFont(work.font);
        if (const CString colour = doc.GetAttribOf(elem, L"color"); !colour.IsEmpty()) {
            work.color = ReadColor(colour);
            work.display_color =
                kind == DrawLineFileKind::KLine ? work.color : MixedDisplayColour(work.type, work.color, background);
        }
        work.begin_time = ReadInt(doc.GetAttribOf(elem, L"begin_time").GetString());
        work.begin_offset = ReadReal(doc.GetAttribOf(elem, L"begin_offset").GetString(), kMaxDrawLineOffset);
        work.begin_price = price(doc.GetAttribOf(elem, L"begin_price"));
        work.end_time = ReadInt(doc.GetAttribOf(elem, L"end_time").GetString());
        work.end_offset = ReadReal(doc.GetAttribOf(elem, L"end_offset").GetString(), kMaxDrawLineOffset);
        work.end_price = price(doc.GetAttribOf(elem, L"end_price"));
        if (kind == DrawLineFileKind::KLine) {
            const std::int32_t pixels = ReadInt(doc.GetAttribOf(elem, L"pointX_offset").GetString());
            // An offset out of range is dropped to 0, not moved to the nearest limit.
            work.pointX_offset = pixels >= 0 && pixels <= kMaxPointXOffset ? pixels : 0;
        }
        lines.push_back(work);
    }
    return lines;
}

} // namespace pxr9::drawing
