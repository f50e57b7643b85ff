#pragma once
// Widths of single lines of text measured before. Measuring shapes the text, the costliest part of
// sizing a grid's columns to their cells; a list that sizes its columns on every quote measures
// the same few hundred texts again and again. A width is a function of the font, the device's
// resolution and the text, so all three make the key. Each thread keeps its own widths; the memo
// starts again when it holds kMaxTexts.

#include <QFont>
#include <QSize>
#include <QString>

#include <cstddef>
#include <optional>
#include <unordered_map>

namespace pxr9::gui::detail {

class TextWidthMemo final
{
public:
    static constexpr std::size_t kMaxTexts = 4096;

    struct Key
    {
        QFont font;
        int dpiX = 0;
        int dpiY = 0;
        QString text;
        bool operator==(const Key& other) const = default;
    };

    // The calling thread's memo.
    static TextWidthMemo& OfThisThread();

    [[nodiscard]] std::optional<QSize> Find(const Key& key) const;
    void Keep(const Key& key, QSize size);

private:
    struct KeyHash
    {
        std::size_t operator()(const Key& key) const noexcept;
    };
    std::unordered_map<Key, QSize, KeyHash> m_sizes;
};

} // namespace pxr9::gui::detail
