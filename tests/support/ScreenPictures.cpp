#include "support/ScreenPictures.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>

namespace testsupport {

Picture ParsePpm(const std::string& data) {
    Picture picture;
    std::size_t at = 0;
    auto token = [&]() {
        while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at]))) ++at;
        const std::size_t start = at;
        while (at < data.size() && !std::isspace(static_cast<unsigned char>(data[at]))) ++at;
        return data.substr(start, at - start);
    };
    if (token() != "P6") return picture;
    const int width = std::atoi(token().c_str());
    const int height = std::atoi(token().c_str());
    if (token() != "255" || width <= 0 || height <= 0) return picture;
    ++at;  // the single whitespace before the pixels
    const std::size_t count = static_cast<std::size_t>(width) * height;
    if (data.size() - at < count * 3) return picture;
    picture.pixels.reserve(count);
    for (std::size_t i = 0; i < count; ++i, at += 3)
        picture.pixels.push_back({static_cast<unsigned char>(data[at]), static_cast<unsigned char>(data[at + 1]),
                                  static_cast<unsigned char>(data[at + 2])});
    picture.width = width;
    picture.height = height;
    return picture;
}


bool Same(const Image& a, const Image& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
    return true;
}

namespace {

BrightArea MeasureBox(const Image& image, int width, const Geometry& box) {
    BrightArea area;
    const int height = width > 0 ? static_cast<int>(image.size() / width) : 0;
    for (int y = std::max(0, box.y); y < std::min(height, box.y + box.height); ++y)
        for (int x = std::max(0, box.x); x < std::min(width, box.x + box.width); ++x) {
            const Rgb& p = image[static_cast<std::size_t>(y) * width + x];
            if (p.r + p.g + p.b <= 60) continue;
            const int ax = x - box.x, ay = y - box.y;
            ++area.pixels;
            area.x += ax;
            area.y += ay;
            area.left = std::min(area.left, ax);
            area.right = std::max(area.right, ax);
            area.top = std::min(area.top, ay);
            area.bottom = std::max(area.bottom, ay);
        }
    if (area.pixels) area.x /= area.pixels, area.y /= area.pixels;
    return area;
}

}  // namespace

BrightArea Measure(const Image& image, int width, int left, int right) {
    right = std::min(right, width);
    const int height = width > 0 ? static_cast<int>(image.size() / width) : 0;
    return MeasureBox(image, width, {left, 0, right - left, height});
}

BrightArea MeasureArea(const Image& screen, int width, const Geometry& area) { return MeasureBox(screen, width, area); }

bool OneCentredCube(const BrightArea& lit, int width, int height, int slack) {
    if (lit.pixels < static_cast<long>(width) * height / 20) return false;
    const double boxX = (lit.left + lit.right) / 2.0, boxY = (lit.top + lit.bottom) / 2.0;
    return std::abs(boxX - width / 2.0) <= slack && std::abs(boxY - height / 2.0) <= slack &&
           std::abs(lit.x - width / 2.0) <= slack && std::abs(lit.y - height / 2.0) <= slack;
}

std::string BrightArea::Describe() const {
    if (!pixels) return "nothing lit";
    return std::to_string(pixels) + " lit pixels around " + std::to_string(static_cast<int>(x)) + "," +
           std::to_string(static_cast<int>(y)) + " in the box " + std::to_string(left) + "," + std::to_string(top) +
           " to " + std::to_string(right) + "," + std::to_string(bottom);
}

Image WaitUntilStill(const std::function<Image()>& grab, std::chrono::milliseconds limit,
                     const std::function<bool(const Image&)>& accept) {
    using Clock = std::chrono::steady_clock;
    Image still;
    Clock::time_point since;
    int grabs = 0;
    const bool held = WaitUntil(
        [&] {
            Image now = grab();
            if (!Same(now, still)) {
                still = std::move(now);
                since = Clock::now();
                grabs = 1;
                return false;
            }
            return ++grabs >= 3 && Clock::now() - since >= std::chrono::seconds(1) && accept(still);
        },
        limit);
    return held ? still : Image{};
}

double RimPerInk(const Picture& p, unsigned long frame) {
    const int frameGrey = static_cast<int>(frame & 0xFF);
    long rim = 0, ink = 0;
    for (const Rgb& c : p.pixels) {
        if (c.r != c.g || c.g != c.b || c.r == frameGrey) continue;
        if (c.r < 64) ++ink;
        else if (c.r < 192) ++rim;
    }
    return ink ? static_cast<double>(rim) / ink : 1e9;
}

Picture Enlarged(const Picture& p, int width, int height) {
    Picture out{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double sx = std::clamp((x + 0.5) * p.width / width - 0.5, 0.0, p.width - 1.0);
            const double sy = std::clamp((y + 0.5) * p.height / height - 0.5, 0.0, p.height - 1.0);
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            const int x1 = std::min(x0 + 1, p.width - 1), y1 = std::min(y0 + 1, p.height - 1);
            const double fx = sx - x0, fy = sy - y0;
            auto mix = [&](auto channel) {
                const double top = channel(p.At(x0, y0)) * (1 - fx) + channel(p.At(x1, y0)) * fx;
                const double bottom = channel(p.At(x0, y1)) * (1 - fx) + channel(p.At(x1, y1)) * fx;
                return static_cast<int>(std::lround(top * (1 - fy) + bottom * fy));
            };
            out.pixels.push_back(Rgb{mix([](const Rgb& c) { return c.r; }), mix([](const Rgb& c) { return c.g; }),
                                     mix([](const Rgb& c) { return c.b; })});
        }
    return out;
}

}  // namespace testsupport
