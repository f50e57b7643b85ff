/*
 * Prepares the surroundings the order window tests run in and measures the pictures those windows
 * paint. The fixture fills the sandbox with the shipped files, sets theme and language, then loads
 * the skin; tests move time with Advance and grab a window through SavePicture. UnreadableTexts
 * judges such a picture against a list of shown texts, taking from BackgroundOf the reference
 * pixel that ContrastingPixels compares with. Language and text tables sit in singletons that
 * outlive a test, so the fixture resets the look when it ends.
 */
#include "orders/tests/OrderEntryTestSupport.h"
#include "testsupport/SourceTree.h"

#include "foundation/ColorManager.h"
#include "marketdata/DisplayLanguage.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Messages.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "ui/LangPublic.h"
#include "ui/TradeSkin.h"
#include "testsupport/ProgramTheme.h"

#include <QColor>

#include <algorithm>
#include <array>

#include <algorithm>
#include <filesystem>

namespace pxr9::orders::testing {

// The shipped resources are found beside the test program, where the build copies them.
void UseShippedResources(const trading::testing::TradingSandbox& sandbox)
{
    const std::filesystem::path resources = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    // Without skip_existing, a file already present in the sandbox would make the copy throw.
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing;
    std::filesystem::copy(resources / "Glossa", sandbox.Path("Glossa"), options);
    for (const char* pictures : {"png", "res"}) {
        std::filesystem::create_directories(sandbox.Path("img") / pictures);
        for (const auto& entry : std::filesystem::directory_iterator(resources / "img" / pictures))
            std::filesystem::copy(entry.path(), sandbox.Path("img") / pictures / entry.path().filename(), options);
    }
    // Relies on the img folder created by the loop above, since copying a file makes no parent
    // folders.
    std::filesystem::copy(resources / "img" / "loading.gif", sandbox.Path("img/loading.gif"), options);
    CTextRes::DestroyInstance(); // read the tables of the sandbox
}

OrderEntrySandbox::OrderEntrySandbox()
{
    // Comes before UseLook, which fetches the text tables again after this call has dropped the
    // old instance.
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
    // The last step is shortened to end exactly at ms: 250 in steps of 100 advances 100, 100 and
    // 50. stepMs must be positive or the loop does not end.
    for (std::int64_t done = 0; done < ms; done += stepMs) {
        sandbox.clock.Advance(std::min(stepMs, ms - done));
        core::PumpMessages();
        gui::MessagePump::ProcessPending();
    }
}

void UseLook(int theme, int language)
{
    pxr9::testing::UseProgramTheme(theme);
    // The language is held in three places, which have to agree or a window could mix languages.
    CLangPublic::GetInstance()->SetLanguage(language);
    CTextRes::GetInstance()->SetLangType(language);
    marketdata::SetDisplayLanguage(language);
}

QImage SavePicture(const CWnd& window, const std::string& name)
{
    gui::MessagePump::ProcessPending();
    const QImage picture = gui::GrabWindow(window);
    const std::filesystem::path folder = pxr9::testing::PictureFolder("orders");
    std::filesystem::create_directories(folder);
    const std::string density = picture.devicePixelRatio() >= 2.0 ? "@2x" : "";
    picture.save(QString::fromStdString((folder / (name + density + ".png")).string()));
    return picture;
}

// Works in the picture's device pixels. The area is clipped to the picture but backgroundAt is
// not, so it must lie inside. A difference of exactly `difference` does not count.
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

namespace {

// The pixel of the area whose lightness is the area's most common one: the background of a text.
QPoint BackgroundOf(const QImage& picture, const QRect& area)
{
    std::array<int, 256> counts{};
    std::array<QPoint, 256> where{};
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int lightness = QColor(picture.pixel(x, y)).lightness();
            if (counts[lightness]++ == 0)
                where[lightness] = QPoint(x, y);
        }
    // On a tie the darkest lightness wins. An area outside the picture leaves all counts at zero
    // and yields the point (0, 0).
    return where[std::max_element(counts.begin(), counts.end()) - counts.begin()];
}

} // namespace

std::vector<std::string> UnreadableTexts(const QImage& picture, const std::vector<ShownText>& texts, int difference)
{
    // A glyph of the smallest font shows at least this many strong pixels at 100 %.
    constexpr int kLeastPixels = 4;
    const double ratio = picture.devicePixelRatio();
    const auto scaled = [ratio](int logical) { return static_cast<int>(logical * ratio); };
    std::vector<std::string> faults;
    for (const ShownText& shown : texts) {
        if (shown.text.IsEmpty())
            continue;
        const std::string name = "\"" + shown.text.ToUtf8() + "\"";
        if (shown.extent.cx > shown.box.Width())
            faults.push_back(name + " is cut short: " + std::to_string(shown.extent.cx) + " pixels wide in a box of " +
                             std::to_string(shown.box.Width()));
        // Boxes are in logical units, the picture in device pixels.
        const QRect area(scaled(shown.box.left), scaled(shown.box.top), scaled(shown.box.Width()),
                         scaled(shown.box.Height()));
        const int strong = ContrastingPixels(picture, area, BackgroundOf(picture, area), difference);
        // The threshold grows with the pixel area: 4 at ratio 1, 16 at ratio 2. One text can be
        // reported both here and as cut short.
        if (strong < static_cast<int>(kLeastPixels * ratio * ratio))
            faults.push_back(name + " does not stand out from its background: " + std::to_string(strong) +
                             " strong pixels");
    }
    return faults;
}

} // namespace pxr9::orders::testing
