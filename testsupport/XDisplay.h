#pragma once
// A private X server for the end-to-end tests that use the terminal as a trader does: Xvfb on a
// free display with the openbox window manager, the mouse and keys through xdotool, pictures of
// windows through ImageMagick's import. Placement, focus, mouse capture and modal boxes behave as
// on a desktop, which the offscreen platform does not show. Everything started is ended when the
// object goes. Test thread only.

#include <QImage>
#include <QRect>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QProcess;

namespace pxr9::testing {

class XDisplay
{
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // Starts the server (width x height, 24-bit) and the window manager; false with the reason.
    bool Start(std::string& error, int width = 1600, int height = 1000);
    // ":<number>", empty before Start.
    [[nodiscard]] const std::string& Name() const { return m_name; }

    // The visible windows whose title matches the regular expression, as xdotool ids.
    [[nodiscard]] std::vector<std::string> FindWindows(const std::string& titlePattern) const;
    // The visible windows whose class (WM_CLASS) matches: a program's pop-up menus among them, which
    // carry no title a search by name finds.
    [[nodiscard]] std::vector<std::string> FindWindowsOfClass(const std::string& classPattern) const;
    // The visible windows the process shows (titled or not), as xdotool ids.
    [[nodiscard]] std::vector<std::string> FindWindowsOf(long long processId) const;
    // The first such window, waiting up to the limit for one to appear.
    [[nodiscard]] std::optional<std::string> WaitForWindow(const std::string& titlePattern, int limitMs = 30'000) const;
    // The window's rectangle on the screen (empty when it is gone).
    [[nodiscard]] QRect Geometry(const std::string& window) const;
    // The id of the process that shows the window (its _NET_WM_PID); 0 when it names none.
    [[nodiscard]] long long ProcessOf(const std::string& window) const;
    // The window under keyboard focus.
    [[nodiscard]] std::string ActiveWindow() const;

    // Mouse and keys, as the user gives them: a click at a point of the screen, a click at a point
    // of a window (relative to its top-left corner), keys by X names ("Return", "ctrl+p", "F12"),
    // text typed character by character.
    void Click(int x, int y, int button = 1) const;
    void ClickIn(const std::string& window, int x, int y, int button = 1) const;
    void DoubleClickIn(const std::string& window, int x, int y) const;
    // The pointer moves to a point of a window (relative to its top-left corner) without a click.
    void MoveTo(const std::string& window, int x, int y) const;
    // Presses the left button at a point of a window, moves to another with the button held and
    // lets it go there (a splitter or a slider dragged by the user).
    void DragIn(const std::string& window, QPoint from, QPoint to) const;
    void Key(const std::string& keys) const;
    void Type(const std::string& text) const;
    // Asks the window manager to give a top-level window a new size, as a drag of its border does.
    void ResizeWindow(const std::string& window, QSize size) const;

    // A picture of a window as the screen shows it ("root": the whole screen). The parts of a window
    // that another window covers come back black (X keeps no pixels of a covered part): a dialog over
    // the main frame is grabbed by its own id, not as part of the frame's picture.
    [[nodiscard]] QImage Grab(const std::string& window = "root") const;

private:
    // The visible windows that xdotool's search criteria find.
    [[nodiscard]] std::vector<std::string> Search(const QStringList& criteria) const;
    // Runs a program with DISPLAY set to this server; its standard output.
    std::string Run(const std::string& program, const QStringList& arguments) const;

    std::string m_name;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
};

} // namespace pxr9::testing
