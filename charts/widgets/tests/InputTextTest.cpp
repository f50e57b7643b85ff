// The text-input dialog of the text drawing: its texts, what OK and Cancel give back, and the
// font chooser whose colour becomes the text's colour.

#include "charts/widgets/InputText.h"
#include "testsupport/SourceTree.h"
#include "charts/widgets/tests/EnglishDialogFixture.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/FontDialog.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/WindowTestSupport.h"
#include "ui/LangPublic.h"
#include "testsupport/ProgramTheme.h"

#include <QDir>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test sets a CInputText's members, hands the dialog to the fixture's Run with a callback,
// and reads the same members once Run has returned. The callback works on the shown dialog: it
// reads or fills the controls, then sends the command that ends it, and Run gives back that
// command's id. For the font chooser a scoped presenter answers in place of a real dialog. The
// last test goes through both themes and saves a picture of the dialog at two scales.
class InputTextDialog : public pxr9::widgets::testing::EnglishDialogFixture
{};

TEST_F(InputTextDialog, ShowsItsTextsAndGivesBackTheTypedTextOnOk)
{
    CInputText dialog;
    // Set before Run, because the edit is filled from this member; the callback must find "old"
    // there before it types.
    dialog.m_strText = L"old";
    CString caption;
    CString font;
    const INT_PTR result = Run(dialog, [&](CInputText& shown) {
        shown.GetWindowText(caption);
        shown.FontButton().GetWindowText(font);
        CString initial;
        shown.TextEdit().GetWindowText(initial);
        EXPECT_EQ(CString(L"old"), initial);
        // The ampersand and the angle brackets must come back as typed, neither dropped nor
        // escaped.
        shown.TextEdit().SetWindowText(L"Support & <resistance>");
        shown.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(CString(L"Support & <resistance>"), dialog.m_strText);
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(19900, 1), caption);
    EXPECT_EQ(CTextRes::GetInstance()->LoadStringW(26532, 1), font);
    // The caption is compared with a lookup in the same text table, and two empty strings would be
    // equal too, so this rules out a match of nothing with nothing.
    EXPECT_FALSE(caption.IsEmpty());
}

TEST_F(InputTextDialog, OkWithAnEmptyEditGivesAnEmptyTextAndCancelGivesCancel)
{
    CInputText empty;
    EXPECT_EQ(IDOK, Run(empty, [](CInputText& shown) { shown.SendMessage(WM_COMMAND, IDOK, 0); }));
    EXPECT_TRUE(empty.m_strText.IsEmpty());
    CInputText cancelled;
    EXPECT_EQ(IDCANCEL, Run(cancelled, [](CInputText& shown) {
                  // Something is typed before Cancel so that the check below means something: had
                  // the edit been copied into m_strText, it would hold "typed".
                  shown.TextEdit().SetWindowText(L"typed");
                  shown.SendMessage(WM_COMMAND, IDCANCEL, 0);
              }));
    EXPECT_TRUE(cancelled.m_strText.IsEmpty()) << "Cancel keeps the text it was given";
}

TEST_F(InputTextDialog, TheFontChoosersColourBecomesTheTextsColourAndItsCancelChangesNothing)
{
    struct Case
    {
        // The answer is what the chooser returns; height and colour are what the dialog must hold
        // afterwards.
        const char* name;
        int answer;
        LONG height;
        COLORREF colour;
    };
    // The dialog starts with height -12 and red in both cases, and the presenter writes -20 and
    // RGB(0, 128, 255) in both. Only the answer differs, so the cancelled case shows that values
    // written by a cancelled chooser are dropped.
    const Case cases[] = {{"chosen", IDOK, -20, RGB(0, 128, 255)}, {"cancelled", IDCANCEL, -12, RGB(255, 0, 0)}};
    for (const Case& c : cases) {
        LOGFONTW offeredFont{};
        COLORREF offeredColour = 0;
        // Made anew in each round, as its lambda refers to that round's case and offered values.
        pxr9::gui::ScopedFontDialogPresenter presenter(
            [&](const pxr9::gui::FontDialogRequest& request, LOGFONTW& font, COLORREF& colour) {
                offeredFont = request.initialFont;
                offeredColour = request.initialColor;
                EXPECT_EQ(CF_SCREENFONTS | CF_EFFECTS, request.flags);
                font = request.initialFont;
                font.lfHeight = -20;
                colour = RGB(0, 128, 255);
                return c.answer;
            });
        CInputText dialog;
        dialog.m_font.lfHeight = -12;
        dialog.m_color = RGB(255, 0, 0);
        Run(dialog, [](CInputText& shown) {
            shown.SendMessage(WM_COMMAND, CInputText::kFontButtonId, 0);
            // OK is sent in both cases: the cancel under test is the chooser's, while the text
            // dialog itself is confirmed.
            shown.SendMessage(WM_COMMAND, IDOK, 0);
        });
        // The chooser must open with the dialog's present font and colour, here -12 and red,
        // whatever it answers.
        EXPECT_EQ(-12, offeredFont.lfHeight) << c.name;
        EXPECT_EQ(RGB(255, 0, 0), offeredColour) << c.name;
        EXPECT_EQ(c.height, dialog.m_font.lfHeight) << c.name;
        EXPECT_EQ(c.colour, dialog.m_color) << c.name;
    }
}

} // namespace

namespace {

TEST_F(InputTextDialog, LooksReadableInBothThemes)
{
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("widgets").string());
    QDir().mkpath(folder);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        pxr9::testing::UseProgramTheme(theme);
        CConfig::GetInstance()->m_nStyle = theme;
        const char* name = theme == CColorManager::kDarkTheme ? "dark" : "light";
        CInputText dialog;
        dialog.m_strText = L"Breakout";
        Run(dialog, [&](CInputText& shown) {
            for (const double scale : {1.0, 2.0}) {
                shown.UpdateWindow();
                const QImage picture = pxr9::gui::GrabWindowAtScale(shown, scale);
                // The typed text shows in its edit: more than one colour there.
                CRect edit;
                shown.TextEdit().GetWindowRect(&edit);
                // The edit's rectangle comes in screen coordinates, but the picture starts at the
                // dialog's own corner, so it is converted before the field is cut out.
                shown.ScreenToClient(&edit);
                // The picture has `scale` pixels to a unit of the dialog: at scale 2 an edit
                // starting at 10 is cut from pixel 20, with its width and height doubled too.
                const QImage field =
                    picture.copy(static_cast<int>(edit.left * scale), static_cast<int>(edit.top * scale),
                                 static_cast<int>(edit.Width() * scale), static_cast<int>(edit.Height() * scale));
                int dark = 0;
                for (int y = 0; y < field.height(); ++y)
                    for (int x = 0; x < field.width(); ++x)
                        dark += qGray(field.pixel(x, y)) < 100 ? 1 : 0;
                EXPECT_GT(dark, static_cast<int>(20 * scale)) << name << " " << scale << ": the text is drawn";
                picture.save(folder + QString("/draw-line-text-%1@%2x.png").arg(name).arg(scale));
            }
            shown.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    }
    // The loop ends on the light theme, so the dark one is put back for what runs next.
    pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
}

} // namespace
