/*
 * Joins three things: the user's directory, a folder name per chart kind, and the text format's
 * reader and writer. Callers first ask for a pane's path, then hand that path to the save or load
 * function. An empty path is the failure signal between the two steps: a bad pane or a missing
 * account produces it, and saving and loading both stop on it.
 */
#include "charts/drawing/DrawLineFiles.h"

#include "foundation/UserSetting.h"
#include "foundation/XmlDoc.h"
#include "platform/core/Paths.h"

namespace pxr9::drawing {
namespace {

constexpr int kPaneCount = 5;

const wchar_t* FolderName(DrawLineFileKind kind)
{
    switch (kind) {
    case DrawLineFileKind::KLine:
        return L"DrawLineData";
    case DrawLineFileKind::Intraday:
        return L"FenShi_DrawLineData";
    case DrawLineFileKind::Tick:
        return L"TickDrawLineData";
    }
    return L"DrawLineData";
}

// The folder, created when the user's folder exists; empty without a usable account.
CString PreparedFolder(DrawLineFileKind kind)
{
    const CString folder = DrawLineFolder(kind);
    if (!folder.IsEmpty() && pxr9::foundation::CurrentUserDirExists())
        pxr9::core::CreateDirectories(folder);
    // The path is returned even when nothing was created, so a non-empty result does not prove
    // that the folder exists.
    return folder;
}

} // namespace

CString DrawLineFolder(DrawLineFileKind kind)
{
    const CString userDir = pxr9::foundation::CurrentUserDir();
    return userDir.IsEmpty() ? CString() : userDir + FolderName(kind);
}

CString KLineDrawLineFile(int codeId, int kLineType, int pane)
{
    if (pane < 0 || pane >= kPaneCount)
        return {};
    const CString folder = PreparedFolder(DrawLineFileKind::KLine);
    if (folder.IsEmpty())
        return {};
    CString path;
    if (pane == 0)
        path.Format(L"%s/%d_%d.xml", folder.GetString(), codeId, kLineType);
    else
        path.Format(L"%s/%d_%d_%d.xml", folder.GetString(), codeId, kLineType, pane);
    return path;
}

CString PaneDrawLineFile(DrawLineFileKind kind, int codeId, int pane)
{
    if (pane < 0 || pane >= kPaneCount)
        return {};
    const CString folder = PreparedFolder(kind);
    if (folder.IsEmpty())
        return {};
    CString path;
    // Code 12, pane 2 gives "12_2.xml", also the K-line name of code 12, period 2, pane 0. Only
    // the separate folders keep them apart, so K-line panes must use KLineDrawLineFile.
    if (pane == 0)
        path.Format(L"%s/%d.xml", folder.GetString(), codeId);
    else
        path.Format(L"%s/%d_%d.xml", folder.GetString(), codeId, pane);
    return path;
}

bool SaveDrawLineFile(const CString& path, const std::list<DrawLineItem>& lines, DrawLineFileKind kind)
{
    if (path.IsEmpty())
        return false;
    CString result;
    return CXmlDoc::SaveFile(FormatDrawLines(lines, kind), result, path.GetString());
}

std::list<DrawLineItem> LoadDrawLineFile(const CString& path, DrawLineFileKind kind, COLORREF background)
{
    CString text;
    CString result;
    // A failed load looks like a file without lines; saving that empty list would replace the
    // file's content.
    if (path.IsEmpty() || !CXmlDoc::LoadFile(path.GetString(), text, result))
        return {};
    return ParseDrawLines(text, kind, background);
}

} // namespace pxr9::drawing
