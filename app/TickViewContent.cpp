/*
 * Adapts the tick-by-tick view to the pane interface by handing each call on to a view held by
 * value, so the view lives exactly as long as its adapter.
 */
#include "app/TickViewContent.h"

#include "charts/intraday/FenbiView.h"

namespace pxr9::app {

namespace {

class TickViewContent final : public workspace::IPaneContent
{
public:
    bool Create(CWnd& pane) { return m_view.Create(CRect(0, 0, 10, 10), &pane, kViewId) != FALSE; }
    CWnd* Window() override { return &m_view; }
    std::vector<std::uint8_t> SaveState() override { return m_view.SaveState(); }
    // The saved bytes are not read here: the view restores itself without them.
    void LoadState(std::span<const std::uint8_t> /*state*/) override { m_view.LoadState(); }
    int GetCodeId() const override { return m_view.GetCodeId(); }
    void ShowSymbol(int codeId) override { m_view.SetCode(codeId); }
    void ReRequestData() override { m_view.ReRequestData(); }
    void UpdateSkin() override { m_view.UpdateSkin(); }
    // The full-page list and back; the view maximises or restores the pane with it.
    bool TakeCaptionCommand() override
    {
        m_view.ToggleFullList();
        return true;
    }

private:
    static constexpr UINT kViewId = 1;
    CFenbiView m_view;
};

} // namespace

std::unique_ptr<workspace::IPaneContent> MakeTickViewContent(CWnd& pane)
{
    auto content = std::make_unique<TickViewContent>();
    // On failure the content is still owned here and destroyed on return, so the caller gets a
    // view with a window or null.
    return content->Create(pane) ? std::move(content) : nullptr;
}

} // namespace pxr9::app
