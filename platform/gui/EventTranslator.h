#pragma once
// The one place where Qt events become window messages. Each event of a window's widget is
// translated into the messages Windows would send (mouse and wheel messages, WM_KEYDOWN and
// WM_CHAR, focus, size, paint, close, ...), given first to PreTranslateMessage of the target and
// its ancestors, then dispatched to the target window on the UI thread.

class QEvent;
class QWidget;

namespace pxr9::gui::detail {

class Surface;

enum class Disposition
{
    Consumed,      // the window handled the event
    PassToQt,      // a handler asked for default processing: let Qt handle the event
    NotTranslated, // not an event the windows see
};

class EventTranslator final
{
public:
    // `receiver` is the widget the event is for: the window's widget or one of its inner widgets.
    static Disposition Translate(Surface& surface, QWidget& receiver, QEvent& event);
};

} // namespace pxr9::gui::detail
