// Damaged or missing picture files: they load as no picture or an empty one, draw nothing, never
// crash, and each is reported once in the log.

#include "ui/PngImage.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "testsupport/WindowTestSupport.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pxr9::ui::testing::TempFolder;

// Neither black nor white, so a picture drawn by mistake is unlikely to look like untouched
// background.
constexpr COLORREF kBackground = RGB(1, 2, 3);

// Counts the picture warnings while it lives.
class WarningCounter
{
public:
    // Only one counter may live at a time: a second would save Handle itself as the previous
    // handler, and the real one would be lost.
    WarningCounter() { s_previous = qInstallMessageHandler(&WarningCounter::Handle); }
    ~WarningCounter() { qInstallMessageHandler(s_previous); }
    WarningCounter(const WarningCounter&) = delete;
    WarningCounter& operator=(const WarningCounter&) = delete;

    // Static because Qt takes a plain function as handler. The constructor does not reset it, so
    // each use must set it to 0.
    static inline int count = 0;

private:
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Matches the wording of the log message, so a change of that text must be made here too.
        // Messages are not passed on to the previous handler.
        if (type == QtWarningMsg && message.contains(QStringLiteral("cannot read picture"))) {
            ++count;
        }
    }
    static inline QtMessageHandler s_previous = nullptr;
};

// Draws the picture into a 20 x 20 memory picture filled with kBackground; answers its centre.
COLORREF DrawnCentre(CBitmap* picture)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap canvas;
    canvas.CreateBitmap(20, 20, 1, 32, nullptr);
    CBitmap* previous = dc.SelectObject(&canvas);
    dc.FillSolidRect(0, 0, 20, 20, kBackground);
    // Both drawing functions run on the same canvas, one at the picture's own size and one
    // stretched over the whole square.
    DrawPngImage(&dc, picture, 0, 0);
    DrawPngImageRect(&dc, picture, 0, 0, 20, 20);
    const COLORREF centre = dc.GetPixel(10, 10);
    // The canvas is destroyed before dc, so it must be deselected first.
    dc.SelectObject(previous);
    return centre;
}

TEST(PictureFiles, DamagedFilesLoadEmptyDrawNothingAndAreLoggedOnce)
{
    const std::vector<std::uint8_t> pngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> truncated = pngSignature;
    // A PNG header chunk that announces 13 bytes of data but ends after the 4 bytes of the width,
    // 20.
    truncated.insert(truncated.end(), {0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 20});
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty.png", {}},
        {"garbage.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
        {"signature-only.png", pngSignature},
        {"truncated.png", truncated},
    };
    TempFolder folder;
    for (const auto& damaged : cases) {
        const CString path = folder.Write(damaged.name, damaged.bytes);
        // Must exist before the first load, or that load's warning would not be counted.
        const WarningCounter warnings;
        WarningCounter::count = 0;
        std::unique_ptr<CBitmap> picture;
        // The result only says that the file was found. Damage shows in the size of 0 x 0.
        EXPECT_TRUE(LoadImageFromFile(path, picture)) << damaged.name << ": the file exists";
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetSize(), CSize(0, 0)) << damaged.name;
        EXPECT_EQ(DrawnCentre(picture.get()), kBackground) << damaged.name;
        // The second load of the same file must add no warning: two loads, a count of 1.
        LoadImageFromFile(path, picture);
        EXPECT_EQ(WarningCounter::count, 1) << damaged.name << ": reported once";
    }
}

TEST(PictureFiles, MissingFilesGiveNoPicture)
{
    TempFolder folder;
    std::unique_ptr<CBitmap> picture;
    EXPECT_FALSE(LoadImageFromFile(CString((folder.Path() / "absent.png").string()), picture));
    EXPECT_EQ(picture, nullptr);
    // A null picture must also be accepted by both drawing functions.
    EXPECT_EQ(DrawnCentre(nullptr), kBackground);
    CBitmap resource;
    EXPECT_FALSE(resource.LoadBitmap(4242424)) << "no such resource picture";
    EXPECT_FALSE(LoadPngResource(4242424, picture));
    EXPECT_EQ(picture, nullptr) << "the output is left untouched";
}

} // namespace
