#pragma once
// The compressed copies of a login's group symbol list and trade-time list in the local store
// (CStashbook's trade-info database): zlib-compressed, with the CRC-32 of the list buffer, keyed by
// list type and owner (the login's group id) and tagged with the list's id and version.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pxr9::trading {

enum class StoredListType : std::uint32_t
{
    GroupSymbols = 0,
    GroupTradeTimes = 1,
};

struct StoredListKey
{
    StoredListType type = StoredListType::GroupSymbols;
    std::uint64_t owner = 0; // the login's group id
    std::uint16_t listId = 0;
    std::uint64_t version = 0;
};

class StoredTradeLists final
{
public:
    // The largest list buffer a stored copy may inflate to.
    static constexpr std::size_t kMaxListBytes = 256u * 1024u * 1024u;

    // Compresses and saves the buffer; false when the store refused it.
    static bool Save(const StoredListKey& key, std::span<const std::uint8_t> buffer);
    // The buffer of the stored copy with the key's type, owner, id and version, when it exists,
    // inflates and its CRC-32 matches; nothing otherwise.
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> Load(const StoredListKey& key);
};

// Inflates a zlib stream of any size up to maxBytes; nothing when it is not a complete stream.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> Inflate(std::span<const std::uint8_t> compressed,
                                                               std::size_t maxBytes);

} // namespace pxr9::trading
