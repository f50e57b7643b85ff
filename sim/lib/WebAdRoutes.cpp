#include "sim/lib/WebAdRoutes.h"

#include "sim/lib/WebJson.h"

#include <zlib.h>

#include <cstdint>

namespace pxr9::sim {
namespace {

constexpr int kBannerWidth = 210;
constexpr int kBannerHeight = 25;
// The login window's banner band.
constexpr int kLoginBannerWidth = 640;
constexpr int kLoginBannerHeight = 60;

void AppendBigEndian(std::string& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void AppendLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void AppendPngChunk(std::string& png, const char* type, const std::string& data)
{
    AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    AppendBigEndian(png, static_cast<std::uint32_t>(
                             crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

Json::Value Pictures(const std::string& title, const std::string& url, const std::string& link)
{
    Json::Value entry;
    entry["title"] = title;
    entry["url"] = url;
    entry["link"] = link;
    Json::Value position;
    position["adPics"].append(entry);
    return position;
}

} // namespace

std::string SolidPng(int width, int height, unsigned rgb)
{
    return GradientPng(width, height, rgb, rgb);
}

std::string GradientPng(int width, int height, unsigned leftRgb, unsigned rightRgb)
{
    const auto channel = [](unsigned rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); };
    const auto blend = [&](int shift, int x) {
        const int left = channel(leftRgb, shift);
        const int span = width > 1 ? width - 1 : 1;
        return static_cast<char>(left + (channel(rightRgb, shift) - left) * x / span);
    };
    std::string header;
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    std::string rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back('\0'); // filter: none
        for (int x = 0; x < width; ++x) {
            rows.push_back(blend(16, x));
            rows.push_back(blend(8, x));
            rows.push_back(blend(0, x));
        }
    }
    uLongf capacity = compressBound(static_cast<uLong>(rows.size()));
    std::string compressed(capacity, '\0');
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &capacity, reinterpret_cast<const Bytef*>(rows.data()),
              static_cast<uLong>(rows.size()), Z_BEST_SPEED);
    compressed.resize(capacity);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    AppendPngChunk(png, "IHDR", header);
    AppendPngChunk(png, "IDAT", compressed);
    AppendPngChunk(png, "IEND", {});
    return png;
}

std::string SolidBmp(int width, int height, unsigned rgb)
{
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowBytes * height);
    std::string bmp = "BM";
    AppendLittleEndian(bmp, 54 + pixelBytes, 4);
    AppendLittleEndian(bmp, 0, 4);
    AppendLittleEndian(bmp, 54, 4);
    AppendLittleEndian(bmp, 40, 4);
    AppendLittleEndian(bmp, static_cast<std::uint32_t>(width), 4);
    AppendLittleEndian(bmp, static_cast<std::uint32_t>(height), 4);
    AppendLittleEndian(bmp, 1, 2);
    AppendLittleEndian(bmp, 24, 2);
    for (int i = 0; i < 6; ++i)
        AppendLittleEndian(bmp, 0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bmp.push_back(static_cast<char>(rgb & 0xFF));
            bmp.push_back(static_cast<char>((rgb >> 8) & 0xFF));
            bmp.push_back(static_cast<char>((rgb >> 16) & 0xFF));
        }
        bmp.append(static_cast<std::size_t>(rowBytes - width * 3), '\0');
    }
    return bmp;
}

WebAdRoutes::WebAdRoutes()
    : m_pictures{
          {"login-real.png", GradientPng(kLoginBannerWidth, kLoginBannerHeight, 0x1E6FD9, 0x0B3D91)},
          {"top-real.png", SolidPng(kBannerWidth, kBannerHeight, 0x2E9E4F)},
          {"login-demo.png", GradientPng(kLoginBannerWidth, kLoginBannerHeight, 0x7A3FC2, 0x3E1A6E)},
          {"top-demo.bmp", SolidBmp(kBannerWidth, kBannerHeight, 0xE0862A)},
      }
{
}

std::string WebAdRoutes::Picture(const std::string& name) const
{
    const auto found = m_pictures.find(name);
    return found == m_pictures.end() ? std::string() : found->second;
}

std::string WebAdRoutes::Manifest(const std::string& pictureBase, const std::string& variant)
{
    Json::Value root;
    Json::Value& data = root["data"];
    if (variant == "hostile") {
        data["real"]["100"] = Pictures("Script", pictureBase + "login-real.exe", "https://localhost/script");
        data["real"]["101"] = Pictures("Escape", pictureBase + "top-real.png/../../../x", "https://localhost/x");
        return CompactJson(root);
    }
    data["real"]["100"] = Pictures("Open a live account", pictureBase + "login-real.png", "https://localhost/live");
    data["real"]["101"] = Pictures("Gold week", pictureBase + "top-real.png", "https://localhost/gold");
    data["simulation"]["100"] = Pictures("Practise for free", pictureBase + "login-demo.png", "https://localhost/demo");
    data["simulation"]["101"] = Pictures("Demo contest", pictureBase + "top-demo.bmp", "https://localhost/contest");
    return CompactJson(root);
}

void WebAdRoutes::Mount(httplib::Server& server)
{
    server.Get(R"(/(\d+)/main/pxtc/([^/]+)/ad/latest/manifest\.json)",
               [](const httplib::Request& request, httplib::Response& response) {
                   const std::string company = request.matches[1];
                   const std::string variant = request.matches[2];
                   if ((company != "1" && company != "9") || (variant != "main" && variant != "hostile")) {
                       response.status = 404;
                       return;
                   }
                   const std::string base = "https://" + request.get_header_value("Host") + "/adpics/";
                   response.set_content(Manifest(base, variant), "application/json");
               });
    server.Get(R"(/adpics/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string bytes = Picture(request.matches[1]);
        if (bytes.empty()) {
            response.status = 404;
            return;
        }
        response.set_content(bytes, request.matches[1].str().ends_with(".bmp") ? "image/bmp" : "image/png");
    });
}

} // namespace pxr9::sim
