/*
 * Draws four titled banners in memory and serves them over HTTP along with the JSON manifest that
 * names them. The constructor runs each one through Banner and then EncodePng or EncodeBmp, and
 * stores the finished bytes by file name. Mount's handlers afterwards only read that map, so
 * nothing is drawn during a request. The names in Manifest and the keys in the constructor must
 * agree, or the manifest points to a picture that answers 404.
 */
#include "sim/lib/WebAdRoutes.h"

#include "sim/lib/WebJson.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace pxr9::sim {
namespace {

// The top strip's size. A width of 210 is not a multiple of four, so the BMP made from it needs
// row padding.
constexpr int kBannerWidth = 210;
constexpr int kBannerHeight = 25;
// The login window's banner band.
constexpr int kLoginBannerWidth = 640;
constexpr int kLoginBannerHeight = 60;
// Each picture's title, written on it.
constexpr const char* kLoginRealTitle = "Open a live account";
// Each title is both drawn on the picture and sent in the manifest, so one constant keeps the two
// the same.
constexpr const char* kTopRealTitle = "Gold week";
constexpr const char* kLoginDemoTitle = "Practise for free";
constexpr const char* kTopDemoTitle = "Demo contest";

// PNG stores its integers high byte first: 210 becomes 00 00 00 D2.
void AppendBigEndian(std::string& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// BMP stores its integers low byte first: 54 in four bytes becomes 36 00 00 00. The size must not
// exceed 4, since a shift by 32 bits or more is undefined.
void AppendLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Writes one PNG chunk: length, type, data, checksum. The length counts the data alone, but the
// CRC runs over type and data together, which is why the two are joined first. The type must have
// four characters.
void AppendPngChunk(std::string& png, const char* type, const std::string& data)
{
    AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    AppendBigEndian(png, static_cast<std::uint32_t>(
                             crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// Wraps one picture as a manifest position. Appending to the unset "adPics" turns it into an
// array, here with a single entry.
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

// The capitals a banner's title is written in, 5 x 7 pixels each: a row a byte, its lowest five
// bits from right to left. A character not listed is left blank.
struct Glyph
{
    char letter;
    // From the top row down. Bit 0x10 is the leftmost column, so 0x0E (01110) lights the three
    // middle ones, as in the top of an A.
    std::array<std::uint8_t, 7> rows;
};
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}}, {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
};
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kGlyphAdvance = 6; // a blank column between letters
constexpr unsigned kTitleRgb = 0xFFFFFF;

// Folds to a capital first, so "Gold" uses the letters G, O, L and D. Returns nullptr for a
// character without a glyph, such as a space. The cast to unsigned char is needed because toupper
// is undefined for negative values.
const Glyph* GlyphOf(char letter)
{
    const char capital = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.letter == capital)
            return &glyph;
    }
    return nullptr;
}

// Writes the title in the middle of the picture, each font pixel `scale` pixels square, as large as
// fits within the height's two thirds.
void WriteTitle(BannerPicture& picture, std::string_view title)
{
    // An empty title would make the division below one by zero.
    if (title.empty())
        return;
    // The smaller of the height's and the width's limit. "Gold week" on 210 x 25: 25 * 2 / 3 = 16,
    // 16 / 7 = 2; 210 / (9 * 6) = 3; so the scale is 2. A title too long for the width still gets
    // scale 1 and is cut at the edges.
    const int scale = std::max(1, std::min(picture.height * 2 / 3 / kGlyphHeight,
                                           picture.width / (static_cast<int>(title.size()) * kGlyphAdvance)));
    // The minus one leaves out the blank column after the last letter, which would push the title
    // off centre. "Gold week" at scale 2 is (54 - 1) * 2 = 106 wide and starts at (210 - 106) / 2
    // = 52.
    const int width = (static_cast<int>(title.size()) * kGlyphAdvance - 1) * scale;
    const int left = (picture.width - width) / 2;
    const int top = (picture.height - kGlyphHeight * scale) / 2;
    for (std::size_t index = 0; index < title.size(); ++index) {
        const Glyph* glyph = GlyphOf(title[index]);
        // The position comes from the index, so a skipped character still takes up its full
        // advance; this is how spaces appear.
        if (glyph == nullptr)
            continue;
        const int glyphLeft = left + static_cast<int>(index) * kGlyphAdvance * scale;
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int column = 0; column < kGlyphWidth; ++column) {
                if ((glyph->rows[static_cast<std::size_t>(row)] & (0x10 >> column)) == 0)
                    continue;
                // Paints one font pixel as a square of scale x scale. The bounds check keeps a
                // title wider than the picture, whose left edge is negative, from writing outside
                // the pixel buffer.
                for (int y = top + row * scale; y < top + (row + 1) * scale; ++y)
                    for (int x = glyphLeft + column * scale; x < glyphLeft + (column + 1) * scale; ++x)
                        if (x >= 0 && x < picture.width && y >= 0 && y < picture.height)
                            picture.pixels[static_cast<std::size_t>(y * picture.width + x)] = kTitleRgb;
            }
        }
    }
}

} // namespace

// Fills the picture with a horizontal gradient, then writes the title over it; the other order
// would paint the title away. Equal colours give a flat banner.
BannerPicture Banner(int width, int height, unsigned leftRgb, unsigned rightRgb, std::string_view title)
{
    const auto channel = [](unsigned rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); };
    // Interpolates one colour channel in signed arithmetic, as the right value may be lower than
    // the left. Dividing by width - 1 makes the last column exactly the right colour, and a width
    // of 1 uses 1 to avoid dividing by zero. Red from 30 to 11 over 640 columns at x = 319: 30 +
    // (-19 * 319) / 639 = 30 - 9 = 21.
    const auto blend = [&](int shift, int x) {
        const int left = channel(leftRgb, shift);
        const int span = width > 1 ? width - 1 : 1;
        return static_cast<unsigned>(left + (channel(rightRgb, shift) - left) * x / span);
    };
    BannerPicture picture{width, height, std::vector<unsigned>(static_cast<std::size_t>(width * height))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels[static_cast<std::size_t>(y * width + x)] =
                blend(16, x) << 16 | blend(8, x) << 8 | blend(0, x);
    WriteTitle(picture, title);
    return picture;
}

// Builds the scan lines, compresses them as one block and frames them in chunks.
std::string EncodePng(const BannerPicture& picture)
{
    std::string header;
    AppendBigEndian(header, static_cast<std::uint32_t>(picture.width));
    AppendBigEndian(header, static_cast<std::uint32_t>(picture.height));
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    std::string rows;
    for (int y = 0; y < picture.height; ++y) {
        // PNG expects a filter byte before each row, so a 210-pixel row takes 1 + 630 = 631 bytes
        // and 25 rows take 15,775.
        rows.push_back('\0'); // filter: none
        for (int x = 0; x < picture.width; ++x) {
            const unsigned rgb = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
            rows.push_back(static_cast<char>((rgb >> 16) & 0xFF));
            rows.push_back(static_cast<char>((rgb >> 8) & 0xFF));
            rows.push_back(static_cast<char>(rgb & 0xFF));
        }
    }
    // compressBound gives the worst-case size to allocate. compress2 then overwrites capacity with
    // the size really used, and the resize drops the unused tail, which must not end up in the
    // IDAT chunk.
    uLongf capacity = compressBound(static_cast<uLong>(rows.size()));
    std::string compressed(capacity, '\0');
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &capacity, reinterpret_cast<const Bytef*>(rows.data()),
              static_cast<uLong>(rows.size()), Z_BEST_SPEED);
    compressed.resize(capacity);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The order is fixed by the format: IHDR first, IEND last and empty.
    AppendPngChunk(png, "IHDR", header);
    AppendPngChunk(png, "IDAT", compressed);
    AppendPngChunk(png, "IEND", {});
    return png;
}

std::string EncodeBmp(const BannerPicture& picture)
{
    // BMP rows are padded to a multiple of four bytes: 210 pixels take 630 bytes, rounded up to
    // 632. The 25 rows then make 15,800 bytes, and the file is 54 more.
    const int rowBytes = (picture.width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowBytes * picture.height);
    std::string bmp = "BM";
    AppendLittleEndian(bmp, 54 + pixelBytes, 4);
    AppendLittleEndian(bmp, 0, 4);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    AppendLittleEndian(bmp, 54, 4);
    AppendLittleEndian(bmp, 40, 4);
    AppendLittleEndian(bmp, static_cast<std::uint32_t>(picture.width), 4);
    // A positive height declares the rows bottom-up, which the pixel loop below must match.
    AppendLittleEndian(bmp, static_cast<std::uint32_t>(picture.height), 4);
    AppendLittleEndian(bmp, 1, 2);
    AppendLittleEndian(bmp, 24, 2);
    // The six remaining header fields: compression, image size, two resolutions and two colour
    // counts. Zero means uncompressed, and the image size may then be zero too.
    for (int i = 0; i < 6; ++i)
        AppendLittleEndian(bmp, 0, 4);
    // Bottom-up rows.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned rgb = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
            // BMP pixels are blue, green, red, the reverse of the PNG rows.
            bmp.push_back(static_cast<char>(rgb & 0xFF));
            bmp.push_back(static_cast<char>((rgb >> 8) & 0xFF));
            bmp.push_back(static_cast<char>((rgb >> 16) & 0xFF));
        }
        bmp.append(static_cast<std::size_t>(rowBytes - picture.width * 3), '\0');
    }
    return bmp;
}

// The top strip's banners pass the same colour twice and so come out flat. One picture is a BMP,
// so that both encoders and both content types are served.
WebAdRoutes::WebAdRoutes()
    : m_pictures{
          {"login-real.png",
           EncodePng(Banner(kLoginBannerWidth, kLoginBannerHeight, 0x1E6FD9, 0x0B3D91, kLoginRealTitle))},
          {"top-real.png", EncodePng(Banner(kBannerWidth, kBannerHeight, 0x2E9E4F, 0x2E9E4F, kTopRealTitle))},
          {"login-demo.png",
           EncodePng(Banner(kLoginBannerWidth, kLoginBannerHeight, 0x7A3FC2, 0x3E1A6E, kLoginDemoTitle))},
          {"top-demo.bmp", EncodeBmp(Banner(kBannerWidth, kBannerHeight, 0xE0862A, 0xE0862A, kTopDemoTitle))},
      }
{
}

// Returns a copy of the bytes. The route takes an empty result as "no such picture".
std::string WebAdRoutes::Picture(const std::string& name) const
{
    const auto found = m_pictures.find(name);
    return found == m_pictures.end() ? std::string() : found->second;
}

// Builds absolute addresses from the site the request came to. Position 100 holds the login banner
// and 101 the top strip, under "real" and "simulation".
std::string WebAdRoutes::Manifest(const std::string& site, const std::string& variant)
{
    const std::string pictureBase = site + "/adpics/";
    Json::Value root;
    Json::Value& data = root["data"];
    // This variant fills only the "real" side. Its first address ends in .exe and its second
    // climbs out of the picture folder with "..".
    if (variant == "hostile") {
        data["real"]["100"] = Pictures("Script", pictureBase + "login-real.exe", "https://localhost/script");
        data["real"]["101"] = Pictures("Escape", pictureBase + "top-real.png/../../../x", "https://localhost/x");
        return CompactJson(root);
    }
    data["real"]["100"] = Pictures(kLoginRealTitle, pictureBase + "login-real.png", site + "/pages/live");
    data["real"]["101"] = Pictures(kTopRealTitle, pictureBase + "top-real.png", site + "/pages/gold");
    data["simulation"]["100"] = Pictures(kLoginDemoTitle, pictureBase + "login-demo.png", site + "/pages/demo");
    data["simulation"]["101"] = Pictures(kTopDemoTitle, pictureBase + "top-demo.bmp", site + "/pages/contest");
    return CompactJson(root);
}

void WebAdRoutes::Mount(httplib::Server& server)
{
    server.Get(R"(/(\d+)/main/pxtc/([^/]+)/ad/latest/manifest\.json)",
               [](const httplib::Request& request, httplib::Response& response) {
                   const std::string company = request.matches[1];
                   const std::string variant = request.matches[2];
                   // The company is compared as text, so "01" passes the digits pattern but still
                   // answers 404.
                   if ((company != "1" && company != "9") || (variant != "main" && variant != "hostile")) {
                       response.status = 404;
                       return;
                   }
                   response.set_content(Manifest(SiteOf(request), variant), "application/json");
               });
    // The pattern takes a single path segment, and the name is only a key into the map; no file is
    // opened.
    server.Get(R"(/adpics/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string bytes = Picture(request.matches[1]);
        if (bytes.empty()) {
            response.status = 404;
            return;
        }
        // The type follows the name's ending, so a new picture must be stored under a suffix that
        // matches its encoder.
        response.set_content(bytes, request.matches[1].str().ends_with(".bmp") ? "image/bmp" : "image/png");
    });
}

} // namespace pxr9::sim
