#pragma once
// The advertisement store of the broker's web side:
// - "/<company>/main/pxtc/<variant>/ad/latest/manifest.json": the manifest of companies 1 and 9
//   (real and simulation pictures for the login page (position 100) and the top strip (101));
//   the variant "hostile" answers pictures whose addresses name no picture type or leave the
//   picture folder, for the terminal's refusal tests; other companies and variants answer 404;
// - "/adpics/<name>": the pictures, made at start: the login page's banners 640 x 60 (a gradient
//   from a colour of their own to a darker one) and the top strip's 210 x 25 in PNG and BMP (one
//   colour each), every one with its title written on it.

#include "sim/lib/WebServer.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pxr9::sim {

class WebAdRoutes final : public IWebRoutes
{
public:
    WebAdRoutes();

    void Mount(httplib::Server& server) override;

    // The picture bytes served under the name (empty when there is none).
    [[nodiscard]] std::string Picture(const std::string& name) const;

private:
    // The manifest of the variant, its pictures and links on the site.
    [[nodiscard]] static std::string Manifest(const std::string& site, const std::string& variant);

    std::map<std::string, std::string> m_pictures; // name -> bytes; read-only after construction
};

// A banner: its colour runs from the left colour in the first column to the right one in the last,
// and its title stands in the middle in white capitals of a 5 x 7 pixel font (letters the font
// lacks stay blank). Pixels 0xRRGGBB, row by row from the top.
struct BannerPicture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned> pixels;
};
[[nodiscard]] BannerPicture Banner(int width, int height, unsigned leftRgb, unsigned rightRgb, std::string_view title);
// The picture as PNG (8-bit RGB, one IDAT) and as BMP (24-bit, bottom-up).
[[nodiscard]] std::string EncodePng(const BannerPicture& picture);
[[nodiscard]] std::string EncodeBmp(const BannerPicture& picture);

} // namespace pxr9::sim
