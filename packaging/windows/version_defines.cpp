// Prints the installer's product values, read from the version information the Windows modules
// carry, one NAME=value a line (UTF-8), for makensis -D:
//
//   lumiko_version_defines MODULE [MODULE...]
//
//   PRODUCT_NAME=<ProductName>  PUBLISHER=<CompanyName>  VERSION=<FileVersion>
//   VERSION_QUAD=<the fixed file version a.b.c.d>
//
// Every module must carry the same values (both builds come from one resource script); a module
// without version information, or modules that disagree, end it with a message and status 1.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/system/Text.h"
#include "platform/version/VersionInfo.h"

namespace {

struct Values {
    std::string lines;  // NAME=value lines, in UTF-8
    bool ok = false;
};

std::string StringValue(const std::vector<unsigned char>& block, const plat::AnsiString& table, const char* key) {
    void* value = nullptr;
    unsigned length = 0;
    if (!plat::VerQueryValue(block.data(), "\\StringFileInfo\\" + table + "\\" + key, &value, &length) || !value)
        return "";
    return plat::Cp1250ToUtf8(static_cast<const char*>(value));
}

Values Read(const char* file) {
    Values values;
    const plat::SystemPath path = file;
    const std::uint32_t size = plat::GetFileVersionInfoSize(path);
    if (size == 0) return values;
    std::vector<unsigned char> block(size);
    if (!plat::GetFileVersionInfo(path, size, block.data())) return values;

    void* translation = nullptr;
    unsigned translationLength = 0;
    if (!plat::VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &translation, &translationLength) ||
        !translation || translationLength < 4)
        return values;
    const auto* pair = static_cast<const unsigned char*>(translation);
    const plat::AnsiString table = plat::IntToHex(pair[0] | pair[1] << 8, 4) + plat::IntToHex(pair[2] | pair[3] << 8, 4);

    void* fixed = nullptr;
    unsigned fixedLength = 0;
    if (!plat::VerQueryValue(block.data(), "\\", &fixed, &fixedLength) || !fixed || fixedLength < 16) return values;
    // VS_FIXEDFILEINFO: signature, struct version, then the file version as two 32-bit halves.
    const auto* words = static_cast<const unsigned char*>(fixed);
    auto dword = [words](int at) {
        return std::uint32_t(words[at]) | std::uint32_t(words[at + 1]) << 8 | std::uint32_t(words[at + 2]) << 16 |
               std::uint32_t(words[at + 3]) << 24;
    };
    const std::uint32_t high = dword(8), low = dword(12);
    const std::string quad = std::to_string(high >> 16) + "." + std::to_string(high & 0xFFFF) + "." +
                             std::to_string(low >> 16) + "." + std::to_string(low & 0xFFFF);

    const std::string name = StringValue(block, table, "ProductName");
    const std::string publisher = StringValue(block, table, "CompanyName");
    const std::string version = StringValue(block, table, "FileVersion");
    if (name.empty() || publisher.empty() || version.empty()) return values;
    values.lines = "PRODUCT_NAME=" + name + "\nPUBLISHER=" + publisher + "\nVERSION=" + version +
                   "\nVERSION_QUAD=" + quad + "\n";
    values.ok = true;
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumiko_version_defines MODULE [MODULE...]\n");
        return 2;
    }
    Values first;
    for (int i = 1; i < argc; ++i) {
        const Values values = Read(argv[i]);
        if (!values.ok) {
            std::fprintf(stderr, "%s: no product name, publisher and file version in its version information\n",
                         argv[i]);
            return 1;
        }
        if (i == 1) {
            first = values;
        } else if (values.lines != first.lines) {
            std::fprintf(stderr, "%s and %s carry different version information\n", argv[1], argv[i]);
            return 1;
        }
    }
    std::fputs(first.lines.c_str(), stdout);
    return 0;
}
