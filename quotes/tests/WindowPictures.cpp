#include "quotes/tests/WindowPictures.h"

#include "foundation/ColorManager.h"
#include "marketdata/DisplayLanguage.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/Wnd.h"
#include "testsupport/SourceTree.h"
#include "ui/LangPublic.h"
#include "testsupport/ProgramTheme.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace pxr9::quotes::testing {

void CopyProgramResources(const std::filesystem::path& programFolder)
{
    const std::filesystem::path source = pxr9::testing::SourceDir();
    for (const char* part : {"Glossa", "company", "config", "img"}) {
        std::filesystem::copy(source / "resources" / part, programFolder / part,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    }
}

void UseLanguage(int language)
{
    CLangPublic::GetInstance()->SetLanguage(language);
    CTextRes::GetInstance()->SetLangType(language);
    marketdata::SetDisplayLanguage(language);
}

QImage GrabAtScale(const CWnd& window, double ratio)
{
    return gui::GrabWindowAtScale(window, ratio);
}

void WritePictures(const std::string& name, const std::function<std::unique_ptr<CWnd>()>& make,
                   const std::function<void(const PictureSet&)>& check)
{
    const std::filesystem::path folder = pxr9::testing::PictureFolder("quotes");
    std::filesystem::create_directories(folder);
    struct Theme
    {
        int id;
        const char* name;
    };
    struct Language
    {
        int id;
        const char* name;
    };
    for (const Theme theme : {Theme{CColorManager::kDarkTheme, "dark"}, Theme{CColorManager::kLightTheme, "light"}}) {
        for (const Language language : {Language{0, "zh"}, Language{2, "en"}}) {
            pxr9::testing::UseProgramTheme(theme.id);
            UseLanguage(language.id);
            const std::unique_ptr<CWnd> window = make();
            ASSERT_NE(window, nullptr);
            gui::MessagePump::ProcessPending();
            QCoreApplication::processEvents();
            for (const int percent : {100, 200}) {
                PictureSet set{theme.name, language.name, percent, GrabAtScale(*window, percent / 100.0)};
                ASSERT_FALSE(set.picture.isNull());
                const std::string file =
                    name + "-" + theme.name + "-" + language.name + "-" + std::to_string(percent) + ".png";
                set.picture.save(QString::fromStdString((folder / file).string()));
                check(set);
            }
        }
    }
    pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
}

int StrongestContrast(const QImage& picture, const QRect& area)
{
    const QRect inside = area.intersected(picture.rect());
    if (inside.isEmpty())
        return 0;
    const int background = qGray(picture.pixel(inside.topLeft()));
    int strongest = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, std::abs(qGray(picture.pixel(x, y)) - background));
    }
    return strongest;
}

Ink RiseFallInk(const QImage& picture, const QRect& area)
{
    const QRect inside = area.intersected(picture.rect());
    int strongest = 0;
    Ink ink = Ink::None;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const int lean = qGreen(pixel) - qRed(pixel);
            if (std::abs(lean) > strongest) {
                strongest = std::abs(lean);
                ink = lean > 0 ? Ink::Green : Ink::Red;
            }
        }
    }
    constexpr int kClearLean = 60;
    return strongest >= kClearLean ? ink : Ink::None;
}

} // namespace pxr9::quotes::testing
