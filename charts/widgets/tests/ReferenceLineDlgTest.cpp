// The reference-line dialog: which texts it takes as prices, the saved prices shown with the
// symbol's digits, OK and Cancel, and its pictures in both themes.

#include "ChartWidgetsFixture.h"
#include "testsupport/SourceTree.h"

#include "charts/widgets/ReferenceLineDlg.h"
#include "platform/gui/Screenshot.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>

namespace pxr9::charts::testing {
namespace {

using pxr9::ui::testing::PixelAt;

TEST(ReferencePriceText, TheRowsTextsBecomeTheListInRowOrder)
{
    struct Case
    {
        const char* what;
        std::vector<CString> texts;
        std::vector<float> prices;
    };
    const Case cases[] = {
        {"all empty", {L"", L"", L"  "}, {}},
        {"gaps between filled rows close up", {L"1.5", L"", L"2", L"", L"3.25"}, {1.5f, 2.0f, 3.25f}},
        {"a sign or a letter drops the row", {L"-1", L"1.2", L"abc", L"+3", L"1e5", L"4"}, {1.2f, 4.0f}},
        {"spaces around are trimmed", {L"  7.5 "}, {7.5f}},
        {"two points: the number up to the second", {L"1.2.3"}, {1.2f}},
        {"a lone point is zero", {L"."}, {0.0f}},
        {"a space inside refuses the row", {L"1 5"}, {}},
        {"digits past what a float holds", {std::wstring(400, L'9').c_str(), L"2"}, {2.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CReferenceLineDlg::ReadPrices(c.texts), c.prices) << c.what;
    }
    EXPECT_FALSE(CReferenceLineDlg::IsPriceText(L""));
    EXPECT_TRUE(CReferenceLineDlg::IsPriceText(L"0.50"));
}

class ReferenceLineDlgTest : public ChartWidgetsFixture
{
protected:
    static constexpr int kCode = 7;

    // Runs the dialog and, once it shows, lets `act` read and fill its rows and end it.
    static INT_PTR Run(CReferenceLineDlg& dialog, const std::function<void(CReferenceLineDlg&)>& act)
    {
        QTimer::singleShot(0, [&dialog, act] { act(dialog); });
        return dialog.DoModal();
    }
    static CString Row(CReferenceLineDlg& dialog, int row)
    {
        CString text;
        dialog.GetDlgItemText(static_cast<int>(CReferenceLineDlg::kFirstPriceEditId) + row, text);
        return text;
    }
    static void SetRow(CReferenceLineDlg& dialog, int row, const wchar_t* text)
    {
        dialog.SetDlgItemText(static_cast<int>(CReferenceLineDlg::kFirstPriceEditId) + row, text);
    }
};

TEST_F(ReferenceLineDlgTest, SavedPricesShowWithTheSymbolsDigitsAndOkTakesTheEdits)
{
    sandbox.tradeSide.symbols[kCode].digits = 2;
    CReferenceLineDlg dialog;
    dialog.m_nCodeId = kCode;
    dialog.m_prices = {1.5f, 0.0f, 2.25f, 1, 2, 3, 4, 5, 6.5f}; // nine: the ninth is not shown
    std::vector<CString> shown;
    CString caption;
    const INT_PTR result = Run(dialog, [&](CReferenceLineDlg& d) {
        for (int row = 0; row < CReferenceLineDlg::kRowCount; ++row) {
            shown.push_back(Row(d, row));
        }
        d.GetWindowText(caption);
        SetRow(d, 1, L"1.2.3");
        SetRow(d, 2, L"");
        SetRow(d, 7, L"-4");
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, (std::vector<CString>{L"1.50", L"---", L"2.25", L"1.00", L"2.00", L"3.00", L"4.00", L"5.00"}));
    EXPECT_EQ(caption, CString(L"参考线"));
    // Row 2 (the zero shown as "---") is refused, row 3 emptied, the last row's "-4" refused.
    EXPECT_EQ(dialog.m_prices, (std::vector<float>{1.5f, 1.2f, 1.0f, 2.0f, 3.0f, 4.0f}));
}

// The dialog writes a saved price with the symbol's own digits, as the chart does, though its quotes
// show one digit fewer: OK, again and again, keeps the price to its last digit.
TEST_F(ReferenceLineDlgTest, APriceConfirmedTwiceKeepsItsLastDigit)
{
    sandbox.tradeSide.symbols[kCode].digits = 5;
    sandbox.tradeSide.displayDigits[kCode] = 4;
    CReferenceLineDlg dialog;
    dialog.m_nCodeId = kCode;
    dialog.m_prices = {1.08555f};
    for (int run = 0; run < 2; ++run) {
        CString shown;
        Run(dialog, [&shown](CReferenceLineDlg& d) {
            shown = Row(d, 0);
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(shown, CString(L"1.08555")) << run;
        EXPECT_EQ(dialog.m_prices, (std::vector<float>{1.08555f})) << run;
    }
}

TEST_F(ReferenceLineDlgTest, CancelKeepsTheList)
{
    CReferenceLineDlg dialog;
    dialog.m_prices = {3.0f};
    const INT_PTR result = Run(dialog, [](CReferenceLineDlg& d) {
        SetRow(d, 0, L"9");
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.m_prices, (std::vector<float>{3.0f}));
}

// Pictures of the dialog with prices, in both themes, for a person to look at; checked for what a
// reader needs: every row's edit lies inside the dialog, below the one before, and the OK and
// Cancel buttons below the last row, side by side.
TEST_F(ReferenceLineDlgTest, PicturesInBothThemes)
{
    sandbox.tradeSide.symbols[kCode].digits = 5;
    const double ratio = qGuiApp->devicePixelRatio();
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("charts").string());
    QDir().mkpath(folder);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        ApplyTheme(theme);
        CReferenceLineDlg dialog;
        dialog.m_nCodeId = kCode;
        dialog.m_prices = {1.08525f, 1.0799f, 1.1f};
        QImage picture;
        std::vector<CRect> rows;
        CRect ok;
        CRect cancel;
        CRect client;
        Run(dialog, [&](CReferenceLineDlg& d) {
            d.UpdateWindow();
            pxr9::gui::MessagePump::ProcessPending();
            picture = pxr9::gui::GrabWindow(d);
            d.GetClientRect(&client);
            const auto place = [&d](int id) {
                CRect rect;
                d.GetDlgItem(id)->GetWindowRect(&rect);
                d.ScreenToClient(&rect);
                return rect;
            };
            for (int row = 0; row < CReferenceLineDlg::kRowCount; ++row) {
                rows.push_back(place(static_cast<int>(CReferenceLineDlg::kFirstPriceEditId) + row));
            }
            ok = place(IDOK);
            cancel = place(IDCANCEL);
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        ASSERT_FALSE(picture.isNull());
        const QString name = QString("%1/reference-lines-%2-%3x.png")
                                 .arg(folder, theme == CColorManager::kDarkTheme ? "dark" : "light")
                                 .arg(qRound(ratio * 100));
        EXPECT_TRUE(picture.save(name)) << name.toStdString();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            EXPECT_TRUE(rows[row].left >= 0 && rows[row].top >= 0 && rows[row].right <= client.right &&
                        rows[row].bottom <= client.bottom)
                << row;
            if (row > 0) {
                EXPECT_GT(rows[row].top, rows[row - 1].bottom) << "rows do not overlap";
            }
        }
        EXPECT_GT(ok.top, rows.back().bottom);
        EXPECT_EQ(ok.top, cancel.top);
        EXPECT_LT(ok.right, cancel.left);
        EXPECT_LE(cancel.right, client.right);
        // The edit's text is drawn: its first row holds pixels unlike the edit's own background. The
        // picture has `ratio` pixels to a point of the dialog.
        const auto pixel = [&picture, ratio](int x, int y) {
            return PixelAt(picture, qRound(x * ratio), qRound(y * ratio));
        };
        const CRect first = rows.front();
        const COLORREF editBackground = pixel(first.left + 2, first.top + 2);
        int ink = 0;
        for (int x = first.left + 3; x < first.left + 60; ++x) {
            ink += Contrast(pixel(x, first.CenterPoint().y), editBackground) > 3.0 ? 1 : 0;
        }
        EXPECT_GT(ink, 3) << "the saved price is legible in theme " << theme;
    }
}

} // namespace
} // namespace pxr9::charts::testing
