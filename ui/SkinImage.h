#pragma once
// CSkinImage: shows a picture file in a child window of any parent, stretched to the window's
// size, and opens its link (http or https only) when the picture is clicked. A control without a
// link lets the mouse through to its parent. Load a picture, set the link, then Create.

#include "platform/core/CString.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/WindowTypes.h"

#include <memory>

namespace pxr9::ui::detail {
class PictureWindow;
}

class CSkinImage
{
public:
    CSkinImage();
    virtual ~CSkinImage();
    CSkinImage(const CSkinImage&) = delete;
    CSkinImage& operator=(const CSkinImage&) = delete;

    // Destroys the window (which releases everything) or releases, then loads the file. FALSE only
    // when nothing could be set up; an unreadable file makes Create fail.
    virtual BOOL LoadImage(const CString& path);
    // FALSE without a readable picture, for a parent that is not a window, or when the window
    // exists. A width or height below 1 takes the picture's own.
    virtual BOOL Create(HWND hParent, int x, int y, int width, int height);
    // Forgets the picture, the link and the window handle.
    virtual BOOL Release();
    // A message of the window that the window itself does not handle; TRUE when handled.
    virtual BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    [[nodiscard]] HWND GetWindow() const;
    [[nodiscard]] CBitmap* GetPicture() { return &m_picture; }

    CString m_strLink;

protected:
    friend class pxr9::ui::detail::PictureWindow;
    // The number of frames of the loaded file (1 for a still picture, 0 without one).
    [[nodiscard]] virtual int FrameCount() const;
    void DestroyControlWindow();

    std::unique_ptr<pxr9::ui::detail::PictureWindow> m_window;
    CBitmap m_picture;
    CString m_path;
};

// Opens a web address in the user's browser; only http and https addresses are opened.
bool OpenWebLink(const CString& link);
