#pragma once
// The terminal ends only through its own shutdown. When something else ends it with exit() (Qt's
// X11 platform does when the connection to the display breaks), the static objects would be
// destroyed while the feed's and the gateway's threads still run, and the program would die with
// SIGSEGV. The guard is an exit handler: it writes the cause to the run log and ends the process
// at once, without the static destructors. Handlers run in the reverse order of their arming, so
// the guard is armed again once the login made the program's long-lived objects.

namespace pxr9::app {

// Arms the guard (once more on each call; the handler acts once).
void ArmForeignExitGuard();
// The program's own shutdown is done: exit() runs as usual from now on.
void NoteOrderlyExit();

} // namespace pxr9::app
