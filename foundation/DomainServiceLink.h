#pragma once
// What the configuration asks of the domain service (DomainService of the login subsystem): the
// configured source domain of an address replaced by the currently selected domain.

#include "platform/core/CString.h"

namespace pxr9::foundation {

class IDomainServiceLink
{
public:
    [[nodiscard]] virtual CString RewriteUrl(const CString& url) const = 0;

protected:
    ~IDomainServiceLink() = default;
};

} // namespace pxr9::foundation
