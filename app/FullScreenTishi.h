#pragma once
// CFullScreenTishi: the hint shown before the main frame enters full-screen mode. It names the key
// that leaves full-screen mode (the full-screen hot key, F11 unless the user chose another) and
// offers to stop showing the hint. OK stores that choice in the user's local store ("fullscreen",
// configuration type 6: 128 bytes, the decimal text of the always-show flag) and answers 1, which
// enters full-screen mode; Cancel stores nothing and answers 2. UI thread only.

#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "ui/PngButtonEx.h"
#include "platform/gui/ImageList.h"
#include "ui/MySkinCheckBox.h"

#include <memory>

namespace pxr9::app {

class CFullScreenTishi final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 218;
    static constexpr UINT WM_HINT_OK = WM_USER + 111;
    static constexpr UINT WM_HINT_CANCEL = WM_USER + 112;
    static constexpr int kStoreType = 6;
    static constexpr int kStoredSize = 128;

    explicit CFullScreenTishi(CWnd* parent);

    BOOL OnInitDialog() override;

    // Whether the hint is due: no stored choice, or a stored 1.
    [[nodiscard]] static bool IsDue();
    // The key that leaves full-screen mode: the full-screen hot key's text, F11 without one.
    [[nodiscard]] static CString LeaveKey();

    [[nodiscard]] CMySkinCheckBox& AlwaysShowBox() { return m_alwaysShow; }
    [[nodiscard]] const CString& KeyText() const { return m_strKey; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnOK() override;

private:
    void SkinButton(CPngButtonEx& button, UINT textId, UINT id, UINT message);

    CPngButtonEx m_ok;
    CPngButtonEx m_cancel;
    CMySkinCheckBox m_alwaysShow;
    CImageList m_checkImages;
    CFont m_font;
    CFont m_keyFont;
    CString m_strKey;
    std::unique_ptr<CBitmap> m_sign; // the information sign; none when the picture is missing
};

} // namespace pxr9::app
