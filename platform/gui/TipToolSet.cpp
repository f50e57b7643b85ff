/*
 * Holds tools in the order they were added and finds them by key or by point. Each tool has its
 * own allocation, so pointers from Add, Find and At survive other additions and removals, until
 * their own tool is removed or replaced.
 */
#include "platform/gui/TipToolSet.h"

#include "platform/gui/ControlTypes.h"

#include <algorithm>

namespace pxr9::gui::detail {

HWND TipTool::CoveredWindow() const
{
    // With TTF_IDISHWND the id is itself the covered window's handle.
    return (flags & TTF_IDISHWND) != 0 ? reinterpret_cast<HWND>(key.id) : key.window;
}

bool TipTool::Covers(HWND window, POINT clientPoint) const
{
    if (window != CoveredWindow()) {
        return false;
    }
    return (flags & TTF_IDISHWND) != 0 || rect.PtInRect(clientPoint);
}

TipTool& TipToolSet::Add(TipTool tool)
{
    // A replaced tool moves to the end, where At, searching backwards, meets it first.
    Remove(tool.key);
    m_tools.push_back(std::make_unique<TipTool>(std::move(tool)));
    return *m_tools.back();
}

bool TipToolSet::Remove(const TipToolKey& key)
{
    return std::erase_if(m_tools, [&key](const std::unique_ptr<TipTool>& tool) { return tool->key == key; }) > 0;
}

TipTool* TipToolSet::Find(const TipToolKey& key)
{
    const auto found = std::find_if(m_tools.begin(), m_tools.end(),
                                    [&key](const std::unique_ptr<TipTool>& tool) { return tool->key == key; });
    return found != m_tools.end() ? found->get() : nullptr;
}

TipTool* TipToolSet::At(HWND window, POINT clientPoint)
{
    const auto found = std::find_if(m_tools.rbegin(), m_tools.rend(), [&](const std::unique_ptr<TipTool>& tool) {
        return tool->Covers(window, clientPoint);
    });
    return found != m_tools.rend() ? found->get() : nullptr;
}

} // namespace pxr9::gui::detail
