#include "platform/system/CommandLine.h"
#include "platform/contract/TestHooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using plat::AnsiString;
using Params = std::vector<AnsiString>;

// The Windows split, run directly on the text after the program name.
TEST(SplitCommandLine, ClassicRules) {
    const struct {
        const char* line;
        Params params;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"/s", {"/s"}},
        {"\"/s\"", {"/s"}},
        {"/c:1234", {"/c:1234"}},
        {"/p 1234", {"/p", "1234"}},
        {"a \"b c\" d", {"a", "b c", "d"}},
        {"a\"b c\"d", {"ab cd"}},              // quoted part glued to plain text
        {"\\\"quoted\\\"", {"\"quoted\""}},    // \" is a literal quote
        {"\"say \\\"hi\\\"\" x", {"say \"hi\"", "x"}},
        {"a\tb\t\tc", {"a", "b", "c"}},
        {"a   b", {"a", "b"}},
        {"  a b   ", {"a", "b"}},
        {"a\r\nb\x01" "c", {"a", "b", "c"}},   // every control character is a blank
        {"\"\"", {}},                          // an empty parameter is dropped
        {"a \"\" b", {"a", "b"}},
        {"\"\"\"\" x", {"x"}},
        {"a\"\"b", {"ab"}},
        {"\" \"", {" "}},                      // a quoted blank is not empty
        {"\"open to the end", {"open to the end"}},
        {"a \"", {"a"}},
        {"C:\\dir\\file.txt", {"C:\\dir\\file.txt"}},  // other backslashes stay
        {"\"C:\\Program Files\\x\" /s", {"C:\\Program Files\\x", "/s"}},
        {"a\\", {"a\\"}},
        {"\\\\\"", {"\\\""}},                  // only the backslash touching the quote counts
        {"Za\xBF\xF3\xB3\xE6 \xA0x", {"Za\xBF\xF3\xB3\xE6", "\xA0x"}},  // high bytes are text
    };
    for (const auto& c : cases) EXPECT_EQ(plat::SplitCommandLine(c.line), c.params) << c.line;
}

// A whole process command line: the program name goes first, by the same rules.
TEST(SplitProcessCommandLine, SkipsTheProgramName) {
    const struct {
        const char* line;
        Params params;
    } cases[] = {
        {"", {}},
        {"Lumiko.scr", {}},
        {"Lumiko.scr /s", {"/s"}},
        {"C:\\WINDOWS\\Lumiko.scr /p 1234", {"/p", "1234"}},
        {"\"C:\\Program Files\\Lumiko.scr\" /c:1234", {"/c:1234"}},  // quoted: blanks inside
        {"\"C:\\Program\" Files\\Lumiko.scr /s", {"Files\\Lumiko.scr", "/s"}},
        {"\"\" Lumiko.scr /s", {"/s"}},  // a name that comes out empty is skipped too
        {"  Lumiko.scr\t\"/s\"", {"/s"}},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::SplitProcessCommandLine(c.line), c.params) << c.line;
}

TEST(SplitCommandLine, HugeInputs) {
    std::string manyParams;
    for (int i = 0; i < 200000; ++i) manyParams += "\"a b\" ";
    const Params split = plat::SplitCommandLine(manyParams);
    ASSERT_EQ(split.size(), 200000u);
    EXPECT_EQ(split.back(), "a b");

    const std::string quotes(1 << 20, '"');
    EXPECT_TRUE(plat::SplitCommandLine(quotes).empty());
    EXPECT_EQ(plat::SplitCommandLine(std::string(1 << 20, '\\') + "\"").front().size(), 1u << 20);
}

std::string ExecutablePath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

TEST(CommandLine, LinuxArgvBecomesTheParametersUnchanged) {
    char arg0[] = "relative/name";
    char arg1[] = "/s";
    char arg2[] = "a \"b\" c";  // already split by the shell: no second split, quotes stay
    char arg3[] = "";
    char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
    plat::InitCommandLine(4, argv);

    EXPECT_EQ(plat::ParamCount(), 4);
    EXPECT_EQ(plat::ParamStr(0), ExecutablePath());
    EXPECT_EQ(plat::ParamStr(1), "/s");
    EXPECT_EQ(plat::ParamStr(2), "a \"b\" c");
    EXPECT_EQ(plat::ParamStr(3), "");
    EXPECT_EQ(plat::ParamStr(4), "");
    EXPECT_EQ(plat::ParamStr(-1), "");

    char* onlyName[] = {arg0, nullptr};
    plat::InitCommandLine(1, onlyName);
    EXPECT_EQ(plat::ParamCount(), 1);
    EXPECT_EQ(plat::ParamStr(1), "");
}

TEST(CommandLine, ModuleFileNameIsTheRunningExecutable) {
    const AnsiString path = plat::ModuleFileName();
    EXPECT_EQ(path, ExecutablePath());
    EXPECT_EQ(path.front(), '/');
}

TEST(CommandLine, TestParametersReplaceEverything) {
    plat::SetParamsForTesting({"Lumiko.scr", "/c:1234"});
    EXPECT_EQ(plat::ParamCount(), 2);
    EXPECT_EQ(plat::ParamStr(0), "Lumiko.scr");
    EXPECT_EQ(plat::ParamStr(1), "/c:1234");
    EXPECT_EQ(plat::ParamStr(2), "");
    plat::SetParamsForTesting({});
    EXPECT_EQ(plat::ParamCount(), 0);
    EXPECT_EQ(plat::ParamStr(0), "");
}

}  // namespace
