// The message box's picture (both Linux backends'), drawn with the system's real fonts: the program's own boxes
// show their whole text inside the frame at every scale (fractional ones too), the OK button shows,
// a doubled output scale draws finer instead of enlarging, and Polish letters all have glyphs.
#include "platform/posix/boxpicture/posix_boxpicture.h"
#include "platform/posix/posix_keys.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "app/Lumiko.h"
#include "platform/system/Text.h"
#include "resources/Product.h"

namespace {

using plat::AnsiString;
using plat::posix::BoxPicture;

// The program's texts are Windows-1250; the picture takes them as UTF-8, converted before the
// module is called (LoadedDrawBox).
BoxPicture DrawBox(const AnsiString& text, const AnsiString& caption, unsigned flags, double scale) {
    return plat::posix::DrawBox(plat::Cp1250ToUtf8(text), plat::Cp1250ToUtf8(caption), flags, scale);
}

// The about box's text as the saver's window composes it (Mesa's version strings as this machine's).
AnsiString AboutText() {
    return AnsiString(LUMIKO_PRODUCT_TITLE) + " " + LUMIKO_PRODUCT_COPYRIGHT + "\n\n" +
           "OpenGL, wersja 4.5 (Compatibility Profile) Mesa 22.3.6\nGLU, wersja 1.3\n\n" +
           "e-mail: " + LUMIKO_PRODUCT_EMAIL + "\n" + LUMIKO_PRODUCT_WEB;
}

// "Zażółć gęślą jaźń" and the capitals, in Windows-1250.
const char kPolish[] = "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1\n\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";

struct Pixel {
    int r, g, b, a;
};

Pixel At(const BoxPicture& box, int x, int y) {
    const std::uint32_t p = box.pixels[static_cast<size_t>(y) * box.width + x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF),
            static_cast<int>(p >> 24)};
}

int Luminance(Pixel p) { return (p.r * 299 + p.g * 587 + p.b * 114) / 1000; }

// Text is black on a light ground; the frame's grey and the icon's colours are not this dark.
bool IsInk(Pixel p) { return p.r < 96 && p.g < 96 && p.b < 96; }

bool AnyInk(const BoxPicture& box, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (IsInk(At(box, x, y))) return true;
    return false;
}

struct BoxCase {
    const char* name;
    AnsiString text, caption;
    unsigned flags;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

std::vector<BoxCase> ProgramBoxes() {
    return {
        {"About", AboutText(), LUMIKO_PRODUCT_NAME, MB_OK | MB_ICONINFORMATION},
        {"Version", VersionMessage("1.0.0.8"), ApplicationTitle(), MB_OK},
        {"Error", "Co\x9C posz\xB3o nie tak.", ApplicationTitle(), MB_OK | MB_ICONERROR},
        {"PolishLines", kPolish, "Pr\xF3" "ba \xA3\xF3" "d\x9F", MB_OK | MB_ICONINFORMATION},
        {"LongLine", std::string(180, 'W') + "\n" + std::string(120, '\xAF'), "x", MB_OK},
        {"LongCaption", "OK?", std::string(90, '\xA3'), MB_OK},
        {"WindowsLineEnds", "pierwsza\r\ndruga\r\n\r\nczwarta", "Wiersze", MB_OK},
    };
}

class ProgramBox : public ::testing::TestWithParam<std::tuple<BoxCase, double>> {};

TEST_P(ProgramBox, ShowsItsWholeTextAndTheButtonInsideItsFrame) {
    const auto& [c, scale] = GetParam();
    const BoxPicture box = DrawBox(c.text, c.caption, c.flags, scale);

    ASSERT_GT(box.width, 0);
    ASSERT_GT(box.height, 0);
    ASSERT_EQ(box.pixels.size(), static_cast<size_t>(box.width) * box.height);
    EXPECT_EQ(box.scale, scale);
    // Whole pixels at every scale: the logical size is one the scale takes to whole pixels.
    EXPECT_EQ(box.width, box.logicalWidth * scale);
    EXPECT_EQ(box.height, box.logicalHeight * scale);
    EXPECT_EQ(box.missingGlyphs, 0);
    for (size_t i = 0; i < box.pixels.size(); ++i) ASSERT_EQ(box.pixels[i] >> 24, 0xFFu) << "pixel " << i;

    // The outermost rows and columns are the frame, all one colour: nothing drawn over them.
    const std::uint32_t frame = box.pixels[0];
    for (int x = 0; x < box.width; ++x) {
        ASSERT_EQ(box.pixels[x], frame) << "top, x " << x;
        ASSERT_EQ(box.pixels[static_cast<size_t>(box.height - 1) * box.width + x], frame) << "bottom, x " << x;
    }
    for (int y = 0; y < box.height; ++y) {
        ASSERT_EQ(box.pixels[static_cast<size_t>(y) * box.width], frame) << "left, y " << y;
        ASSERT_EQ(box.pixels[static_cast<size_t>(y) * box.width + box.width - 1], frame) << "right, y " << y;
    }
    // Nothing cut: the text keeps clear of the frame on every side.
    const int clear = static_cast<int>(4 * scale);
    EXPECT_FALSE(AnyInk(box, 0, 0, box.width, clear)) << "text at the top edge";
    EXPECT_FALSE(AnyInk(box, 0, box.height - clear, box.width, box.height)) << "text at the bottom edge";
    EXPECT_FALSE(AnyInk(box, 0, 0, clear, box.height)) << "text at the left edge";
    EXPECT_FALSE(AnyInk(box, box.width - clear, 0, box.width, box.height)) << "text at the right edge";

    // The OK button: inside, centred, below the text, outlined against the ground, labelled.
    const auto& ok = box.okButton;
    ASSERT_GT(ok.width, 0);
    ASSERT_GT(ok.height, 0);
    ASSERT_GE(ok.x, clear);
    ASSERT_GE(ok.y, clear);
    ASSERT_LE(ok.x + ok.width, box.width - clear);
    ASSERT_LE(ok.y + ok.height, box.height - clear);
    EXPECT_LE(std::abs(ok.x - (box.width - ok.x - ok.width)), scale);
    const Pixel ground = At(box, ok.x - 1, ok.y + ok.height / 2);
    const Pixel outline = At(box, ok.x, ok.y + ok.height / 2);
    EXPECT_NE(Luminance(ground), Luminance(outline)) << "the button's outline does not show";
    for (int x = ok.x; x < ok.x + ok.width; ++x) {
        EXPECT_EQ(Luminance(At(box, x, ok.y)), Luminance(outline)) << "outline's top, x " << x;
        EXPECT_EQ(Luminance(At(box, x, ok.y + ok.height - 1)), Luminance(outline)) << "outline's bottom, x " << x;
    }
    EXPECT_TRUE(AnyInk(box, ok.x, ok.y, ok.x + ok.width, ok.y + ok.height)) << "the button has no label";
    EXPECT_FALSE(AnyInk(box, 0, ok.y - 4 * scale, box.width, ok.y)) << "text runs into the button";
    EXPECT_FALSE(AnyInk(box, 0, ok.y + ok.height, box.width, box.height)) << "text below the button";

    // The caption in the top band and the text's last line just above the button's margin.
    EXPECT_TRUE(AnyInk(box, 0, 0, box.width, 32 * scale)) << "no caption";
    EXPECT_TRUE(AnyInk(box, 0, ok.y - 40 * scale, box.width, ok.y)) << "the text's last line is missing";
}

INSTANTIATE_TEST_SUITE_P(Boxes, ProgramBox,
                         ::testing::Combine(::testing::ValuesIn(ProgramBoxes()), ::testing::Values(1.0, 1.25, 1.5, 2.0)),
                         [](const auto& info) {
                             // _x1, _x1_25, _x1_5, _x2
                             std::string scale = std::to_string(std::get<1>(info.param));
                             scale.erase(scale.find_last_not_of('0') + 1);
                             if (scale.back() == '.') scale.pop_back();
                             std::replace(scale.begin(), scale.end(), '.', '_');
                             return std::string(std::get<0>(info.param).name) + "_x" + scale;
                         });

// ---------------------------------------------------------------------------------------------

// Mid-tones (the antialiased rim of each glyph) per dark pixel, over the grey text only (not the
// frame's grey, not the icon's colours): a glyph's rim grows with its outline, its inside with
// its area, so a sharper drawing has fewer per dark pixel.
double RimPerInk(const BoxPicture& box) {
    const std::uint32_t frame = box.pixels[0];
    long rim = 0, ink = 0;
    for (size_t i = 0; i < box.pixels.size(); ++i) {
        const std::uint32_t p = box.pixels[i];
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (p == frame || r != g || g != b) continue;
        if (r < 64) ++ink;
        else if (r < 192) ++rim;
    }
    return ink ? static_cast<double>(rim) / ink : 1e9;
}

// How far apart two pictures of one box are, on a coarse grid: the largest difference in
// darkness of a tile (8 logical pixels square), as a share of a fully dark tile. Finer or
// differently hinted glyphs barely change a tile; a line drawn elsewhere changes it whole.
double TileDifference(const BoxPicture& one, const BoxPicture& two) {
    const int tile = 8;
    double worst = 0;
    for (int ty = 0; ty < one.logicalHeight; ty += tile)
        for (int tx = 0; tx < one.logicalWidth; tx += tile) {
            double dark[2] = {0, 0};
            const BoxPicture* pictures[2] = {&one, &two};
            for (int k = 0; k < 2; ++k) {
                const BoxPicture& p = *pictures[k];
                for (int y = ty * p.scale; y < std::min(ty + tile, p.logicalHeight) * p.scale; ++y)
                    for (int x = tx * p.scale; x < std::min(tx + tile, p.logicalWidth) * p.scale; ++x)
                        dark[k] += 255 - Luminance(At(p, x, y));
                dark[k] /= p.scale * p.scale;
            }
            worst = std::max(worst, std::abs(dark[0] - dark[1]) / (tile * tile * 255.0));
        }
    return worst;
}

// Of the 2x2 blocks with ink, the share not of one colour: a picture drawn at scale 1 and doubled
// has none.
double FinerThanDoubled(const BoxPicture& box) {
    long inked = 0, mixed = 0;
    for (int y = 0; y + 1 < box.height; y += 2)
        for (int x = 0; x + 1 < box.width; x += 2) {
            const std::uint32_t block[4] = {box.pixels[static_cast<size_t>(y) * box.width + x],
                                            box.pixels[static_cast<size_t>(y) * box.width + x + 1],
                                            box.pixels[static_cast<size_t>(y + 1) * box.width + x],
                                            box.pixels[static_cast<size_t>(y + 1) * box.width + x + 1]};
            if (!IsInk(At(box, x, y)) && !IsInk(At(box, x + 1, y)) && !IsInk(At(box, x, y + 1)) &&
                !IsInk(At(box, x + 1, y + 1)))
                continue;
            ++inked;
            if (block[0] != block[1] || block[0] != block[2] || block[0] != block[3]) ++mixed;
        }
    return inked ? static_cast<double>(mixed) / inked : 0;
}

TEST(BoxPictureScale, DoubleScaleIsTheSameBoxDrawnFiner) {
    for (const BoxCase& c : ProgramBoxes()) {
        SCOPED_TRACE(c.name);
        const BoxPicture one = DrawBox(c.text, c.caption, c.flags, 1);
        const BoxPicture two = DrawBox(c.text, c.caption, c.flags, 2);
        EXPECT_EQ(two.logicalWidth, one.logicalWidth);
        EXPECT_EQ(two.logicalHeight, one.logicalHeight);
        EXPECT_EQ(two.okButton.x, 2 * one.okButton.x);
        EXPECT_EQ(two.okButton.y, 2 * one.okButton.y);
        EXPECT_EQ(two.okButton.width, 2 * one.okButton.width);
        EXPECT_EQ(two.okButton.height, 2 * one.okButton.height);
        ASSERT_EQ(two.width, 2 * one.width);
        ASSERT_EQ(two.height, 2 * one.height);

        // The same picture, only finer: no tile much darker or lighter than at scale 1 (finer and
        // differently hinted glyphs move a tile by about 0.1; the text a line lower, by 0.3 and more).
        EXPECT_LT(TileDifference(one, two), 0.2);

        // Drawn for its pixels, not enlarged: no softer than scale 1 (a smoothly enlarged scale-1
        // picture has several times the rim per dark pixel), and finer than doubled pixels.
        EXPECT_LE(RimPerInk(two), RimPerInk(one));
        EXPECT_GT(FinerThanDoubled(two), 0.3);
    }
}

// ---------------------------------------------------------------------------------------------

TEST(BoxPictureGlyphs, EveryPolishLetterAndTheProgramsSignsHaveGlyphs) {
    const struct {
        const char* what;
        AnsiString text;
    } cases[] = {
        {"small letters", "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF"},     // ąćęłńóśźż
        {"capitals", "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"},          // ĄĆĘŁŃÓŚŹŻ
        {"sentence", kPolish},
        {"signs", "\xA9 \x84" "cytat\x94 \x96 \x85 \x80"},             // © „cytat” – … €
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DrawBox(c.text, "Lumiko", MB_OK, 1).missingGlyphs, 0);
        EXPECT_EQ(DrawBox("Lumiko", c.text, MB_OK | MB_ICONINFORMATION, 2).missingGlyphs, 0) << "in the caption";
    }
}

TEST(BoxPictureGlyphs, ACharacterNoFontHasIsCounted) {
    // Byte 0x81 has no letter in Windows-1250: it stays the C1 control U+0081, which no font draws.
    EXPECT_GT(DrawBox("a\x81z", "Lumiko", MB_OK, 1).missingGlyphs, 0);
}

// Each Polish letter draws differently from its base letter (a text read in the wrong code page
// would still have glyphs, but not these).
TEST(BoxPictureGlyphs, DiacriticsShow) {
    const struct {
        AnsiString letter, base;
    } pairs[] = {{"\xB9", "a"}, {"\xE6", "c"}, {"\xEA", "e"}, {"\xB3", "l"}, {"\xF1", "n"}, {"\xF3", "o"},
                 {"\x9C", "s"}, {"\x9F", "z"}, {"\xBF", "z"}, {"\xA5", "A"}, {"\xC6", "C"}, {"\xCA", "E"},
                 {"\xA3", "L"}, {"\xD1", "N"}, {"\xD3", "O"}, {"\x8C", "S"}, {"\x8F", "Z"}, {"\xAF", "Z"}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.base);
        EXPECT_NE(DrawBox(p.letter, "", MB_OK, 1).pixels, DrawBox(p.base, "", MB_OK, 1).pixels);
    }
}

// ---------------------------------------------------------------------------------------------

// Keys as the backends translate them (the keysym's virtual-key code).
TEST(BoxInput, KeysThatClose) {
    const struct {
        std::uint32_t keysym;
        bool closes;
    } cases[] = {{XKB_KEY_Return, true}, {XKB_KEY_KP_Enter, true}, {XKB_KEY_Escape, true}, {XKB_KEY_space, true},
                 {XKB_KEY_a, false},     {XKB_KEY_Tab, false},     {XKB_KEY_F1, false},     {XKB_KEY_Shift_L, false}};
    for (const auto& c : cases) EXPECT_EQ(plat::posix::KeyClosesBox(plat::posix::VirtualKeyOfKeysym(c.keysym)), c.closes) << c.keysym;
}

TEST(BoxInput, ClicksInSurfaceCoordinatesAtEveryScale) {
    for (double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        const BoxPicture box = DrawBox(AboutText(), LUMIKO_PRODUCT_NAME, MB_OK | MB_ICONINFORMATION, scale);
        // The button's middle, found in the picture as the surface sees it.
        const double midX = (box.okButton.x + box.okButton.width / 2.0) / scale;
        const double midY = (box.okButton.y + box.okButton.height / 2.0) / scale;
        EXPECT_TRUE(plat::posix::OnOkButton(box, midX, midY));
        EXPECT_FALSE(plat::posix::OnOkButton(box, midX, 10));             // on the caption
        EXPECT_FALSE(plat::posix::OnOkButton(box, 5, midY));              // beside the button
        EXPECT_FALSE(plat::posix::OnOkButton(box, midX, box.logicalHeight - 1));  // below it
        // Its last logical pixel row still counts, the next does not.
        const double bottom = static_cast<double>(box.okButton.y + box.okButton.height) / scale;
        EXPECT_TRUE(plat::posix::OnOkButton(box, midX, bottom - 0.5));
        EXPECT_FALSE(plat::posix::OnOkButton(box, midX, bottom));
    }
}

}  // namespace
