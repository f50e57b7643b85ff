#pragma once
// The window that hosts a tick list's screen, as the lists speak to it: the tick-by-tick view
// switches between its compact and its full-page list on a double click; the chart page leaves
// its full-page list on Esc. The lists find it as the parent window of their screen.

namespace pxr9::intraday {

class ITickListOwner
{
public:
    // A double click on one of the host's tick lists.
    virtual void OnTickListDoubleClick() = 0;
    // Esc pressed in the host's full-page tick list.
    virtual void OnTickListEscape() = 0;

protected:
    ~ITickListOwner() = default;
};

} // namespace pxr9::intraday
