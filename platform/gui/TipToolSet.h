#pragma once
// The tools of a tool tip: rectangles of windows (client coordinates) or whole windows
// (TTF_IDISHWND), each known by its window and id, with its text. A tool added with TTF_SUBCLASS
// keeps a watch on its window's input for as long as it exists.

#include "platform/core/CString.h"
#include "platform/gui/InputObserver.h"

#include <memory>
#include <optional>
#include <vector>

namespace pxr9::gui::detail {

// How the owner names a tool: its window and id.
struct TipToolKey
{
    HWND window = nullptr;
    UINT_PTR id = 0;
    bool operator==(const TipToolKey&) const = default;
};

struct TipTool
{
    TipToolKey key;
    UINT flags = 0;
    CRect rect;
    CString text;
    std::unique_ptr<InputObserver> watch; // TTF_SUBCLASS: the watch on the tool's window

    // The window whose input the tool covers.
    [[nodiscard]] HWND CoveredWindow() const;
    [[nodiscard]] bool Covers(HWND window, POINT clientPoint) const;
};

class TipToolSet final
{
public:
    // Replaces a tool with the same key.
    TipTool& Add(TipTool tool);
    bool Remove(const TipToolKey& key);
    void Clear() { m_tools.clear(); }
    [[nodiscard]] TipTool* Find(const TipToolKey& key);
    // The tool under a point of a window, the latest added first; null when none.
    [[nodiscard]] TipTool* At(HWND window, POINT clientPoint);
    [[nodiscard]] int Count() const { return static_cast<int>(m_tools.size()); }
    [[nodiscard]] const std::vector<std::unique_ptr<TipTool>>& Tools() const { return m_tools; }

private:
    std::vector<std::unique_ptr<TipTool>> m_tools;
};

} // namespace pxr9::gui::detail
