/*
 * Checks that a picture file becomes the icon of a top-level window, also when a child is passed,
 * and that a file that cannot be loaded returns false and keeps the earlier icon. The pictures are
 * written to a temporary folder at run time.
 */
#include "platform/gui/WindowIcon.h"

#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

namespace {

using pxr9::gui::SetWindowIconFile;

class WindowIconTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
        child.CreateEx(0, nullptr, L"child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &frame, 7);
    }
    // Writes a square of one colour and returns its path; the name's suffix picks the file format.
    // A failed save is reported with EXPECT, since ASSERT needs a function that returns void.
    CString Picture(const char* name, int size, Qt::GlobalColor colour)
    {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path));
        return CString(path.toStdWString());
    }

    QTemporaryDir folder;
    pxr9::gui::test::RecordingWnd frame;
    pxr9::gui::test::RecordingWnd child;
};

TEST_F(WindowIconTest, TheTopLevelWindowShowsThePictureAndItsDenseTwin)
{
    const CString path = Picture("app.png", 16, Qt::red);
    // The path is dropped on purpose: the dense picture must be found through its @2x name alone.
    Picture("app@2x.png", 32, Qt::blue);
    ASSERT_TRUE(SetWindowIconFile(child, path)) << "a child sets its top-level window's icon";
    const QIcon icon = frame.GetWidget()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    // Red proves that the plain file serves the 16-pixel size, not the blue twin scaled down.
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).toImage().pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(WindowIconTest, AMissingOrBrokenFileLeavesTheIconAsItWas)
{
    ASSERT_TRUE(SetWindowIconFile(frame, Picture("first.png", 16, Qt::green)));
    QFile broken(folder.filePath(QStringLiteral("broken.ico")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an icon");
    // Closing flushes the text to disk before the loader reads it.
    broken.close();
    EXPECT_FALSE(SetWindowIconFile(frame, CString(broken.fileName().toStdWString())));
    EXPECT_FALSE(SetWindowIconFile(frame, CString(folder.filePath(QStringLiteral("none.png")).toStdWString())));
    EXPECT_EQ(frame.GetWidget()->windowIcon().pixmap(QSize(16, 16)).toImage().pixelColor(8, 8), QColor(Qt::green));
}

} // namespace
