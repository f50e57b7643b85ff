#include "platform/gui/FontSubstitution.h"

#include <array>

namespace pxr9::gui {
namespace {

struct Substitute
{
    const wchar_t* windowsFace;
    const wchar_t* installedFace;
};

// 宋体 gets the sans face too: at the small sizes of the terminal's lists the serif Song face is
// hard to read, while Windows draws 宋体 there from crisp embedded bitmaps.
constexpr std::array kSubstitutes{
    Substitute{L"宋体", L"Noto Sans CJK SC"},
    Substitute{L"SimSun", L"Noto Sans CJK SC"},
    Substitute{L"新宋体", L"Noto Sans CJK SC"},
    Substitute{L"NSimSun", L"Noto Sans CJK SC"},
    Substitute{L"微软雅黑", L"Noto Sans CJK SC"},
    Substitute{L"Microsoft YaHei", L"Noto Sans CJK SC"},
    Substitute{L"黑体", L"Noto Sans CJK SC"},
    Substitute{L"SimHei", L"Noto Sans CJK SC"},
    Substitute{L"MS Shell Dlg", L"Liberation Sans"},
    Substitute{L"MS Shell Dlg 2", L"Liberation Sans"},
    Substitute{L"Microsoft Sans Serif", L"Liberation Sans"},
    Substitute{L"Arial", L"Liberation Sans"},
    Substitute{L"Tahoma", L"Liberation Sans"},
    Substitute{L"Times New Roman", L"Liberation Serif"},
    Substitute{L"Courier New", L"Liberation Mono"},
};

// What an empty face name (the "default" font of a LOGFONT) becomes.
constexpr const wchar_t* kDefaultFace = L"Noto Sans CJK SC";

} // namespace

CString SubstituteFontFace(const CString& windowsFace)
{
    if (windowsFace.IsEmpty()) {
        return kDefaultFace;
    }
    for (const Substitute& substitute : kSubstitutes) {
        if (windowsFace.CompareNoCase(substitute.windowsFace) == 0) {
            return substitute.installedFace;
        }
    }
    return windowsFace;
}

} // namespace pxr9::gui
