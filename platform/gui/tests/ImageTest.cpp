/*
 * Writes small pictures into a temporary folder, loads them through CImage and checks size, depth
 * and single pixels, then what reaches a canvas when they are drawn. Failure is checked as a
 * whole: a refused file must give a failing result, a null image and a canvas without ink. The
 * last test goes the other way, from a picture created in memory to a saved file, back again, and
 * on to a new owner of its bitmap.
 */
#include "platform/gui/Image.h"

#include "platform/gui/tests/TestCanvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

using pxr9::gui::test::Canvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

CString PathOf(const QString& path)
{
    return CString(path.toStdWString());
}

// A 4 x 2 picture: the left half red, the right half blue; with alpha the right half is
// transparent instead.
QImage Sample(bool transparentRight)
{
    // The format carries alpha even for the opaque sample, so tests that need a file without alpha
    // convert to RGB32 before saving.
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 2; ++y) {
        for (int x = 2; x < 4; ++x) {
            picture.setPixel(x, y, transparentRight ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 255));
        }
    }
    return picture;
}

struct ImageTest : ::testing::Test
{
    QTemporaryDir folder;
    QString Write(const QString& name, const QImage& picture, const char* format)
    {
        const QString path = folder.filePath(name);
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(picture.save(path, format));
        return path;
    }
};

TEST_F(ImageTest, LoadsEveryPictureFormatTheTerminalShips)
{
    struct Case
    {
        const char* format;
        const char* name;
        // Expected depth after loading; 32 also selects the sample with the transparent right
        // half, so PNG is tried both with alpha and without.
        int bits;
    };
    const Case cases[] = {{"PNG", "a.png", 32}, {"BMP", "a.bmp", 24}, {"JPEG", "a.jpg", 24}, {"PNG", "opaque.png", 24}};
    for (const Case& c : cases) {
        const bool alpha = c.bits == 32;
        const QString path =
            Write(QString::fromLatin1(c.name),
                  Sample(alpha).convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32), c.format);
        CImage image;
        ASSERT_EQ(image.Load(PathOf(path)), S_OK) << c.name;
        EXPECT_EQ(image.GetWidth(), 4) << c.name;
        EXPECT_EQ(image.GetHeight(), 2) << c.name;
        EXPECT_EQ(image.GetBPP(), c.bits) << c.name;
        // JPEG is lossy, so red is checked with a threshold instead of an exact colour.
        EXPECT_GT(GetRValue(image.GetPixel(0, 0)), 200) << c.name;
        // The columns run from 0 to 3, so x = 4 is the first one outside.
        EXPECT_EQ(image.GetPixel(4, 0), CLR_INVALID);
    }
}

TEST_F(ImageTest, LoadsTheFirstFrameOfAGif)
{
    // A 1 x 1 GIF whose only pixel is red.
    const QByteArray gif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP8AAP///ywAAAAAAQABAAACAkQBADs=");
    QFile file(folder.filePath(QStringLiteral("dot.gif")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gif);
    // Closing flushes the bytes to disk before the image reads the file by name.
    file.close();
    CImage image;
    ASSERT_EQ(image.Load(PathOf(file.fileName())), S_OK);
    EXPECT_EQ(image.GetPixel(0, 0), kRed);
}

TEST_F(ImageTest, MissingOrDamagedFilesLeaveTheImageNullAndDrawNothing)
{
    const QString damaged = folder.filePath(QStringLiteral("broken.png"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The signature is that of a real PNG but no valid chunk follows, so the file looks like a
    // picture and fails only on decoding.
    file.write("\x89PNG\r\n\x1a\n truncated");
    file.close();
    for (const QString& path : {damaged, folder.filePath(QStringLiteral("absent.jpg"))}) {
        CImage image;
        EXPECT_TRUE(FAILED(image.Load(PathOf(path))));
        EXPECT_TRUE(image.IsNull());
        Canvas canvas(8, 8);
        EXPECT_FALSE(image.Draw(canvas.dc(), 0, 0));
        EXPECT_EQ(canvas.Ink(), CRect()) << "nothing drawn";
    }
}

TEST_F(ImageTest, PicturesPastThePixelLimitAreRefusedAndDrawNothing)
{
    // A one-colour picture compresses to a few kilobytes yet decodes to more than the limit.
    QImage huge(2100, 2048, QImage::Format_RGB32);
    huge.fill(Qt::red);
    const QString path = Write(QStringLiteral("huge.png"), huge, "PNG");
    // Frees the decoded pixels, 2100 x 2048 = 4,300,800 at four bytes each, before the load is
    // tried.
    huge = QImage();
    const QString fits = Write(QStringLiteral("fits.png"), Sample(false), "PNG");

    CImage refused;
    EXPECT_TRUE(FAILED(refused.Load(PathOf(path))));
    EXPECT_TRUE(refused.IsNull());
    Canvas canvas(8, 8);
    EXPECT_FALSE(refused.Draw(canvas.dc(), 0, 0));
    EXPECT_EQ(canvas.Ink(), CRect()) << "nothing drawn";

    CImage accepted;
    // A small PNG from the same folder loads, which shows that the refusal above comes from the
    // size and not from the path or the format.
    EXPECT_EQ(accepted.Load(PathOf(fits)), S_OK);
}

TEST_F(ImageTest, DrawStretchesAndBlendsTransparentPictures)
{
    CImage opaque;
    ASSERT_EQ(
        opaque.Load(PathOf(Write(QStringLiteral("o.png"), Sample(false).convertToFormat(QImage::Format_RGB32), "PNG"))),
        S_OK);
    Canvas canvas(20, 10);
    // The target is 8 x 4 for a 4 x 2 picture. Target x 3 falls on source column (3 - 2) / 2 = 0,
    // red, and x 8 on column 3, blue; x 10 is the exclusive right edge and stays white.
    ASSERT_TRUE(opaque.Draw(canvas.dc(), CRect(2, 2, 10, 6)));
    EXPECT_EQ(canvas.dc().GetPixel(3, 3), kRed);
    EXPECT_EQ(canvas.dc().GetPixel(8, 5), kBlue) << "stretched to twice its size";
    EXPECT_EQ(canvas.dc().GetPixel(10, 3), kWhite);

    CImage clear;
    ASSERT_EQ(clear.Load(PathOf(Write(QStringLiteral("t.png"), Sample(true), "PNG"))), S_OK);
    Canvas under(10, 10);
    under.dc().FillSolidRect(0, 0, 10, 10, RGB(0, 128, 0));
    ASSERT_TRUE(clear.Draw(under.dc(), 0, 0));
    EXPECT_EQ(under.dc().GetPixel(0, 0), kRed);
    EXPECT_EQ(under.dc().GetPixel(3, 1), RGB(0, 128, 0)) << "the transparent half shows what was there";

    Canvas source(10, 10);
    // The first four numbers are the target, the last four the source: the 2 x 2 part from column
    // 2 on is the blue half, so blue lands at 0,0.
    ASSERT_TRUE(opaque.Draw(source.dc(), 0, 0, 2, 2, 2, 0, 2, 2));
    EXPECT_EQ(source.dc().GetPixel(0, 0), kBlue) << "a part of the picture";
}

TEST_F(ImageTest, CreatedPicturesAreDrawnOnAndSaved)
{
    CImage image;
    ASSERT_TRUE(image.Create(6, 4, 24));
    CDC* dc = CDC::FromHandle(image.GetDC());
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(0, 0, 3, 4, kRed);
    image.ReleaseDC();
    image.SetPixel(5, 3, kBlue);
    EXPECT_EQ(image.GetPixel(1, 1), kRed);
    // The fill covered columns 0 to 2 only, so column 4 still has the black of a new picture.
    EXPECT_EQ(image.GetPixel(4, 1), RGB(0, 0, 0));

    const QString path = folder.filePath(QStringLiteral("saved.bmp"));
    ASSERT_EQ(image.Save(path.toStdWString().c_str()), S_OK);
    // The call differs from the one before only in the file name, so it is the extension that
    // selects the format.
    EXPECT_EQ(image.Save(folder.filePath(QStringLiteral("saved.gif")).toStdWString().c_str()), E_FAIL)
        << "no GIF writer";
    CImage again;
    ASSERT_EQ(again.Load(PathOf(path)), S_OK);
    EXPECT_EQ(again.GetPixel(1, 1), kRed);
    EXPECT_EQ(again.GetPixel(5, 3), kBlue);

    // Detach gives up the bitmap without destroying it, and Attach makes the CBitmap responsible
    // for it.
    const HBITMAP bitmap = again.Detach();
    EXPECT_TRUE(again.IsNull());
    CBitmap owner;
    owner.Attach(static_cast<HGDIOBJ>(static_cast<void*>(bitmap)));
    EXPECT_EQ(owner.GetSize(), CSize(6, 4)) << "the bitmap lives on with its new owner";
}

} // namespace
