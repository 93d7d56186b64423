#include "platform/forms/Graphics.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/pictures/EncodeJpeg.h"

namespace {

using plat::EInvalidGraphic;
using plat::TBitmap;
using plat::TJPEGImage;
using Bgrx = std::array<int, 4>;

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TJPEGImage Jpeg(const std::vector<unsigned char>& bytes) {
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(bytes.data(), bytes.size());
    return jpeg;
}

TBitmap Decode(const std::vector<unsigned char>& bytes) {
    TJPEGImage jpeg = Jpeg(bytes);
    TBitmap bitmap;
    bitmap.SetSize(jpeg.Width(), jpeg.Height());
    bitmap.Draw(0, 0, jpeg);
    return bitmap;
}

Bgrx At(const TBitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.ScanLine(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

Bgrx AsBgrx(const fixtures::Rgb& rgb) { return {rgb[2], rgb[1], rgb[0], 0}; }

::testing::AssertionResult Near(const Bgrx& actual, const Bgrx& expected, int tolerance) {
    for (int c = 0; c < 4; ++c)
        if (std::abs(actual[c] - expected[c]) > tolerance)
            return ::testing::AssertionFailure() << "BGRx " << actual[0] << "," << actual[1] << "," << actual[2] << ","
                                                 << actual[3] << " expected " << expected[0] << "," << expected[1]
                                                 << "," << expected[2] << "," << expected[3];
    return ::testing::AssertionSuccess();
}

// Mean per-channel difference between the picture and the picture mapped by `where`.
template <class Map>
double MeanDifference(const TBitmap& bitmap, Map where) {
    double total = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            auto [mx, my] = where(x, y);
            Bgrx a = At(bitmap, x, y), b = At(bitmap, mx, my);
            for (int c = 0; c < 3; ++c) total += std::abs(a[c] - b[c]);
        }
    return total / (3.0 * bitmap.Width() * bitmap.Height());
}

// ---- the built-in pictures ----

struct BuiltInPicture {
    const char* file;
    fixtures::Rgb background;
    bool emblem;
};

class BuiltInPictures : public ::testing::TestWithParam<BuiltInPicture> {};

TEST_P(BuiltInPictures, DecodeAtFullSizeInTheirColours) {
    const BuiltInPicture& picture = GetParam();
    TBitmap bitmap = Decode(ReadFile(std::string(LUMIKO_SOURCE_DIR "/resources/") + picture.file));
    ASSERT_EQ(bitmap.Width(), 282);
    ASSERT_EQ(bitmap.Height(), 282);
    for (auto [x, y] : {std::pair{0, 0}, {281, 0}, {0, 281}, {281, 281}})
        EXPECT_TRUE(Near(At(bitmap, x, y), AsBgrx(picture.background), 4)) << x << "," << y;

    const int w = bitmap.Width(), h = bitmap.Height();
    double mirrored = MeanDifference(bitmap, [&](int x, int y) { return std::pair{w - 1 - x, y}; });
    double upsideDown = MeanDifference(bitmap, [&](int x, int y) { return std::pair{x, h - 1 - y}; });
    double turned = MeanDifference(bitmap, [&](int x, int y) { return std::pair{w - 1 - x, h - 1 - y}; });
    if (picture.emblem) {
        // The emblem is drawn lopsided on purpose, so a wrong orientation shows (a symmetric
        // drawing scores below 1 here, from compression noise alone).
        EXPECT_GT(mirrored, 3);
        EXPECT_GT(upsideDown, 3);
        EXPECT_GT(turned, 3);
        int paleYellow = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Bgrx p = At(bitmap, x, y);
                paleYellow += std::abs(p[0] - 0xA8) + std::abs(p[1] - 0xE9) + std::abs(p[2] - 0xF4) < 12 ? 1 : 0;
            }
        EXPECT_GT(paleYellow, 5000);
    } else {
        EXPECT_LT(mirrored + upsideDown + turned, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Resources, BuiltInPictures,
                         ::testing::Values(BuiltInPicture{"Form1_Image1.jpg", {0x10, 0x1C, 0x4A}, true},
                                           BuiltInPicture{"Form1_Image2.jpg", {0x10, 0x1C, 0x4A}, true},
                                           BuiltInPicture{"Form1_Image3.jpg", {0x10, 0x1C, 0x4A}, false},
                                           BuiltInPicture{"Form3_Image1.jpg", {0, 0, 0}, true}));

// ---- decoding a known picture ----

TEST(JPEGImage, ReadsItsSizeFromTheHeaderWhenLoaded) {
    TJPEGImage jpeg = Jpeg(fixtures::QuadrantJpeg());
    EXPECT_EQ(jpeg.Width(), 16);
    EXPECT_EQ(jpeg.Height(), 16);
    EXPECT_EQ(jpeg.Bytes(), fixtures::QuadrantJpeg());
}

TEST(JPEGImage, DecodesColoursIntoBgrxAtTheirPlaces) {
    TBitmap bitmap = Decode(fixtures::QuadrantJpeg());
    EXPECT_TRUE(Near(At(bitmap, 0, 0), AsBgrx(fixtures::kRed), 3));
    EXPECT_TRUE(Near(At(bitmap, 15, 0), AsBgrx(fixtures::kGreen), 3));
    EXPECT_TRUE(Near(At(bitmap, 0, 15), AsBgrx(fixtures::kWhite), 3));
    EXPECT_TRUE(Near(At(bitmap, 15, 15), AsBgrx(fixtures::kBlue), 3));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(At(bitmap, x, y)[3], 0) << x << "," << y;
}

TEST(JPEGImage, DecodesGreyPictures) {
    std::vector<std::uint8_t> grey(16 * 8);
    for (int i = 0; i < 16 * 8; ++i) grey[i] = i % 16 < 8 ? 40 : 200;
    TBitmap bitmap = Decode(fixtures::EncodeJpeg(16, 8, grey, 1));
    EXPECT_TRUE(Near(At(bitmap, 0, 0), {40, 40, 40, 0}, 2));
    EXPECT_TRUE(Near(At(bitmap, 15, 7), {200, 200, 200, 0}, 2));
}

// Drawing at an offset keeps the picture's placement and leaves the rest of the target alone.
struct Placement {
    int x, y;
    std::vector<std::pair<std::pair<int, int>, Bgrx>> expected;  // target pixel -> colour
};

class JPEGImagePlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(JPEGImagePlacement, IsClippedToTheTarget) {
    const Placement& placement = GetParam();
    TJPEGImage jpeg = Jpeg(fixtures::QuadrantJpeg());
    TBitmap target;
    target.SetSize(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) target.ScanLine(y)[x * 4 + 1] = 77;  // a green tint marks "untouched"
    target.Draw(placement.x, placement.y, jpeg);
    for (const auto& [where, colour] : placement.expected)
        EXPECT_TRUE(Near(At(target, where.first, where.second), colour, 3)) << where.first << "," << where.second;
}

const Bgrx kUntouched{0, 77, 0, 0};
INSTANTIATE_TEST_SUITE_P(
    Offsets, JPEGImagePlacement,
    ::testing::Values(
        Placement{-4, -4, {{{0, 0}, AsBgrx(fixtures::kRed)}, {{9, 9}, AsBgrx(fixtures::kBlue)},
                           {{9, 0}, AsBgrx(fixtures::kGreen)}, {{0, 9}, AsBgrx(fixtures::kWhite)}}},
        Placement{6, 7, {{{5, 6}, kUntouched}, {{6, 7}, AsBgrx(fixtures::kRed)}, {{9, 9}, AsBgrx(fixtures::kRed)}}},
        Placement{10, 0, {{{9, 0}, kUntouched}}},
        Placement{-16, -16, {{{0, 0}, kUntouched}}}));

// ---- bad streams ----

std::vector<unsigned char> Truncated() {
    std::vector<unsigned char> bytes = ReadFile(LUMIKO_SOURCE_DIR "/resources/Form1_Image1.jpg");
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// A marker dropped into the middle of the compressed data, as a damaged download might have.
std::vector<unsigned char> Corrupt() {
    std::vector<unsigned char> bytes = ReadFile(LUMIKO_SOURCE_DIR "/resources/Form1_Image1.jpg");
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; i += 2) bytes[i] = 0xFF, bytes[i + 1] = 0xD3;
    return bytes;
}

// A stream whose header claims a picture far too large to decode.
std::vector<unsigned char> Huge() {
    std::vector<unsigned char> bytes = fixtures::QuadrantJpeg();
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {  // SOF0: length, precision, height, width
            bytes[i + 5] = bytes[i + 7] = 0xEA;
            bytes[i + 6] = bytes[i + 8] = 0x60;
            break;
        }
    return bytes;
}

struct BadStream {
    const char* name;
    std::vector<unsigned char> bytes;
    bool headerReadable;
};

class JPEGImageBadStreams : public ::testing::TestWithParam<BadStream> {};

TEST_P(JPEGImageBadStreams, LoadQuietlyAndRaiseWhenDrawn) {
    const BadStream& stream = GetParam();
    TJPEGImage jpeg;
    ASSERT_NO_THROW(jpeg.LoadFromBytes(stream.bytes.data(), stream.bytes.size()));
    EXPECT_EQ(jpeg.Width() > 0 && jpeg.Height() > 0, stream.headerReadable);
    TBitmap target;
    target.SetSize(20, 20);
    target.ScanLine(3)[3 * 4] = 99;
    EXPECT_THROW(target.Draw(0, 0, jpeg), EInvalidGraphic);
    EXPECT_EQ(At(target, 3, 3)[0], 99) << "a failed decode leaves the target as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Streams, JPEGImageBadStreams,
    ::testing::Values(BadStream{"Empty", {}, false}, BadStream{"Truncated", Truncated(), true},
                      BadStream{"Corrupt", Corrupt(), true},
                      BadStream{"Png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'}, false},
                      BadStream{"Garbage", std::vector<unsigned char>(300, 0x5A), false},
                      BadStream{"JpegMarkersOnly", {0xFF, 0xD8, 0xFF, 0xD9}, false},
                      BadStream{"Huge", Huge(), true}),
    [](const auto& info) { return info.param.name; });

TEST(JPEGImage, UnloadedImageRaisesWhenDrawn) {
    TJPEGImage jpeg;
    TBitmap target;
    target.SetSize(4, 4);
    EXPECT_THROW(target.Draw(0, 0, jpeg), EInvalidGraphic);
}

// ---- Assign ----

TEST(JPEGImageAssign, RaisesUnlessThePictureHoldsAJpeg) {
    TJPEGImage jpeg;
    plat::TPicture empty;
    EXPECT_THROW(jpeg.Assign(empty), EInvalidGraphic);
    plat::TPicture bitmap;
    bitmap.SetGraphic(std::make_shared<TBitmap>());
    EXPECT_THROW(jpeg.Assign(bitmap), EInvalidGraphic);
}

TEST(JPEGImageAssign, CopiesTheStreamAndSize) {
    plat::TPicture picture;
    picture.SetGraphic(std::make_shared<TJPEGImage>(Jpeg(fixtures::QuadrantJpeg())));
    TJPEGImage copy;
    copy.Assign(picture);
    EXPECT_EQ(copy.Width(), 16);
    EXPECT_EQ(copy.Height(), 16);
    EXPECT_EQ(copy.Bytes(), fixtures::QuadrantJpeg());
}

// ---- TBitmap ----

TEST(Bitmap, SetSizeClearsAndRejectsAbsurdSizes) {
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    bitmap.ScanLine(1)[8] = 5;
    bitmap.SetSize(3, 2);
    EXPECT_EQ(bitmap.ScanLine(1)[8], 0);
    bitmap.SetSize(-1, 5);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_THROW(bitmap.SetSize(60000, 60000), EInvalidGraphic);
    EXPECT_THROW(bitmap.SetSize(16385, 1), EInvalidGraphic);
}

TEST(Bitmap, DrawsOntoAnotherBitmapClipped) {
    TBitmap source;
    source.SetSize(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) source.ScanLine(y)[x * 4] = static_cast<std::uint8_t>(10 * (y * 3 + x + 1));
    TBitmap target;
    target.SetSize(2, 2);
    target.Draw(-1, 0, source);
    EXPECT_EQ(At(target, 0, 0)[0], 20);
    EXPECT_EQ(At(target, 1, 1)[0], 60);
    target.Draw(1, 1, source);
    EXPECT_EQ(At(target, 1, 1)[0], 10);
    EXPECT_EQ(At(target, 0, 0)[0], 20);
}

// ---- StretchBitmap ----

// Left half black, right half white.
TBitmap TwoColours(int width, int height) {
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            for (int c = 0; c < 3; ++c) bitmap.ScanLine(y)[x * 4 + c] = 255;
    return bitmap;
}

TBitmap Stretched(const TBitmap& source, int width, int height) {
    TBitmap target;
    target.SetSize(width, height);
    StretchBitmap(source, target);
    return target;
}

TEST(StretchBitmap, EnlargingBlendsSmoothlyAndKeepsTheEdges) {
    TBitmap target = Stretched(TwoColours(2, 2), 8, 3);
    int previous = -1, between = 0;
    for (int x = 0; x < 8; ++x) {
        Bgrx pixel = At(target, x, 1);
        EXPECT_EQ(pixel[0], pixel[2]);
        EXPECT_EQ(pixel[3], 0);
        EXPECT_GE(pixel[0], previous) << "a ramp, not steps back and forth";
        between += pixel[0] > 0 && pixel[0] < 255 ? 1 : 0;
        previous = pixel[0];
    }
    EXPECT_EQ(At(target, 0, 0)[0], 0);
    EXPECT_EQ(At(target, 7, 2)[0], 255);
    EXPECT_GE(between, 4) << "in-between values, not nearest-neighbour blocks";
}

TEST(StretchBitmap, ShrinkingAveragesTheCoveredArea) {
    TBitmap halves = Stretched(TwoColours(8, 8), 2, 2);
    EXPECT_EQ(At(halves, 0, 0)[1], 0);
    EXPECT_EQ(At(halves, 1, 1)[1], 255);

    // One-pixel stripes, three to a target pixel: sampling would pick single stripes, averaging
    // gives one or two thirds of white.
    TBitmap stripes;
    stripes.SetSize(12, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 1; x < 12; x += 2) stripes.ScanLine(y)[x * 4 + 1] = 255;
    TBitmap shrunk = Stretched(stripes, 4, 1);
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(At(shrunk, x, 0)[1], x % 2 == 0 ? 85 : 170, 1) << x;
    EXPECT_NEAR(At(Stretched(stripes, 1, 1), 0, 0)[1], 128, 1);
}

TEST(StretchBitmap, SameSizeCopiesExactly) {
    TBitmap source = Decode(fixtures::QuadrantJpeg());
    TBitmap target = Stretched(source, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(At(target, x, y), At(source, x, y)) << x << "," << y;
}

TEST(StretchBitmap, CopesWithEmptyBitmaps) {
    TBitmap source = TwoColours(4, 4);
    TBitmap empty;
    EXPECT_NO_THROW(StretchBitmap(source, empty));
    TBitmap flat = Stretched(source, 5, 0);
    EXPECT_EQ(flat.Width(), 5);
    TBitmap target;
    target.SetSize(2, 2);
    target.ScanLine(0)[0] = 9;
    StretchBitmap(empty, target);
    EXPECT_EQ(At(target, 0, 0)[0], 9) << "nothing to draw leaves the target as it was";
    TBitmap tiny = Stretched(Stretched(source, 1, 1), 3, 3);
    EXPECT_NEAR(At(tiny, 2, 2)[0], 128, 1);
}

}  // namespace
