/*
 * Fetches interface texts by id from the one shared CTextRes instance.
 */
#include "workspace/WorkspaceTexts.h"

#include "outside/glossa/TextRes.h"

namespace pxr9::workspace::text {

CString Load(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

} // namespace pxr9::workspace::text
