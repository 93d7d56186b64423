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

}  // namespace testsupport
