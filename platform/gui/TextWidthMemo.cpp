/*
 * Keeps measured text sizes in a hash map of the calling thread, so lookups need no lock.
 */
#include "platform/gui/TextWidthMemo.h"

#include <QHashFunctions>

namespace pxr9::gui::detail {

TextWidthMemo& TextWidthMemo::OfThisThread()
{
    thread_local TextWidthMemo memo;
    return memo;
}

std::optional<QSize> TextWidthMemo::Find(const Key& key) const
{
    const auto found = m_sizes.find(key);
    return found == m_sizes.end() ? std::nullopt : std::optional<QSize>(found->second);
}

void TextWidthMemo::Keep(const Key& key, QSize size)
{
    // All entries go at once, and with 4096 held even a key already present empties the map before
    // it is stored.
    if (m_sizes.size() >= kMaxTexts)
        m_sizes.clear();
    m_sizes.insert_or_assign(key, size);
}

std::size_t TextWidthMemo::KeyHash::operator()(const Key& key) const noexcept
{
    return qHashMulti(0, key.font, key.dpiX, key.dpiY, key.text);
}

} // namespace pxr9::gui::detail
