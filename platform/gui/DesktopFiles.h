#pragma once
// The desktop's handling of the program's own files: the Linux form of ShellExecute "open" on a
// document and of "explorer /select" on a saved file. Only existing regular files are handed on.

#include "platform/core/CString.h"

#include <functional>

namespace pxr9::gui {

enum class DesktopFileAction
{
    Open,         // the desktop's application for the file's type
    ShowInFolder, // the file manager, the file selected where it can, else its folder opened
};

// Opens the file with the desktop's application for its type; false when it is no existing
// regular file or the desktop refused.
bool OpenDesktopFile(const CString& path);
// Shows the file in the desktop's file manager: selected through the freedesktop FileManager1
// service when the session offers it, else its folder opened; false when it is no existing regular
// file or nothing could be opened.
bool ShowFileInFileManager(const CString& path);

// Hands a checked file to the desktop; tests install a recorder so that no program starts.
using DesktopFileOpener = std::function<bool(DesktopFileAction action, const CString& path)>;

// Replaces how checked files are handed on for the object's lifetime; nestable. UI thread.
class ScopedDesktopFileOpener final
{
public:
    explicit ScopedDesktopFileOpener(DesktopFileOpener opener);
    ~ScopedDesktopFileOpener();
    ScopedDesktopFileOpener(const ScopedDesktopFileOpener&) = delete;
    ScopedDesktopFileOpener& operator=(const ScopedDesktopFileOpener&) = delete;

private:
    DesktopFileOpener m_previous;
};

} // namespace pxr9::gui
