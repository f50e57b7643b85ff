#include "tradelists/BindBankTexts.h"

namespace pxr9::tradelists {

std::optional<BindBankTexts> BindBankTextsFor(int status, const CString& statusMessage)
{
    switch (status) {
    case 3:
    case 7:
        return BindBankTexts{L"为了便捷取款，请绑定您本人的取款银行卡", L"马上绑定", true};
    case 4:
    case 8:
        return BindBankTexts{L"您的证件正在加急审核中，请耐心等待，审核结果将在24小时内通知您", L"确定", false};
    case 5:
    case 9: {
        CString message;
        message.Format(L"很抱歉，%s,审核未通过，请重新上传", statusMessage.GetString());
        return BindBankTexts{message, L"重新上传", true};
    }
    default:
        return std::nullopt;
    }
}

} // namespace pxr9::tradelists
