#pragma once
// The account web services' replies as the login logic reads them: the phone's account list
// (open.getAccounts), the config centre's customer lookup by mobile and password, and its bind
// answer; the account-combination code the login and the real/demo switch decide on; the user texts
// of a failed reply. Every reader parses through pxr9::ParseJson, never throws, and fills a result
// that it first resets, so nothing of an earlier request leaks into this one.

#include "platform/core/CString.h"

#include <string>
#include <string_view>
#include <vector>

namespace pxr9::login {

// One trading account as the config centre reports it for a phone number.
struct PhoneAccountRecord
{
    int environment = 0; // 0 real, 1 demo
    int companyId = 0;
    int platformCustomerId = 0;
    std::string customerNumber;
    std::string reserved;
    bool bound = false; // named in the customer record itself
    std::string mobilePhone;
    std::string mobilePhonePrefix;
    std::string uuid; // bound accounts only
    bool matchPassword = false;
};

// What one customer lookup found.
struct CustomerLookup
{
    std::vector<PhoneAccountRecord> boundReal;
    std::vector<PhoneAccountRecord> boundDemo;
    std::vector<PhoneAccountRecord> demoList;
    std::vector<PhoneAccountRecord> realList;
    std::string uuid;
    std::string mobilePhone; // the record's phone (the login phone afterwards)
    std::string errorCode;
    std::string errorMessage;
};

enum CustomerLookupResult : int
{
    kLookupOk = 0,
    kLookupNotJson = -1,
    kLookupCodeNotSuccess = 1,
    kLookupResultNotOk = 2,
    kLookupOkWithError = 5,
};

struct BindCustomerResult
{
    bool real = false;
    int status = -1; // 0 success, -1 failure
    std::string customerNumber;
    std::string password;
    std::string errorCode;
    std::string errorMessage;
    std::string uuid;
    std::string mobilePhone;
    bool matchPassword = false;
};

// Whether the account fits the company's account numbers (8 characters at least; by company id:
// 2 "60"/"86" or 9 digits from 1/2/3/6 or 8 digits from 1/6; 9 "90"/"20"/"80"/"82"; 13 "80";
// 18 "10"; any other company never).
[[nodiscard]] bool MatchAccountPattern(int companyId, const CString& account);

// The account list of an open.getAccounts reply: each string of "data" followed by "|", when "ret"
// is the integer 200 and "data" an array; empty otherwise.
[[nodiscard]] std::string ParsePhoneAccountReply(std::string_view reply);
// Appends every piece of `text` followed by `separator` (a last piece without one is dropped).
int SplitText(const CString& text, const CString& separator, std::vector<CString>& pieces);

// Reads a getCustomerByMobileNoAndPassword reply into `lookup` (reset first).
[[nodiscard]] CustomerLookupResult ParsePhoneAccountJson(std::string_view reply, CustomerLookup& lookup);
// 4100..4114 from the sizes of the four lists.
[[nodiscard]] int ClassifyPhoneAccounts(const CustomerLookup& lookup);

// Reads a bindCustomer reply into `result` (reset first); returns 0 on success, -1 not JSON or a
// refusal, -2 "result" not an object, -3 "code" not "SUCCESS", -5 an error with a code or message.
[[nodiscard]] int ParseBindReply(std::string_view reply, BindCustomerResult& result);

// User texts of a failed config-centre reply and of an error code.
[[nodiscard]] CString FormatReplyError(const std::string& code, const std::string& message);
[[nodiscard]] CString FormatErrorCode(const std::string& code, const std::string& message);
// The text of a transfer failure: language text 9806 and "(result + 3000)".
[[nodiscard]] CString FormatPostError(int transportResult);

} // namespace pxr9::login
