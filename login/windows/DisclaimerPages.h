#pragma once
// The disclaimer pages the login windows show, named as the toolkit names them.

#include "ui/DisclaimerPages.h"

namespace pxr9::login {

using pxr9::ui::DisclaimerPage;
using pxr9::ui::kDisclaimerPageDark;
using pxr9::ui::kDisclaimerPageLight;

} // namespace pxr9::login
