#pragma once
// Sets the configuration's environment flag for window tests, which cannot include the
// configuration's header themselves (its font record clashes with the window layer's).

namespace pxr9::trading::testing {

void SetDemoSession(bool demo);

} // namespace pxr9::trading::testing
