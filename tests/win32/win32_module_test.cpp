// The module's own resources: the icon, the manifest and the version block, read back through
// the system's version services, also from a folder whose name no ANSI code page spells whole.
#include <filesystem>
#include <string>
#include <vector>

#include "VersionBox.h"
#include "Win32TestSupport.h"
#include "app/Wersjapliku.h"
#include "platform/system/CommandLine.h"
#include "platform/system/Text.h"
#include "platform/version/VersionInfo.h"
#include "resources/VersionInfo.h"

namespace {

using plat::SystemPath;

// A folder of the test's own in the temporary folder, removed with its files when the test ends.
// Its name mixes Polish and Cyrillic letters: Windows-1250 lacks the Cyrillic ones, and a Western
// or Cyrillic code page lacks some of the Polish ones.
class ForeignFolder {
public:
    ForeignFolder() {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        path_ = std::wstring(temp) + L"Lumiko U\u017Cytkownik \u0416\u0443\u043A " +
                std::to_wstring(GetCurrentProcessId());
        made_ = CreateDirectoryW(path_.c_str(), nullptr) != FALSE;
    }
    ~ForeignFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(path_), ignored);
    }
    ForeignFolder(const ForeignFolder&) = delete;
    ForeignFolder& operator=(const ForeignFolder&) = delete;

    bool made() const { return made_; }
    SystemPath operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
    bool made_ = false;
};

// The folder part of a path, with its last backslash.
SystemPath FolderOf(const SystemPath& path) { return path.substr(0, path.find_last_of(L'\\') + 1); }

// The test program carries the program's resource script: its version block is read back through
// version.dll, as the /c message reads the saver's.
TEST(Win32Module, VersionOfTheRunningModuleComesFromItsResources) {
    const plat::AnsiString name = plat::ParamStr(0);
    ASSERT_GE(name.size(), 4u);
    EXPECT_EQ(plat::AnsiLowerCase(name.substr(name.size() - 4)), ".exe");
    EXPECT_EQ(name, plat::ModuleFileName());
    EXPECT_EQ(GetFileVersionText(plat::ModulePath()), "1.0.0.8");
    EXPECT_EQ(GetFileVersionText(plat::ModulePath() + L".missing"), "nieznana");
}

// The module and a copy of it in the foreign folder: found by their wide paths, and every string
// of their table comes out in Windows-1250 as the resource script states it, whatever the system's
// code page, and says what version.dll itself reads.
TEST(Win32Module, VersionTextsFromAFolderNoCodePageSpells) {
    ForeignFolder folder;
    ASSERT_TRUE(folder.made());
    const SystemPath copy = folder / L"Kopia.exe";
    ASSERT_TRUE(CopyFileW(plat::ModulePath().c_str(), copy.c_str(), TRUE));

#define LUMIKO_TEST_STRING(key, text) {key, text},
    const struct {
        const char* key;
        const char* text;
    } strings[] = {LUMIKO_VERSION_STRINGS(LUMIKO_TEST_STRING)};
#undef LUMIKO_TEST_STRING

    for (const SystemPath& file : {plat::ModulePath(), copy}) {
        const std::string name(file.begin(), file.end());  // for messages only
        EXPECT_EQ(GetFileVersionText(file), "1.0.0.8") << name;

        const std::uint32_t size = plat::GetFileVersionInfoSize(file);
        ASSERT_GT(size, 0u) << name;
        std::vector<unsigned char> info(size);
        ASSERT_TRUE(plat::GetFileVersionInfo(file, size, info.data())) << name;
        DWORD handle = 0;
        std::vector<unsigned char> systemInfo(::GetFileVersionInfoSizeW(file.c_str(), &handle));
        ASSERT_FALSE(systemInfo.empty()) << name;
        ASSERT_TRUE(::GetFileVersionInfoW(file.c_str(), 0, DWORD(systemInfo.size()), systemInfo.data())) << name;

        for (const auto& s : strings) {
            const plat::AnsiString path =
                plat::AnsiString("\\StringFileInfo\\" LUMIKO_VERSION_STRING_TABLE "\\") + s.key;
            void* value = nullptr;
            unsigned length = 0;
            ASSERT_TRUE(plat::VerQueryValue(info.data(), path, &value, &length)) << name << " " << s.key;
            EXPECT_EQ(plat::AnsiString(static_cast<const char*>(value)), s.text) << name << " " << s.key;

            const std::u16string widePath = plat::Cp1250ToUtf16(path);
            void* systemValue = nullptr;
            UINT systemLength = 0;
            ASSERT_TRUE(::VerQueryValueW(systemInfo.data(), reinterpret_cast<const wchar_t*>(widePath.c_str()),
                                         &systemValue, &systemLength)) << name << " " << s.key;
            EXPECT_EQ(std::u16string(static_cast<const char16_t*>(systemValue)), plat::Cp1250ToUtf16(s.text))
                << name << " " << s.key;
        }
    }
}

// The real saver run with /c from the foreign folder: the version box names the version it read
// from its own file there.
TEST(Win32Module, ConfigureModeFromAFolderNoCodePageSpells) {
    ForeignFolder folder;
    ASSERT_TRUE(folder.made());
    SystemPath built = FolderOf(plat::ModulePath());
    for (const char* c = LUMIKO_SCR_FROM_TESTS; *c != '\0'; ++c) built += *c == '/' ? L'\\' : wchar_t(*c);
    const SystemPath saver = folder / L"Lumiko.scr";
    ASSERT_TRUE(CopyFileW(built.c_str(), saver.c_str(), TRUE)) << "no saver module at " << std::string(built.begin(), built.end());

    const win32test::VersionBoxRun run = win32test::RunConfigureMode(saver);
    ASSERT_TRUE(run.started);
    ASSERT_FALSE(run.text.empty()) << "no version box";
    EXPECT_NE(run.text.find(L"Wersja 1.0.0.8"), std::wstring::npos) << std::string(run.text.begin(), run.text.end());
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
}

TEST(Win32Module, CarriesTheIconAndTheManifest) {
    HMODULE self = GetModuleHandleW(nullptr);
    EXPECT_TRUE(FindResourceW(self, L"MAINICON", MAKEINTRESOURCEW(14)));  // RT_GROUP_ICON
    EXPECT_TRUE(FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)));  // RT_MANIFEST
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 48, 48, 0));
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 48);
    EXPECT_EQ(bitmap.bmHeight, 48);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

}  // namespace
