#pragma once
// CDlgWaiting: the trading side's busy indicator, an 80 x 80 window that plays the animated
// picture img/loading.gif while the trade side logs in or switches between the real and the demo
// account. The trade windows object (tradelists/TradeListWindows) creates it hidden with the
// trading dialog's windows and shows and hides it when the session asks (ShowWaiting,
// HideWaiting). It takes no input: Enter and Escape only hide it. A missing picture leaves the
// window empty. UI thread only.

#include "platform/gui/Dialog.h"
#include "ui/GifImage.h"

class CDlgWaiting final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 1584;
    static constexpr CSize kSize{80, 80};

    CDlgWaiting();
    ~CDlgWaiting() override;
    CDlgWaiting(const CDlgWaiting&) = delete;
    CDlgWaiting& operator=(const CDlgWaiting&) = delete;

    // Creates the window hidden, owned by `parent` (may be null).
    BOOL CreateHidden(CWnd* parent);
    // Centres the window on its owner and shows it.
    void ShowCentred();

    [[nodiscard]] const CGifImage& Animation() const { return m_animation; }

    BOOL OnInitDialog() override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnOK() override;
    void OnCancel() override;

private:
    CGifImage m_animation;
};
