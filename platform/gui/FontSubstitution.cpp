#include "platform/gui/FontSubstitution.h"

#include <QFont>
#include <QStringList>

#include <array>

namespace pxr9::gui {
namespace {

struct Substitute
{
    const wchar_t* windowsFace;
    const wchar_t* installedFace;
    double windowsCellPerEm; // (winAscent + winDescent) / unitsPerEm of the Windows face
};

// 宋体 gets the sans face too: at the small sizes of the terminal's lists the serif Song face is
// hard to read, while Windows draws 宋体 there from crisp embedded bitmaps.
constexpr std::array kSubstitutes{
    Substitute{L"宋体", L"Noto Sans CJK SC", 1.0},
    Substitute{L"SimSun", L"Noto Sans CJK SC", 1.0},
    Substitute{L"新宋体", L"Noto Sans CJK SC", 1.0},
    Substitute{L"NSimSun", L"Noto Sans CJK SC", 1.0},
    Substitute{L"微软雅黑", L"Noto Sans CJK SC", 1.32},
    Substitute{L"Microsoft YaHei", L"Noto Sans CJK SC", 1.32},
    Substitute{L"黑体", L"Noto Sans CJK SC", 1.0},
    Substitute{L"SimHei", L"Noto Sans CJK SC", 1.0},
    Substitute{L"MS Shell Dlg", L"Liberation Sans", 1.132},
    Substitute{L"MS Shell Dlg 2", L"Liberation Sans", 1.207},
    Substitute{L"Microsoft Sans Serif", L"Liberation Sans", 1.132},
    Substitute{L"Arial", L"Liberation Sans", 1.117},
    Substitute{L"Tahoma", L"Liberation Sans", 1.207},
    Substitute{L"Times New Roman", L"Liberation Serif", 1.107},
    Substitute{L"Courier New", L"Liberation Mono", 1.133},
};

// What an empty or unknown face name becomes (the "default" font of a LOGFONT), and the cell
// height per em of the face Windows picks for an empty name on a Chinese system (宋体). Noto CJK
// has Latin letters and digits of its own, so it needs no second face.
constexpr const wchar_t* kDefaultFace = L"Noto Sans CJK SC";
constexpr double kDefaultCellPerEm = 1.0;

const Substitute* FindSubstitute(const CString& windowsFace)
{
    for (const Substitute& substitute : kSubstitutes) {
        if (windowsFace.CompareNoCase(substitute.windowsFace) == 0) {
            return &substitute;
        }
    }
    return nullptr;
}

} // namespace

std::vector<CString> InstalledFontFaces(const CString& windowsFace,
                                        const std::function<bool(const CString&)>& isInstalled)
{
    const Substitute* substitute = FindSubstitute(windowsFace);
    const CString face = substitute != nullptr ? CString(substitute->installedFace) : windowsFace;
    if (face.IsEmpty() || face.CompareNoCase(kDefaultFace) == 0 || (substitute == nullptr && !isInstalled(face))) {
        return {kDefaultFace};
    }
    return {face, kDefaultFace};
}

std::vector<WindowsFaceFaces> MappedWindowsFaces()
{
    std::vector<WindowsFaceFaces> mapped;
    for (const Substitute& substitute : kSubstitutes)
        mapped.push_back(
            {substitute.windowsFace, InstalledFontFaces(substitute.windowsFace, [](const CString&) { return true; })});
    return mapped;
}

void InstallWindowsFaceSubstitutes()
{
    for (const WindowsFaceFaces& mapped : MappedWindowsFaces()) {
        QStringList faces;
        for (const CString& face : mapped.faces)
            faces << QString::fromWCharArray(face.GetString());
        QFont::insertSubstitutions(QString::fromWCharArray(mapped.windowsFace.GetString()), faces);
    }
}

std::optional<double> WindowsCellHeightPerEm(const CString& windowsFace)
{
    if (windowsFace.IsEmpty()) {
        return kDefaultCellPerEm;
    }
    const Substitute* substitute = FindSubstitute(windowsFace);
    if (substitute == nullptr) {
        return std::nullopt;
    }
    return substitute->windowsCellPerEm;
}

} // namespace pxr9::gui
