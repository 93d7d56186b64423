// The box picture's module as the program loads it: only a module built for this program
// (its LumikoBoxPictureAbi answers the program's number, and it has its entry) is taken; any other
// is refused with a line that says why, and closed again. A file that is no module at all, or a
// damaged one, is refused the same way, without a crash or a wait.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "platform/posix/posix_boxloader.h"
#include "support/TempDir.h"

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

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where the module's loaded part (its PT_LOAD segments in the file) ends.
std::size_t LoadedEnd(const std::string& module) {
    Elf64_Ehdr header;
    module.copy(reinterpret_cast<char*>(&header), sizeof header);
    std::size_t end = 0;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        module.copy(reinterpret_cast<char*>(&segment), sizeof segment, header.e_phoff + i * sizeof segment);
        if (segment.p_type == PT_LOAD) end = std::max<std::size_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Files in the module's place that are no module, or a damaged one: each refused in one line that
// names it, in a bounded time (the loader runs in a thread of its own here, so that a wait for
// ever shows as a failure), and the test's process survives it (a damaged module loaded anyway
// would bring SIGBUS).
TEST(BoxModule, AFileThatIsNoModuleOrADamagedOneIsRefusedInOneLine) {
    testsupport::TempDir folder;
    const std::string module = Bytes(LUMIKO_BOX_MODULE);
    const std::size_t loadedEnd = LoadedEnd(module);
    ASSERT_GT(loadedEnd, 8192u);
    std::string otherMachine = module;
    otherMachine[offsetof(Elf64_Ehdr, e_machine)] = static_cast<char>(EM_AARCH64);
    otherMachine[offsetof(Elf64_Ehdr, e_machine) + 1] = 0;
    Write(folder / "empty.so", "");
    Write(folder / "garbage.so", std::string(20000, '\x5a'));
    Write(folder / "other-machine.so", otherMachine);
    Write(folder / "truncated.so", module.substr(0, loadedEnd / 2));
    Write(folder / "headers-only.so", module.substr(0, 100));
    ASSERT_EQ(mkfifo((folder / "fifo.so").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.so");

    const ModuleCase cases[] = {
        {"an empty file", folder / "empty.so", folder / "empty.so"},
        {"garbage", folder / "garbage.so", folder / "garbage.so"},
        {"another architecture", folder / "other-machine.so", folder / "other-machine.so"},
        {"truncated inside its loaded part", folder / "truncated.so", "truncated.so is damaged"},
        {"cut inside its program headers", folder / "headers-only.so", "headers-only.so is damaged"},
        {"a FIFO", folder / "fifo.so", "fifo.so is not a regular file"},
        {"a folder", folder / "folder.so", "folder.so is not a regular file"},
    };
    for (const ModuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto opened = std::make_shared<std::promise<std::pair<bool, std::string>>>();
        std::future<std::pair<bool, std::string>> result = opened->get_future();
        std::thread([opened, path = c.path] {
            std::string problem;
            const bool taken = plat::posix::OpenBoxModule(path, problem) != nullptr;
            opened->set_value({taken, problem});
        }).detach();
        ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the loader waits for ever";
        const auto [taken, problem] = result.get();
        EXPECT_FALSE(taken);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    }
}

}  // namespace
