#include "saver/Teksturowaniescr.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/pictures/EncodeJpeg.h"

namespace {

using Rgba = std::array<int, 4>;

std::shared_ptr<plat::TJPEGImage> Jpeg(const std::vector<unsigned char>& bytes) {
    auto jpeg = std::make_shared<plat::TJPEGImage>();
    jpeg->LoadFromBytes(bytes.data(), bytes.size());
    return jpeg;
}

Rgba At(const std::uint8_t* pixels, int width, int x, int y) {
    const std::uint8_t* p = pixels + (y * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult Near(const Rgba& actual, const fixtures::Rgb& rgb) {
    const Rgba expected{rgb[0], rgb[1], rgb[2], 255};
    for (int c = 0; c < 4; ++c)
        if (std::abs(actual[c] - expected[c]) > 3)
            return ::testing::AssertionFailure() << "RGBA " << actual[0] << "," << actual[1] << "," << actual[2] << ","
                                                 << actual[3];
    return ::testing::AssertionSuccess();
}

TEST(PrepareTexture, GivesTopDownRgbaWithOpaqueAlpha) {
    plat::TImage image(nullptr);
    image.Picture().SetGraphic(Jpeg(fixtures::QuadrantJpeg()));
    int width = 0, height = 0;
    std::unique_ptr<std::uint8_t[]> pixels = PrepareTexture(&image, width, height);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(width, 16);
    ASSERT_EQ(height, 16);
    // Row 0 is the top of the picture; red stays red (not swapped with blue).
    EXPECT_TRUE(Near(At(pixels.get(), width, 0, 0), fixtures::kRed));
    EXPECT_TRUE(Near(At(pixels.get(), width, 15, 0), fixtures::kGreen));
    EXPECT_TRUE(Near(At(pixels.get(), width, 0, 15), fixtures::kWhite));
    EXPECT_TRUE(Near(At(pixels.get(), width, 15, 15), fixtures::kBlue));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(At(pixels.get(), width, x, y)[3], 255) << x << "," << y;
}

struct Unusable {
    const char* name;
    std::shared_ptr<plat::TGraphic> graphic;
};

class PrepareTextureUnusable : public ::testing::TestWithParam<Unusable> {};

TEST_P(PrepareTextureUnusable, GivesNothingAndLeavesTheSizeAlone) {
    plat::TImage image(nullptr);
    image.Picture().SetGraphic(GetParam().graphic);
    int width = -7, height = 13;
    EXPECT_EQ(PrepareTexture(&image, width, height), nullptr);
    EXPECT_EQ(width, -7);
    EXPECT_EQ(height, 13);
}

// The header stays whole; the compressed data ends early.
std::vector<unsigned char> CutShort(std::vector<unsigned char> bytes) {
    bytes.resize(bytes.size() - 20);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PrepareTextureUnusable,
    ::testing::Values(Unusable{"NoPicture", nullptr}, Unusable{"Bitmap", std::make_shared<plat::TBitmap>()},
                      Unusable{"EmptyJpeg", std::make_shared<plat::TJPEGImage>()},
                      Unusable{"TruncatedJpeg", Jpeg(CutShort(fixtures::QuadrantJpeg()))}),
    [](const auto& info) { return info.param.name; });

TEST(PrepareTexture, NoComponentGivesNothing) {
    int width = 1, height = 2;
    EXPECT_EQ(PrepareTexture(nullptr, width, height), nullptr);
    EXPECT_EQ(width, 1);
}

}  // namespace
