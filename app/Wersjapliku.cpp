#include "app/Wersjapliku.h"

#include <cstdint>
#include <vector>

#include "platform/system/Text.h"
#include "platform/version/VersionInfo.h"

plat::AnsiString GetFileVersionText(const plat::SystemPath& fileName) {
    try {
        const std::uint32_t size = plat::GetFileVersionInfoSize(fileName);
        if (size == 0) return "nieznana";

        std::vector<unsigned char> buffer(size);
        // The file may have changed or vanished since its size was taken; without the data there
        // is nothing to show but "unknown".
        if (!plat::GetFileVersionInfo(fileName, size, buffer.data())) return "nieznana";

        unsigned language = 0;
        unsigned codePage = 0;
        void* translation = nullptr;
        unsigned translationLength = 0;
        if (plat::VerQueryValue(buffer.data(), "\\VarFileInfo\\Translation", &translation, &translationLength) &&
            translation != nullptr && translationLength >= 4) {
            const auto* pair = static_cast<const unsigned char*>(translation);
            language = unsigned(pair[0] | pair[1] << 8);
            codePage = unsigned(pair[2] | pair[3] << 8);
        }

        const plat::AnsiString path = "\\StringFileInfo\\" + plat::IntToHex(language, 4) +
                                      plat::IntToHex(codePage, 4) + "\\FileVersion";
        void* text = nullptr;
        unsigned textLength = 0;
        plat::AnsiString version;
        if (plat::VerQueryValue(buffer.data(), path, &text, &textLength) && text != nullptr)
            version = static_cast<const char*>(text);
        return version;
    } catch (...) {
        return "nieznana";  // out of memory: as good as unknown
    }
}
