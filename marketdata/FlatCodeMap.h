#pragma once
// FlatCodeMap: a map from code id to a value, kept in two arrays (open addressing, linear probing,
// a power-of-two table at most half full): the keys, which a look-up probes (a mask and a slot or
// two in one cache line), and beside them the values, of which it touches the one found. A node map
// divides and follows two pointers instead; the stores look a code up for every live quote. Values
// move when the table grows or a neighbour is erased, so a pointer returned by Find or Emplace holds
// only until the next Emplace or erase. Not thread-safe: its owner guards it.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace pxr9::marketdata {

template <typename T>
class FlatCodeMap final
{
public:
    [[nodiscard]] std::size_t Size() const { return m_size; }
    [[nodiscard]] bool Contains(int codeId) const { return IndexOf(codeId) != kNone; }

    [[nodiscard]] T* Find(int codeId)
    {
        const std::size_t index = IndexOf(codeId);
        return index == kNone ? nullptr : &m_values[index];
    }
    [[nodiscard]] const T* Find(int codeId) const
    {
        const std::size_t index = IndexOf(codeId);
        return index == kNone ? nullptr : &m_values[index];
    }

    // The code's value, made with T{} first when the code is absent.
    T& Emplace(int codeId)
    {
        if (T* found = Find(codeId))
            return *found;
        if (2 * (m_size + 1) > m_keys.size())
            Grow();
        ++m_size;
        return Place(codeId, T{});
    }

    // True when the code was there.
    bool Erase(int codeId)
    {
        const std::size_t index = IndexOf(codeId);
        if (index == kNone)
            return false;
        EraseAt(index);
        return true;
    }

    // Erases every code for which erase(codeId, value) is true.
    template <typename Predicate>
    void EraseIf(Predicate&& erase)
    {
        for (std::size_t index = 0; index < m_keys.size();) {
            // A hole is filled from the slots after it: the slot is looked at again.
            if (m_keys[index].used && erase(m_keys[index].codeId, std::as_const(m_values[index])))
                EraseAt(index);
            else
                ++index;
        }
    }

    // Calls visit(codeId, value) for every code, in no particular order.
    template <typename Visit>
    void ForEach(Visit&& visit) const
    {
        for (std::size_t index = 0; index < m_keys.size(); ++index) {
            if (m_keys[index].used)
                visit(m_keys[index].codeId, m_values[index]);
        }
    }

    // Erases every code and gives the table's memory back.
    void Clear()
    {
        m_keys = std::vector<Key>();
        m_values = std::vector<T>();
        m_size = 0;
        m_bits = 0;
    }

private:
    struct Key
    {
        int codeId = 0;
        bool used = false;
    };
    static constexpr std::size_t kNone = SIZE_MAX;
    static constexpr int kFirstBits = 4;
    static constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15u;
    static constexpr std::uint32_t kGroup = 16;

    [[nodiscard]] std::size_t Mask() const { return m_keys.size() - 1; }

    [[nodiscard]] std::size_t Home(int codeId) const
    {
        // The feed numbers codes in long runs. Each group of kGroup neighbouring ids keeps
        // neighbouring slots (a walk over a category stays in few cache lines), while the groups
        // are scattered by multiplicative hashing: a run laid out whole would fill one stretch of
        // the table, along which a probe for an absent code would walk.
        const auto id = static_cast<std::uint32_t>(codeId);
        const std::uint64_t group = static_cast<std::uint64_t>(id / kGroup) * kGolden;
        return static_cast<std::size_t>((group >> 32) * kGroup + id % kGroup) & Mask();
    }

    [[nodiscard]] std::size_t IndexOf(int codeId) const
    {
        if (m_keys.empty())
            return kNone;
        for (std::size_t index = Home(codeId); m_keys[index].used; index = (index + 1) & Mask()) {
            if (m_keys[index].codeId == codeId)
                return index;
        }
        return kNone;
    }

    // Puts a code known to be absent into the first free slot from its home.
    T& Place(int codeId, T&& value)
    {
        std::size_t index = Home(codeId);
        while (m_keys[index].used)
            index = (index + 1) & Mask();
        m_keys[index] = Key{codeId, true};
        m_values[index] = std::move(value);
        return m_values[index];
    }

    void Grow()
    {
        m_bits = m_keys.empty() ? kFirstBits : m_bits + 1;
        std::vector<Key> oldKeys(std::size_t{1} << m_bits);
        std::vector<T> oldValues(oldKeys.size());
        oldKeys.swap(m_keys);
        oldValues.swap(m_values);
        for (std::size_t index = 0; index < oldKeys.size(); ++index) {
            if (oldKeys[index].used)
                Place(oldKeys[index].codeId, std::move(oldValues[index]));
        }
    }

    // Empties the slot and moves later slots of the same probe run back, so that every code stays
    // reachable from its home without gaps.
    void EraseAt(std::size_t hole)
    {
        --m_size;
        for (std::size_t next = (hole + 1) & Mask(); m_keys[next].used; next = (next + 1) & Mask()) {
            // The code at `next` may fill the hole when its home does not lie after the hole (in
            // probe order) up to `next`.
            const std::size_t home = Home(m_keys[next].codeId);
            const std::size_t fromHome = (next - home) & Mask();
            const std::size_t fromHole = (next - hole) & Mask();
            if (fromHome >= fromHole) {
                m_keys[hole] = m_keys[next];
                m_values[hole] = std::move(m_values[next]);
                hole = next;
            }
        }
        m_keys[hole] = Key{};
        m_values[hole] = T{};
    }

    std::vector<Key> m_keys; // empty, or 2^m_bits slots of which at most half are used
    std::vector<T> m_values; // the value of each used slot of m_keys (T{} in the others)
    std::size_t m_size = 0;
    int m_bits = 0;
};

} // namespace pxr9::marketdata
