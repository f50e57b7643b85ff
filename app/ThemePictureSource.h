#pragma once

#include "foundation/ColorManager.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "ui/ThemeBitmaps.h"

namespace pxr9::app {

// The current theme's picture of a group, selected into a memory DC compatible with the target
// for as long as this lives, so a bar can stretch or slice it; IsReady() is false when the theme
// has no picture of the group.
class ThemePictureSource final
{
public:
    ThemePictureSource(CDC& target, int group)
        : m_picture(ui::ThemeBitmaps::Instance().GetGroupBitmap(group, CColorManager::GetInstance()->GetTheme()))
    {
        if (!IsReady())
            return;
        m_source.CreateCompatibleDC(&target);
        m_previous = m_source.SelectObject(m_picture);
    }
    ~ThemePictureSource()
    {
        if (m_previous != nullptr)
            m_source.SelectObject(m_previous);
    }
    ThemePictureSource(const ThemePictureSource&) = delete;
    ThemePictureSource& operator=(const ThemePictureSource&) = delete;

    [[nodiscard]] bool IsReady() const { return m_picture != nullptr && m_picture->GetSafeHandle() != nullptr; }
    [[nodiscard]] CDC& Source() { return m_source; }
    [[nodiscard]] CSize Size() const { return m_picture->GetSize(); }

private:
    CBitmap* m_picture;
    CDC m_source;
    CBitmap* m_previous = nullptr;
};

} // namespace pxr9::app
