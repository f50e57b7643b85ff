#pragma once
// The advertisement store of the broker's web side:
// - "/<company>/main/pxtc/<variant>/ad/latest/manifest.json": the manifest of companies 1 and 9
//   (real and simulation pictures for the login page (position 100) and the top strip (101));
//   the variant "hostile" answers pictures whose addresses name no picture type or leave the
//   picture folder, for the terminal's refusal tests; other companies and variants answer 404;
// - "/adpics/<name>": the pictures, made at start: the login page's banners 640 x 60 (a gradient
//   from a colour of their own to a darker one) and the top strip's 210 x 25 in PNG and BMP, one
//   colour per picture so a test can tell them apart.

#include "sim/lib/WebServer.h"

#include <map>
#include <string>

namespace pxr9::sim {

class WebAdRoutes final : public IWebRoutes
{
public:
    WebAdRoutes();

    void Mount(httplib::Server& server) override;

    // The picture bytes served under the name (empty when there is none).
    [[nodiscard]] std::string Picture(const std::string& name) const;

private:
    [[nodiscard]] static std::string Manifest(const std::string& pictureBase, const std::string& variant);

    std::map<std::string, std::string> m_pictures; // name -> bytes; read-only after construction
};

// A picture of one colour in PNG (8-bit RGB, one IDAT) and in BMP (24-bit, bottom-up).
[[nodiscard]] std::string SolidPng(int width, int height, unsigned rgb);
// A PNG whose colour runs from the left colour in the first column to the right one in the last.
[[nodiscard]] std::string GradientPng(int width, int height, unsigned leftRgb, unsigned rightRgb);
[[nodiscard]] std::string SolidBmp(int width, int height, unsigned rgb);

} // namespace pxr9::sim
