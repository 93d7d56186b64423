// Where the preview puts its emblem: a square as high as the window, centred, its left edge
// truncated towards zero (so a tall window gets a negative left, never one pixel further out).
#include <gtest/gtest.h>

#include "preview/fPodglad.h"

namespace {

struct LayoutCase {
    int width, height;
    int left, size;
};

TEST(PreviewLayout, SquareAsHighAsTheWindowCentred) {
    const LayoutCase cases[] = {
        {152, 112, 20, 112},   // the usual preview area: black bars of 20 on both sides
        {153, 112, 20, 112},   // odd difference: the spare pixel goes to the right bar
        {100, 150, -25, 150},  // taller than wide: the square overhangs both sides
        {101, 150, -24, 150},  // -49 / 2 truncates towards zero, not down to -25
        {112, 112, 0, 112},
        {0, 0, 0, 0},
        {1, 1, 0, 1},
        {0, 1, 0, 1},          // -1 / 2 is 0
        {1, 0, 0, 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const EmblemPlace place = PlaceEmblem(c.width, c.height);
        EXPECT_EQ(place.left, c.left);
        EXPECT_EQ(place.top, 0);
        EXPECT_EQ(place.size, c.size);
    }
}

}  // namespace
