/*
 * Picks the prompt's message, caption and action from the language texts. Statuses 3 and 7 use the
 * same words as the default, but their button opens the customer centre.
 */
#include "tradelists/BindBankTexts.h"

#include "ui/LangPublic.h"

namespace pxr9::tradelists {

namespace {

constexpr UINT kBindMessageText = 96300;
constexpr UINT kBindButtonText = 96301;
constexpr UINT kReviewMessageText = 96302;
constexpr UINT kOkText = 9230;
constexpr UINT kRefusedMessageText = 96303; // %s: the broker's reason
constexpr UINT kUploadButtonText = 96304;

} // namespace

BindBankTexts DefaultBindBankTexts()
{
    return {LoadLangText(kBindMessageText), LoadLangText(kBindButtonText), false};
}

std::optional<BindBankTexts> BindBankTextsFor(int status, const CString& statusMessage)
{
    switch (status) {
    case 3:
    case 7:
        return BindBankTexts{LoadLangText(kBindMessageText), LoadLangText(kBindButtonText), true};
    case 4:
    case 8:
        return BindBankTexts{LoadLangText(kReviewMessageText), LoadLangText(kOkText), false};
    case 5:
    case 9: {
        CString message;
        // The loaded text is itself the format string, so each translation must hold exactly one
        // %s and no other placeholder; the status message fills it.
        message.Format(LoadLangText(kRefusedMessageText), statusMessage.GetString());
        return BindBankTexts{message, LoadLangText(kUploadButtonText), true};
    }
    default:
        return std::nullopt;
    }
}

} // namespace pxr9::tradelists
