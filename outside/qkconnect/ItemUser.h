#pragma once
// CItemUser: the user delivered with a login answer (983 bytes, packed; after the 24-byte
// CItemBase, whose id is the user id). Texts are fixed fields in the ANSI code page (FixedText.h).
// The terminal copies the thirteen texts, the login account id and the fields after it into its
// own user record.

#include "outside/qkconnect/ItemBase.h"

#include <cstdint>

#pragma pack(push, 1)

class CItemUser : public CItemBase
{
public:
    char m_szLogin[16]{};            // 24
    std::int32_t m_nLoginNumber = 0; // 40
    std::uint8_t m_byReserved44 = 0;
    char m_szName[64]{};     // 45
    char m_szNickName[32]{}; // 109
    std::uint8_t m_byReserved141 = 0;
    char m_szPhone[32]{}; // 142
    std::uint8_t m_byReserved174 = 0;
    char m_szEmail[32]{}; // 175
    std::uint8_t m_byReserved207 = 0;
    char m_szCountry[64]{};             // 208
    char m_szAddress[128]{};            // 272
    char m_szCity[64]{};                // 400
    char m_szState[64]{};               // 464
    char m_szZipCode[64]{};             // 528
    char m_szIdNumber[64]{};            // 592
    char m_szLanguage[32]{};            // 656
    char m_szComment[256]{};            // 688
    std::int32_t m_nLoginAccountID = 0; // 944: the account the user logged in with
    char m_szCompany[16]{};             // 948
    std::int32_t m_nCompanyID = 0;      // 964
    std::int32_t m_nLeverage = 0;       // 968
    std::uint8_t m_byEnable = 0;        // 972
    std::uint8_t m_byReadOnly = 0;      // 973
    std::uint8_t m_byKind = 0;          // 974: 0 real, 1 demo
    std::int32_t m_nReserved975 = 0;
    std::int32_t m_nReserved979 = 0;
};

#pragma pack(pop)

static_assert(sizeof(CItemUser) == 983);
