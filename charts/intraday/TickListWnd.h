#pragma once
// CTickListWnd: what the compact and the full-page tick lists share. A windowless control that
// shows the trades of one code: it reads them into a tick buffer when it is active, a change of
// height is answered by one new read with a new request at the next 500 ms timer (however many
// resize steps came in between), a double click goes to the window that hosts its screen, and its
// market request is cancelled when it stops reading or goes. The lists decide what they read
// (Refresh) and how they lay it out (PaintList). UI thread.

#include "marketdata/DataRequestInfo.h"
#include "marketdata/TickBuffer.h"
#include "ui/VirtualWnd.h"

#include <cstdint>

namespace pxr9::intraday {
class ITickListOwner;
}

class CTickListWnd : public CVirtualWnd
{
public:
    static constexpr UINT kResizeTimer = 0;
    static constexpr UINT kResizeTimerMs = 500;

    CTickListWnd() = default;
    ~CTickListWnd() override;
    CTickListWnd(const CTickListWnd&) = delete;
    CTickListWnd& operator=(const CTickListWnd&) = delete;

    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnTimer(UINT timerId) override;
    void OnPaint(int layerId, CDC* pDC) override;
    BOOL DrawsOnLayer(int layerId) const override { return layerId == 0 ? TRUE : FALSE; }
    void OnLButtonDblClk(int x, int y) override;

    // Allows (and reads at once) or stops reading; stopping cancels the list's request.
    void SetActive(BOOL active);
    // Reads again after a store notification for `codeId` (-1: every code); other codes do nothing.
    void UpdateData(int codeId, BOOL newRequest);

    [[nodiscard]] int GetCodeId() const { return m_nCodeId; }
    [[nodiscard]] bool HasCode() const { return m_bCodeSet != 0; }
    [[nodiscard]] bool IsActive() const { return m_bActive != 0; }
    [[nodiscard]] const TickBuffer& Ticks() const { return m_ticks; }
    [[nodiscard]] std::int32_t GetRequestId() const { return m_nRequestId; }

protected:
    // Reads the ticks to show into the buffer; false (count -1) when nothing could be read.
    virtual bool Refresh(BOOL newRequest) = 0;
    // Paints the list of a code over the background already filled.
    virtual void PaintList(CDC& dc) = 0;

    // Takes the code; the list reads it from `SetCode` on.
    void TakeCode(int codeId);
    // The request slot of a read: with a new request, a new request id that replaces the last.
    [[nodiscard]] DataRequestInfo NextRequest(BOOL newRequest);
    // Whether the quote store holds the code (a list shows ticks only then).
    [[nodiscard]] bool HasQuote() const;
    // The buffer shows nothing: count -1, and false to return from Refresh.
    bool ShowNothing();
    // The code's symbol kind (the dictionary's high category).
    [[nodiscard]] int SymbolKind() const;
    // The window that hosts the screen, when it takes the lists' double clicks and Esc.
    [[nodiscard]] pxr9::intraday::ITickListOwner* Owner() const;
    void Repaint();
    // Repaints after the ticks changed (the whole list unless a list knows better).
    virtual void RepaintTicks() { Repaint(); }

    CVirtualScreen* m_pScreen = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_bActive = 0;
    int m_bCodeSet = 0;
    int m_nCodeId = 0;
    int m_nDigits = 3;
    TickBuffer m_ticks;
    std::int32_t m_nRequestId = 0;

private:
    int m_bSizeChanged = 0;
};
