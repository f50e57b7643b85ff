/*
 * Puts the editor's texts in the current language through two overrides of the base class. The
 * base calls PageCaption while it builds the tab bar and SetCaptions once all controls exist.
 */
#include "formulaui/KlineDlgEditIndecator.h"

#include "ui/LangPublic.h"

namespace {

struct Caption
{
    UINT controlId;
    UINT textId;
    bool colon;
};

// The colon marks labels standing beside a box; it is added in code, not part of the loaded text.
constexpr Caption kLabelCaptions[] = {
    {1054, 16016, true},  {1055, 16024, true},  {1056, 16032, true},  {1057, 16056, false},
    {1058, 16060, false}, {1059, 16064, false}, {1060, 16068, false}, {1061, 16072, false},
};

struct ButtonCaption
{
    UINT buttonId;
    UINT textId;
};

// Buttons not listed keep the text they were created with.
constexpr ButtonCaption kButtonCaptions[] = {
    {IDOK, 18392},
    {IDCANCEL, 15776},
    {CKlineDlgEditScreenStock::kInsertFunctionId, 16088},
    {CKlineDlgEditScreenStock::kTestId, 16092},
    {CKlineDlgEditScreenStock::kParamNotesId, 16080},
    {CKlineDlgEditScreenStock::kInsertColourId, 20412},
    {CKlineDlgEditScreenStock::kExplanationId, 16076},
};

constexpr UINT kCaptionText = 16012;
constexpr UINT kPasswordCheckText = 16028;
constexpr UINT kCommonCheckText = 15976;
constexpr UINT kMainChartText = 16040;
constexpr UINT kSubChartText = 16044;
constexpr UINT kFirstPageText = 16048;
constexpr UINT kSecondPageText = 16052;

} // namespace

void CKlineDlgEditIndecator::SetCaptions()
{
    SetWindowText(LoadLangText(kCaptionText));
    for (const Caption& caption : kLabelCaptions) {
        if (CWnd* label = GetDlgItem(caption.controlId); label != nullptr) {
            label->SetWindowText(LoadLangText(caption.textId) + (caption.colon ? L"：" : L""));
        }
    }
    for (const ButtonCaption& caption : kButtonCaptions) {
        // SkinButton answers an unknown id with the first button, so an id missing from the base's
        // table would overwrite the caption of OK.
        SkinButton(caption.buttonId).SetWindowText(LoadLangText(caption.textId));
    }
    PasswordCheck().SetWindowText(LoadLangText(kPasswordCheckText));
    CommonCheck().SetWindowText(LoadLangText(kCommonCheckText));
    MainChartRadio().SetWindowText(LoadLangText(kMainChartText));
    SubChartRadio().SetWindowText(LoadLangText(kSubChartText));
}

CString CKlineDlgEditIndecator::PageCaption(int page) const
{
    // Any page other than 0 gets the second caption.
    return LoadLangText(page == 0 ? kFirstPageText : kSecondPageText);
}
