/*
 * Looks up the menu template in the language library and builds the menu from it, leaving the menu
 * untouched when the template is missing or empty.
 */
#include "app/MainMenu.h"

#include "app/AppMessages.h"

#include "outside/glossa/TextRes.h"
#include "platform/gui/Menu.h"
#include "ui/MenuFromTemplate.h"

namespace pxr9::app {

bool LoadMainMenu(CMenu& menu)
{
    const std::optional<pxr9::glossa::MenuTemplate> menuTemplate = CTextRes::GetInstance()->LoadMenuFromId(kMainMenuId);
    if (!menuTemplate || menuTemplate->items.empty())
        return false;
    pxr9::ui::BuildMenu(*menuTemplate, menu);
    return true;
}

} // namespace pxr9::app
