#pragma once
// The account-binding QR picture fetched after every real, non-phone trade login: WxPicBindingPicture
// over the process-wide CWxPic (the dialog's default). UI thread.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace pxr9::trading::session {

class IAccountBindingPicture
{
public:
    // Starts fetching the picture for the login's account; the texts stay in memory only.
    virtual void Start(const CString& account, const CString& password, HWND notify) = 0;

protected:
    ~IAccountBindingPicture() = default;
};

class WxPicBindingPicture final : public IAccountBindingPicture
{
public:
    void Start(const CString& account, const CString& password, HWND notify) override;
};

} // namespace pxr9::trading::session
