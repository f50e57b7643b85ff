#pragma once
// The bank-binding prompt's words by open-API status, in the interface language: the message, the
// button's caption and whether the button leads to the customer centre. Statuses other than 3/7,
// 4/8 and 5/9 keep the prompt's own words and the button only closes it.

#include "platform/core/CString.h"

#include <optional>

namespace pxr9::tradelists {

struct BindBankTexts
{
    CString message;
    CString button;
    bool opensCustomerCentre = false;
};

// The prompt's own words: the binding message, with a button that only closes the prompt.
[[nodiscard]] BindBankTexts DefaultBindBankTexts();
// The words of the status; none for statuses that keep the prompt's own words.
[[nodiscard]] std::optional<BindBankTexts> BindBankTextsFor(int status, const CString& statusMessage);

} // namespace pxr9::tradelists
