#pragma once
// CItemBase: the common head of the account and user items that the gateway delivers with a login
// answer (CItemAccout, CItemUser). Packed, 24 bytes, shared byte for byte with the terminal:
//   0  4  reserved: holds the type-table slot of the shared layout; always 0 here
//   4  4  a word of the delivering connection; not copied
//   8 16  item header: id (u32), UUID (u32), UU time (i64, seconds)
// The items are plain data (no virtual functions), so they may sit inside packed records.

#include <cstdint>

#pragma pack(push, 1)

class CItemBase
{
public:
    CItemBase() = default;
    // Copies the item header; the word at offset 4 starts at 0.
    CItemBase(const CItemBase& other);
    // Copies the item header only.
    CItemBase& operator=(const CItemBase& other);
    ~CItemBase() = default;

    [[nodiscard]] std::uint32_t GetID() const { return m_uID; }
    [[nodiscard]] std::uint32_t GetUUID() const { return m_uUUID; }
    [[nodiscard]] std::int64_t GetUUTime() const { return m_nUUTime; }
    void SetID(std::uint32_t id) { m_uID = id; }
    void SetUUID(std::uint32_t uuid) { m_uUUID = uuid; }
    void SetUUTime(std::int64_t time) { m_nUUTime = time; }

private:
    [[maybe_unused]] std::uint32_t m_uReserved0 = 0;
    [[maybe_unused]] std::uint32_t m_uConnectionWord = 0;
    std::uint32_t m_uID = 0;
    std::uint32_t m_uUUID = 0;
    std::int64_t m_nUUTime = 0;
};

#pragma pack(pop)

static_assert(sizeof(CItemBase) == 24);
