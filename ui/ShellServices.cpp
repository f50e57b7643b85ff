/*
 * Holds the installed message dialog and the tree image list in function-local statics, so each
 * exists from its first use and is shared by the whole program. Message calls go through one
 * function that either runs the installed dialog or logs the text and declines. The image list is
 * built aside and published only when complete.
 */
#include "ui/ShellServices.h"

#include "foundation/ClientConfig.h"
#include "foundation/RunLog.h"
#include "platform/core/Paths.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/WindowIcon.h"

#include <array>
#include <memory>

namespace pxr9::ui {
namespace {

MessageDialog& InstalledDialog()
{
    static MessageDialog dialog;
    return dialog;
}

std::unique_ptr<CImageList>& TreeImages()
{
    static std::unique_ptr<CImageList> images;
    return images;
}

constexpr int kTreeImageSize = 16;
// The position here is the image's index in the list: kTreeGroupImage (1) is bitmap 149 and
// kTreeFunctionImage (3) is 156, so the order must match those constants.
constexpr std::array<UINT, 4> kTreeBitmaps{148, 149, 150, 156};
// The brand's picture kind of the program icon.
constexpr int kMainIconPictureKind = 9;

} // namespace

MessageDialog SetMessageDialog(MessageDialog dialog)
{
    // The old dialog is moved out before the new one goes in, which lets ScopedMessageDialog put
    // it back and nest.
    MessageDialog previous = std::move(InstalledDialog());
    InstalledDialog() = std::move(dialog);
    return previous;
}

int ShowMessageDlg(const CString& text, UINT flags, HWND owner)
{
    return ShowMessageDlgEx(text, CString(), flags, owner);
}

int ShowMessageDlgEx(const CString& text, const CString& caption, UINT flags, HWND owner)
{
    if (const MessageDialog& dialog = InstalledDialog()) {
        return dialog(text, caption, flags, owner);
    }
    // Only before the shell has installed its dialog (or in a program without one): nobody can be
    // asked, so the message is logged and taken as declined.
    WriteRunLog(1, L"message without a message dialog: %s", text.GetString());
    return 2;
}

bool BuildTreeImageList()
{
    auto images = std::make_unique<CImageList>();
    if (!images->Create(kTreeImageSize, kTreeImageSize, ILC_COLOR24 | ILC_MASK, 4, 0)) {
        return false;
    }
    for (const UINT id : kTreeBitmaps) {
        CBitmap bitmap;
        if (!bitmap.LoadBitmap(id) || images->Add(&bitmap, RGB(255, 255, 255)) < 0) {
            // One unreadable bitmap also drops the list of an earlier build, so GetTreeImageList
            // then gives null.
            TreeImages().reset();
            return false;
        }
    }
    // This deletes any earlier list; pointers from GetTreeImageList must not be kept across a
    // rebuild or a release.
    TreeImages() = std::move(images);
    return true;
}

CImageList* GetTreeImageList()
{
    return TreeImages().get();
}

void ReleaseTreeImageList()
{
    TreeImages().reset();
}

bool SetProgramIcon(CWnd& window)
{
    const CString brand = CClientConfig::GetInstance()->GetClientPicPath(kMainIconPictureKind);
    if (!brand.IsEmpty() && gui::SetWindowIconFile(window, brand)) {
        return true;
    }
    return gui::SetWindowIconFile(window, GetAppDir() + L"img/main.ico");
}

} // namespace pxr9::ui
