#pragma once
// What the main of every window test program does: the tests run under the offscreen Qt platform.
// Listing the tests (which ctest does before running them) must not need a display, so it returns
// before the application exists.

namespace pxr9::testing {

[[nodiscard]] int RunWindowTests(int argc, char** argv);

} // namespace pxr9::testing
