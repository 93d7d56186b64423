// The box picture's module as the program loads it: only a module built for this program
// (its LumikoBoxPictureAbi answers the program's number, and it has its entry) is taken; any other
// is refused with a line that says why, and closed again.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/posix/posix_boxloader.h"

namespace {

namespace wl = plat::posix;

struct ModuleCase {
    const char* what;
    std::string path;
    std::string problem;  // in the line that refuses it; empty: taken
};

TEST(BoxModule, OnlyAModuleBuiltForThisProgramIsTakenAnyOtherIsClosedAgain) {
    const ModuleCase cases[] = {
        {"the program's own", LUMIKO_BOX_MODULE, ""},
        {"one from before modules said their version", LUMIKO_BOX_STUB_UNVERSIONED, "no LumikoBoxPictureAbi"},
        {"one built for another version", LUMIKO_BOX_STUB_OTHER_VERSION,
         "built for version " + std::to_string(wl::kBoxPictureAbi + 1)},
        {"one without the entry", LUMIKO_BOX_STUB_NO_ENTRY, "no LumikoDrawBox"},
        {"none there", "/nonexistent/lumiko-boxpicture.so", "cannot open /nonexistent/lumiko-boxpicture.so"},
    };
    for (const ModuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        const wl::DrawBoxEntry entry = wl::OpenBoxModule(c.path, problem);
        if (c.problem.empty()) {
            ASSERT_NE(entry, nullptr) << problem;
            // Called across the boundary: the picture of the program's own, at a fractional scale.
            const plat::AnsiString text = "Lumiko", caption = "Lumiko";
            wl::BoxPicture picture;
            entry(&text, &caption, MB_OK, 1.5, &picture);
            EXPECT_EQ(picture.scale, 1.5);
            EXPECT_EQ(picture.width, std::lround(picture.logicalWidth * 1.5));
            EXPECT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.width) * picture.height);
            continue;
        }
        EXPECT_EQ(entry, nullptr);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
        EXPECT_EQ(dlopen(c.path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "left loaded";
    }
}

}  // namespace
