#pragma once
// Qt WebEngine draws its pages in OpenGL contexts that share with Qt's global share context, which
// must exist before the engine is loaded. The program makes it only then, not at its start: the
// OpenGL driver (tens of MiB resident on a desktop without a GPU) is loaded only by a program that
// shows a web page.

namespace pxr9::browser::detail {

// Makes the global share context when there is an application and no such context yet; it goes
// with the application. As Qt does when it makes the context at its start, the context is kept
// even where the platform offers no OpenGL. UI thread.
void EnsureGlobalShareContext();

} // namespace pxr9::browser::detail
