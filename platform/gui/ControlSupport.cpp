/*
 * Converts text between the window and Qt forms and finds insertion places by scanning the list
 * from the top.
 */
#include "platform/gui/ControlSupport.h"

#include "platform/gui/WindowTypes.h"

namespace pxr9::gui::detail {

QString ToQString(LPCTSTR text)
{
    return text != nullptr && !IS_INTRESOURCE(text) ? QString::fromWCharArray(text) : QString();
}

CString ToCString(const QString& text)
{
    return CString(text.toStdWString());
}

int SortedPosition(int count, const std::function<QString(int)>& textAt, const QString& text)
{
    int position = 0;
    // Into "a", "B", "d" a new "b" goes at 2, behind its equal.
    while (position < count && QString::compare(textAt(position), text, Qt::CaseInsensitive) <= 0) {
        ++position;
    }
    return position;
}

} // namespace pxr9::gui::detail
