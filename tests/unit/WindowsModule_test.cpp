// The built Windows modules as files, read on Linux with the program's own readers: the PE
// header (machine, PE32 or PE32+, GUI subsystem) and the version information the /c message
// shows. scripts/test-windows.sh names the modules in LUMIKO_WIN32_SCR (i686) and
// LUMIKO_WIN64_SCR (x86-64); without them there is nothing to read and the tests skip.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Wersjapliku.h"
#include "platform/VersionFile.h"
#include "platform/VersionSource.h"
#include "resources/LumikoVersion.h"

namespace {

struct Module {
    const char* variable;
    std::uint16_t machine;
    std::uint16_t optionalMagic;
};

class WindowsModule : public ::testing::TestWithParam<Module> {
protected:
    void SetUp() override {
        const char* path = std::getenv(GetParam().variable);
        if (!path || !*path) GTEST_SKIP() << GetParam().variable << " names no built Lumiko.scr";
        path_ = path;
    }
    std::string path_;
};

TEST_P(WindowsModule, IsAWindowsGuiProgramForItsMachine) {
    const plat::FileByteSource file(path_);
    std::uint8_t dos[64] = {};
    ASSERT_TRUE(file.Read(0, dos, sizeof dos)) << path_;
    ASSERT_EQ(dos[0], 'M');
    ASSERT_EQ(dos[1], 'Z');
    const std::uint32_t pe = plat::ReadLe32(dos + 0x3C);
    // Signature, file header (20 bytes), then the optional header up to its subsystem field.
    std::uint8_t headers[4 + 20 + 70] = {};
    ASSERT_TRUE(file.Read(pe, headers, sizeof headers));
    EXPECT_EQ(plat::ReadLe32(headers), 0x00004550u) << "PE\\0\\0";
    EXPECT_EQ(plat::ReadLe16(headers + 4), GetParam().machine);
    const std::uint8_t* optional = headers + 24;
    EXPECT_EQ(plat::ReadLe16(optional), GetParam().optionalMagic);
    EXPECT_EQ(plat::ReadLe16(optional + 68), 2) << "IMAGE_SUBSYSTEM_WINDOWS_GUI";
}

TEST_P(WindowsModule, CarriesTheProgramsVersionBlock) {
    EXPECT_EQ(GetFileVersionText(path_), "1.0.0.8");
    const std::vector<std::uint8_t> block = plat::ReadVersionBlock(path_);
    EXPECT_EQ(block, std::vector<std::uint8_t>(plat::kLumikoVersionBlock.begin(), plat::kLumikoVersionBlock.end()))
        << "the block the Linux program carries, byte for byte";
}

INSTANTIATE_TEST_SUITE_P(Builds, WindowsModule,
                         ::testing::Values(Module{"LUMIKO_WIN32_SCR", 0x014C, 0x010B},   // i386, PE32
                                           Module{"LUMIKO_WIN64_SCR", 0x8664, 0x020B}),  // x86-64, PE32+
                         [](const ::testing::TestParamInfo<Module>& info) {
                             return info.param.machine == 0x014C ? std::string("I686") : std::string("X86_64");
                         });

}  // namespace
