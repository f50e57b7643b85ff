// The chart page's saved layout as the main view uses it: a page saved with its overlay, style and
// list comes back the same in a new page; a parameter record changes only what it fills; a fresh
// pane shows the dictionary's first code; the overlay the page's settings name returns.

#include "KLineChartFixture.h"

#include "charts/kline/ChartLayout.h"
#include "foundation/UserUsageHabit.h"
#include "platform/core/Utf16Field.h"

#include <gtest/gtest.h>

namespace pxr9::kline::testing {
namespace {

constexpr int kOverlayCode = 8;

class ChartPageLayoutTest : public KLineChartFixture
{
protected:
    void SetUp() override
    {
        KLineChartFixture::SetUp();
        CConfig::GetInstance()->m_strUserName = L"80001"; // settings are written for a trader
        DeliverDict({MakeDictRecord(kCode, kCategoryKey, u"EURUSD", u"EURUSD", u"", 3),
                     MakeDictRecord(kOverlayCode, kCategoryKey, u"GBPUSD", u"GBPUSD", u"", 3)});
        sandbox.tradeSide.Enable(kCode);
        sandbox.tradeSide.Enable(kOverlayCode);
        DeliverDays(60, RisingBar);
        DeliverDays(60, FallingBar, kOverlayCode);
    }

    // A second page in the same frame, as a restored layout creates it.
    std::unique_ptr<CKLineView> NewPage()
    {
        auto page = std::make_unique<CKLineView>();
        EXPECT_TRUE(page->Create(CRect(0, 0, 600, 400), &frame, 1, 2)); // chart page number 2
        return page;
    }
};

TEST_F(ChartPageLayoutTest, ASavedPageComesBackWithItsOverlayStyleAndList)
{
    ShowChart();
    view.GetKLineWnd().SetKLineStyle(kStyleCloseLine);
    view.GetKLineWnd().AddOverlay(kOverlayCode);
    PageParam list;
    list.header.kind = kPaneChart;
    list.header.totalSize = kPageParamSize;
    list.codeId = kCode;
    list.categoryKey[0] = kCategoryKey & 0xFF;
    list.categoryKey[1] = (kCategoryKey >> 8) & 0xFF;
    list.categoryKey[2] = (kCategoryKey >> 16) & 0xFF;
    list.nonCategory = 1;
    list.indicatorBarSwitch = 0;
    pxr9::core::CStringToUtf16Field(L"FX majors", list.listName, kPageListNameChars);
    view.LoadLayout(AsBytes(list));
    const std::vector<std::uint8_t> saved = view.SaveLayout();

    // The overlay is kept in the layout, not only in the settings.
    CUserUsageHabit::GetInstance()->SetChartInt(2, L"OverlayID", 0);
    auto restored = NewPage();
    restored->LoadLayout(saved);
    EXPECT_EQ(restored->GetCodeId(), kCode);
    EXPECT_EQ(restored->GetCategoryKey(), kCategoryKey);
    const CKLineWnd& kline = restored->GetKLineWnd();
    ASSERT_EQ(kline.GetOverlays().size(), 1u);
    EXPECT_EQ(kline.GetOverlays()[0]->codeId, kOverlayCode);
    EXPECT_GT(kline.GetOverlays()[0]->barCount, 0); // its bars were taken from the cache
    EXPECT_EQ(kline.Geometry().coordinateType, kCoordinatePercent);
    EXPECT_EQ(kline.GetKLineStyle(), kStyleCloseLine);
    EXPECT_EQ(restored->GetPageFields().nonCategory, 1);
    EXPECT_EQ(restored->GetPageFields().indicatorBarSwitch, 0);
    EXPECT_EQ(pxr9::core::Utf16FieldToCString(restored->GetPageFields().listName, kPageListNameChars),
              CString(L"FX majors"));
}

TEST_F(ChartPageLayoutTest, AParameterRecordSwitchesTheCodeAndKeepsWhatItLeavesAtMinusOne)
{
    ShowChart();
    PageParam list;
    list.header.kind = kPaneChart;
    list.header.totalSize = kPageParamSize;
    list.codeId = kCode;
    list.nonCategory = 1;
    list.thirdSwitch = 0;
    pxr9::core::CStringToUtf16Field(L"Watch", list.listName, kPageListNameChars);
    view.LoadLayout(AsBytes(list));

    PageParam next; // only the code is filled; the name is empty and every switch -1
    next.header.kind = kPaneChart;
    next.header.totalSize = kPageParamSize;
    next.codeId = kOverlayCode;
    next.listName[0] = u'\0';
    view.LoadLayout(AsBytes(next));
    EXPECT_EQ(view.GetCodeId(), kOverlayCode);
    EXPECT_EQ(view.GetSubscribedCode(), kOverlayCode);
    EXPECT_EQ(view.GetPageFields().nonCategory, 1);
    EXPECT_EQ(view.GetPageFields().thirdSwitch, 0);
    EXPECT_EQ(view.GetPageFields().infoBarSwitch, 1);

    PageParam noCode = next; // a record without a code keeps the one shown
    noCode.codeId = 0;
    view.LoadLayout(AsBytes(noCode));
    EXPECT_EQ(view.GetCodeId(), kOverlayCode);
}

TEST_F(ChartPageLayoutTest, AFreshPaneShowsTheDictionarysFirstCode)
{
    view.SetSymbol(kOverlayCode, kCategoryKey, 0, 0);
    PaneStateHeader fresh; // kind 0
    view.LoadLayout({reinterpret_cast<const std::uint8_t*>(&fresh), sizeof(fresh)});
    EXPECT_EQ(view.GetCodeId(), kCode);
    EXPECT_EQ(view.GetCategoryKey(), kCategoryKey);

    view.LoadLayout({}); // nothing at all changes nothing
    EXPECT_EQ(view.GetCodeId(), kCode);
}

TEST_F(ChartPageLayoutTest, ADamagedLayoutShowsItsCodeWithoutReadingPastItsEnd)
{
    ShowChart();
    view.GetKLineWnd().AddOverlay(kOverlayCode);
    std::vector<std::uint8_t> saved = view.SaveLayout();
    const std::int32_t huge = 0x7FFFFFF0;
    std::memcpy(saved.data() + kChartLayoutBlocksOffset, &huge, sizeof(huge)); // the K-line block's size
    auto restored = NewPage();
    restored->LoadLayout(saved);
    EXPECT_EQ(restored->GetCodeId(), kCode);
    EXPECT_TRUE(restored->GetKLineWnd().GetOverlays().empty()); // the block was not read
}

TEST_F(ChartPageLayoutTest, TheOverlayNamedInTheSettingsReturnsOnceThePageIsMade)
{
    struct Case
    {
        const char* what;
        int overlayId;
        std::size_t overlays;
    };
    const Case cases[] = {
        {"a saved overlay", kOverlayCode, 1u},
        {"none saved", 0, 0u},
        {"the chart's own code", kCode, 0u},
    };
    for (const Case& c : cases) {
        CUserUsageHabit::GetInstance()->SetChartInt(2, L"OverlayID", c.overlayId);
        auto page = NewPage();
        page->SetSymbol(kCode, kCategoryKey, 0, 0);
        pxr9::gui::MessagePump::ProcessPending(); // the page's own restore message
        ASSERT_EQ(page->GetKLineWnd().GetOverlays().size(), c.overlays) << c.what;
        if (c.overlays > 0) {
            EXPECT_EQ(page->GetKLineWnd().GetOverlays()[0]->codeId, kOverlayCode) << c.what;
        }
    }
}

} // namespace
} // namespace pxr9::kline::testing
