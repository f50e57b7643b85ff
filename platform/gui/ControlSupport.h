#pragma once
// Helpers the Qt-based standard controls share: text conversion, sorted insertion (LBS_SORT,
// CBS_SORT), and the item role that holds an item's data value.

#include "platform/core/CString.h"

#include <QString>

#include <functional>

namespace pxr9::gui::detail {

// The Qt role of an item's data value (SetItemData).
inline constexpr int kItemDataRole = Qt::UserRole + 1;

// A window text as Qt text; empty for null and for a resource number.
[[nodiscard]] QString ToQString(LPCTSTR text);
[[nodiscard]] CString ToCString(const QString& text);
// Where a text goes in a list sorted without regard to case: after its equals.
[[nodiscard]] int SortedPosition(int count, const std::function<QString(int)>& textAt, const QString& text);

} // namespace pxr9::gui::detail
