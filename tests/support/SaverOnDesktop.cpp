#include "support/SaverOnDesktop.h"

#include "support/Backdrop.h"

namespace testsupport {

bool IsColour(const Rgb& p, unsigned long colour) {
    return p.r == static_cast<int>((colour >> 16) & 0xFF) && p.g == static_cast<int>((colour >> 8) & 0xFF) &&
           p.b == static_cast<int>(colour & 0xFF);
}

void ExpectOnlyTheSaver(const Picture& p, const std::string& what, unsigned long background) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(p.Empty());
    const BrightArea cube = Measure(p.pixels, p.width);
    EXPECT_TRUE(OneCentredCube(cube, p.width, p.height)) << cube.Describe();
    const ColourSeen seen = FindColour(p.pixels, p.width, background, {{0, 0, p.width, p.height}});
    EXPECT_TRUE(seen.Nowhere()) << seen.Describe();
    long lit = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < p.width; ++x) lit += p.At(x, y).r + p.At(x, y).g + p.At(x, y).b > 0;
    EXPECT_EQ(lit, 0) << "pixels lit along the top edge";
}

long LightPixels(const Picture& p, int x, int y, int size) {
    long light = 0;
    for (int row = y; row < y + size && row < p.height; ++row)
        for (int col = x; col < x + size && col < p.width; ++col)
            light += p.At(col, row).r > 200 && p.At(col, row).g > 200 && p.At(col, row).b > 200;
    return light;
}

long BoxPixels(const Picture& p) {
    long box = 0;
    for (const Rgb& pixel : p.pixels) box += IsColour(pixel, 0xF0F0F0);
    return box;
}

namespace {
bool IsFrame(const Rgb& p) { return IsColour(p, kBoxFrame); }
}  // namespace

Picture CutOutBox(const Picture& p) {
    if (p.Empty()) return {};
    const int y = p.height / 2;
    for (int left = 0; left < p.width / 2; ++left) {
        if (!IsFrame(p.At(left, y))) continue;
        int top = y, bottom = y;
        while (top > 0 && IsFrame(p.At(left, top - 1))) --top;
        while (bottom + 1 < p.height && IsFrame(p.At(left, bottom + 1))) ++bottom;
        int right = left;
        while (right + 1 < p.width && IsFrame(p.At(right + 1, top))) ++right;
        if (right - left < 100 || bottom - top < 60) continue;
        bool ring = true;
        for (int x = left; x <= right && ring; ++x) ring = IsFrame(p.At(x, bottom));
        for (int row = top; row <= bottom && ring; ++row) ring = IsFrame(p.At(right, row));
        if (!ring) continue;
        Picture box{right - left + 1, bottom - top + 1, {}};
        for (int row = top; row <= bottom; ++row)
            for (int x = left; x <= right; ++x) box.pixels.push_back(p.At(x, row));
        return box;
    }
    return {};
}

}  // namespace testsupport
