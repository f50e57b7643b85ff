// The faces the window layer draws a font with are chosen by the terminal, not by whichever fonts
// a machine happens to have: Windows faces map to the installed ones, an unknown face gets the
// default face, and a Latin face takes its Han characters from the default face.

#include "platform/gui/FontSubstitution.h"
#include "platform/gui/Font.h"
#include "platform/gui/GdiData.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace pxr9::gui {
namespace {

TEST(FontFaces, EveryFaceNameIsDrawnByFacesTheTerminalChose)
{
    const CString noto = L"Noto Sans CJK SC";
    struct Case
    {
        const wchar_t* asked;
        bool installed; // what the machine's font list says of the name itself
        std::vector<CString> faces;
    };
    const Case cases[] = {
        {L"", false, {noto}},
        {L"宋体", false, {noto}},
        {L"微软雅黑", false, {noto}},
        {L"Arial", false, {L"Liberation Sans", noto}},
        {L"courier new", false, {L"Liberation Mono", noto}},
        {L"Noto Sans CJK SC", true, {noto}},
        {L"Liberation Sans", true, {L"Liberation Sans", noto}},
        {L"Noto Sans", false, {noto}},                  // not installed: never the machine's fallback
        {L"DejaVu Sans", true, {L"DejaVu Sans", noto}}, // a face a user chose among the installed ones
    };
    for (const Case& c : cases) {
        const auto installed = [&c](const CString&) { return c.installed; };
        EXPECT_EQ(InstalledFontFaces(c.asked, installed), c.faces) << CString(c.asked).GetString();
    }
}

TEST(FontFaces, AFaceNoFontHasDrawsAsTheDefaultFaceAndALatinFaceTakesHanFromIt)
{
    CFont unknown;
    unknown.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0,
                       L"No Such Face Anywhere");
    CFont empty;
    empty.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0, L"");
    const QFont& unknownFont = detail::FontDataOf(unknown)->font;
    const QFont& emptyFont = detail::FontDataOf(empty)->font;
    EXPECT_EQ(unknownFont.families(), QStringList{"Noto Sans CJK SC"});
    const QFontMetrics unknownMetrics(unknownFont);
    const QFontMetrics emptyMetrics(emptyFont);
    EXPECT_EQ(unknownMetrics.height(), emptyMetrics.height());
    EXPECT_EQ(unknownMetrics.horizontalAdvance("Buy 0.10"), emptyMetrics.horizontalAdvance("Buy 0.10"));

    CFont arial;
    arial.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0, L"Arial");
    EXPECT_EQ(detail::FontDataOf(arial)->font.families(), (QStringList{"Liberation Sans", "Noto Sans CJK SC"}));
    const QString han = QString::fromWCharArray(L"\u4E70\u5165");
    EXPECT_EQ(QFontMetrics(detail::FontDataOf(arial)->font).boundingRect(han).height(),
              emptyMetrics.boundingRect(han).height())
        << "Han characters in a Latin face are the default face's";
}

// A rich-text page names Windows faces too ("font-family: 宋体" in the update notes): Qt's own
// matching draws each with the face the table maps it to, not with the machine's fontconfig choice.
TEST(FontFaces, ARichTextPageDrawsAWindowsFaceWithTheFaceTheTableMapsItTo)
{
    InstallWindowsFaceSubstitutes();
    const std::vector<WindowsFaceFaces> mapped = MappedWindowsFaces();
    ASSERT_FALSE(mapped.empty());
    for (const WindowsFaceFaces& face : mapped) {
        ASSERT_FALSE(face.faces.empty());
        const QString asked = QString::fromWCharArray(face.windowsFace.GetString());
        EXPECT_EQ(QFontInfo(QFont(asked)).family().toStdString(), face.faces.front().ToUtf8()) << asked.toStdString();
    }
}

} // namespace
} // namespace pxr9::gui
