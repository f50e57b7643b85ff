#include "ui/PngImage.h"

#include "outside/widgetry/ImageObj.h"
#include "platform/core/LineBreak.h"
#include "platform/gui/DC.h"

#include <filesystem>

namespace {

bool IsUsable(CBitmap* image)
{
    return image != nullptr && image->GetSafeHandle() != nullptr;
}

bool FileExists(const CString& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path.ToUtf8()), error);
}

// The source rectangle of the picture selected into `memory` blended into the destination.
void BlendSelected(CDC* pDC, CDC& memory, const CRect& destination, const CRect& source)
{
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    pDC->AlphaBlend(destination.left, destination.top, destination.Width(), destination.Height(), &memory, source.left,
                    source.top, source.Width(), source.Height(), blend);
}

void BlendPart(CDC* pDC, CBitmap* image, const CRect& destination, const CRect& source)
{
    if (pDC == nullptr || !IsUsable(image) || destination.IsRectEmpty() || source.IsRectEmpty()) {
        return;
    }
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* previous = memory.SelectObject(image);
    BlendSelected(pDC, memory, destination, source);
    if (previous != nullptr) {
        memory.SelectObject(previous);
    }
}

constexpr int kLineHeight = 20;

// A word-broken line at the start of a text: how many characters it shows and how many it takes
// from the text (the shown ones and the line feed or spaces at its break, which no line shows).
struct FirstLine
{
    int shown = 0;
    int taken = 0;
};

// Whether a word-broken line may end before character `at` (0 < at < length): next to a space or a
// line feed, or before or after a Chinese character.
bool MayBreakBefore(const CString& text, int at)
{
    const wchar_t before = text[at - 1];
    const wchar_t after = text[at];
    return before == L' ' || after == L' ' || after == L'\n' || pxr9::core::BreaksAnywhere(before) ||
           pxr9::core::BreaksAnywhere(after);
}

// The first line of the text in a word-broken line of the width: up to a line feed, else the
// longest part that fits, cut back to the last break when a word would be split (a word longer
// than the line is split where the line is full). At least one character is taken.
FirstLine FirstLineOf(CDC& dc, const CString& text, int width)
{
    const int length = text.GetLength();
    int low = 1;
    int high = length;
    int fit = 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (dc.GetTextExtent(text.Left(middle)).cx <= width) {
            fit = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    const int lineFeed = text.Left(fit + 1).Find(L'\n');
    if (lineFeed >= 0) {
        const int shown = lineFeed > 0 && text[lineFeed - 1] == L'\r' ? lineFeed - 1 : lineFeed;
        return {shown, lineFeed + 1};
    }
    int end = fit;
    if (fit < length) {
        int at = fit;
        while (at > 0 && !MayBreakBefore(text, at))
            --at;
        if (at > 0)
            end = at;
    }
    FirstLine line{end, end};
    while (line.shown > 0 && text[line.shown - 1] == L' ')
        --line.shown;
    while (line.taken < length && text[line.taken] == L' ')
        ++line.taken;
    return line;
}

} // namespace

BOOL LoadImageFromFile(const CString& path, std::unique_ptr<CBitmap>& image)
{
    image.reset();
    if (!FileExists(path)) {
        return FALSE;
    }
    image = std::make_unique<CBitmap>();
    image->LoadFromFile(path);
    return TRUE;
}

BOOL LoadPngResource(UINT id, std::unique_ptr<CBitmap>& image)
{
    auto loaded = std::make_unique<CBitmap>();
    if (!loaded->LoadFromFile(PngResourcePath(id))) {
        return FALSE;
    }
    image = std::move(loaded);
    return TRUE;
}

void DrawPngImage(CDC* pDC, CBitmap* image, int x, int y)
{
    if (!IsUsable(image)) {
        return;
    }
    const CSize size = image->GetSize();
    BlendPart(pDC, image, CRect(x, y, x + size.cx, y + size.cy), CRect(CPoint(0, 0), size));
}

void DrawPngImageRect(CDC* pDC, CBitmap* image, int left, int top, int right, int bottom)
{
    if (!IsUsable(image)) {
        return;
    }
    BlendPart(pDC, image, CRect(left, top, right, bottom), CRect(CPoint(0, 0), image->GetSize()));
}

void DrawImagePart(CDC* pDC, CBitmap* image, const RECT& destination, const RECT& source)
{
    BlendPart(pDC, image, CRect(destination), CRect(source));
}

void DrawImageSourceRect(CDC* pDC, CBitmap* image, const RECT& destination, int sourceY, int sourceWidth,
                         int sourceHeight)
{
    DrawImagePart(pDC, image, destination, CRect(0, sourceY, sourceWidth, sourceY + sourceHeight));
}

HeldPicture::HeldPicture(CDC* pDC, const CBitmap& image)
{
    if (!m_copy.CreateAlphaCopy(image)) {
        return;
    }
    m_memory = std::make_unique<CDC>();
    m_memory->CreateCompatibleDC(pDC);
    m_previous = m_memory->SelectObject(&m_copy);
}

HeldPicture::~HeldPicture()
{
    if (m_memory != nullptr && m_previous != nullptr) {
        m_memory->SelectObject(m_previous);
    }
}

void HeldPicture::DrawRect(CDC* pDC, int left, int top, int right, int bottom)
{
    const CRect destination(left, top, right, bottom);
    const CRect source(CPoint(0, 0), m_copy.GetSize());
    if (pDC == nullptr || m_memory == nullptr || destination.IsRectEmpty() || source.IsRectEmpty()) {
        return;
    }
    BlendSelected(pDC, *m_memory, destination, source);
}

std::vector<pxr9::gui::PaintedCaption> TextLineCaptions(CDC& dc, const CString& text, const RECT& rect)
{
    std::vector<pxr9::gui::PaintedCaption> captions;
    const int lines = (rect.bottom - rect.top) / kLineHeight;
    int drawn = 0;
    for (int line = 1; line <= lines && drawn < text.GetLength(); ++line) {
        CRect box(rect.left, rect.top + kLineHeight * (line - 1), rect.right, rect.top + kLineHeight * line);
        const CString rest = text.Mid(drawn);
        if (line < lines) {
            const FirstLine first = FirstLineOf(dc, rest, box.Width());
            captions.push_back({rest.Left(first.shown), nullptr, box,
                                DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXTERNALLEADING});
            drawn += first.taken;
        } else {
            captions.push_back(
                {rest, nullptr, box, DT_END_ELLIPSIS | DT_EDITCONTROL | DT_NOPREFIX | DT_EXTERNALLEADING});
            drawn = text.GetLength();
        }
    }
    return captions;
}

void DrawTextLines(CDC* pDC, const CString& text, const RECT& rect)
{
    if (pDC == nullptr)
        return;
    for (pxr9::gui::PaintedCaption& line : TextLineCaptions(*pDC, text, rect))
        pDC->DrawText(line.text, &line.box, line.format);
}
