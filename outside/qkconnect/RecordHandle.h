#pragma once
// A text or a list owned by a gateway record. The records are packed layouts in which such a
// value takes 4 bytes: the number of its slot in RecordHandlePool. Constructing gives the empty
// value; copying copies the value into a slot of its own (never shares it); destroying frees the
// slot. The handle has byte alignment, so it sits at any offset of a packed record.
//
// Because records own their slots, they must be copied by their copy operations, never by memcpy.

#include "outside/qkconnect/RecordHandlePool.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace pxr9::qkconnect {

template <typename Value>
class RecordHandle final
{
public:
    RecordHandle() = default;
    explicit RecordHandle(Value value) { Store(Pool().Add(std::move(value))); }
    RecordHandle(const RecordHandle& other) { Store(Pool().Duplicate(other.Load())); }
    RecordHandle(RecordHandle&& other) noexcept
    {
        Store(other.Load());
        other.Store(0);
    }
    RecordHandle& operator=(RecordHandle other) noexcept
    {
        const std::uint32_t mine = Load();
        Store(other.Load());
        other.Store(mine);
        return *this;
    }
    ~RecordHandle() { Pool().Release(Load()); }

    [[nodiscard]] Value Get() const { return Pool().Get(Load()); }
    void Set(Value value) { *this = RecordHandle(std::move(value)); }
    [[nodiscard]] bool IsEmpty() const { return Load() == 0; }

private:
    static RecordHandlePool<Value>& Pool() { return RecordHandlePool<Value>::Instance(); }
    [[nodiscard]] std::uint32_t Load() const
    {
        std::uint32_t handle;
        std::memcpy(&handle, m_handle, sizeof handle);
        return handle;
    }
    void Store(std::uint32_t handle) { std::memcpy(m_handle, &handle, sizeof handle); }

    std::uint8_t m_handle[4]{};
};

// A wide text of a record (UTF-16 on the wire).
using RecordText = RecordHandle<std::wstring>;
// A narrow text in the ANSI code page; only in the terminal's own rows, never on the wire.
using RecordNarrowText = RecordHandle<std::string>;
// A list of numbers of a record.
using RecordDoubles = RecordHandle<std::vector<double>>;

static_assert(sizeof(RecordText) == 4 && alignof(RecordText) == 1);
static_assert(sizeof(RecordDoubles) == 4 && alignof(RecordDoubles) == 1);

} // namespace pxr9::qkconnect
