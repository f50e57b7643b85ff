#include "orders/tests/OrderEntryTestSupport.h"

#include "foundation/ColorManager.h"
#include "marketdata/DisplayLanguage.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Messages.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "ui/LangPublic.h"
#include "ui/TradeSkin.h"

#include <QColor>

#include <algorithm>
#include <filesystem>

namespace pxr9::orders::testing {

// The shipped resources are found beside the test program, where the build copies them.
void UseShippedResources(const trading::testing::TradingSandbox& sandbox)
{
    const std::filesystem::path resources = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing;
    std::filesystem::copy(resources / "Glossa", sandbox.Path("Glossa"), options);
    for (const char* pictures : {"png", "res"}) {
        std::filesystem::create_directories(sandbox.Path("img") / pictures);
        for (const auto& entry : std::filesystem::directory_iterator(resources / "img" / pictures))
            std::filesystem::copy(entry.path(), sandbox.Path("img") / pictures / entry.path().filename(), options);
    }
    std::filesystem::copy(resources / "img" / "loading.gif", sandbox.Path("img/loading.gif"), options);
    CTextRes::DestroyInstance(); // read the tables of the sandbox
}

OrderEntrySandbox::OrderEntrySandbox()
{
    UseShippedResources(sandbox);
    UseLook(CColorManager::kDarkTheme, 0);
    LoadTradeSkinResources();
}

OrderEntrySandbox::~OrderEntrySandbox()
{
    ReleaseTradeSkinResources();
    UseLook(CColorManager::kDarkTheme, 0);
}

void OrderEntrySandbox::Advance(std::int64_t ms, std::int64_t stepMs)
{
    for (std::int64_t done = 0; done < ms; done += stepMs) {
        sandbox.clock.Advance(std::min(stepMs, ms - done));
        core::PumpMessages();
        gui::MessagePump::ProcessPending();
    }
}

void UseLook(int theme, int language)
{
    CColorManager::GetInstance()->SetTheme(theme);
    CLangPublic::GetInstance()->SetLanguage(language);
    CTextRes::GetInstance()->SetLangType(language);
    marketdata::SetDisplayLanguage(language);
}

QImage SavePicture(const CWnd& window, const std::string& name)
{
    gui::MessagePump::ProcessPending();
    const QImage picture = gui::GrabWindow(window);
    const std::filesystem::path folder = std::filesystem::current_path() / "screenshots" / "orders";
    std::filesystem::create_directories(folder);
    const std::string density = picture.devicePixelRatio() >= 2.0 ? "@2x" : "";
    picture.save(QString::fromStdString((folder / (name + density + ".png")).string()));
    return picture;
}

int ContrastingPixels(const QImage& picture, const QRect& area, QPoint backgroundAt, int difference)
{
    const int background = QColor(picture.pixel(backgroundAt)).lightness();
    const QRect inside = area.intersected(picture.rect());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += std::abs(QColor(picture.pixel(x, y)).lightness() - background) > difference ? 1 : 0;
    return count;
}

} // namespace pxr9::orders::testing
