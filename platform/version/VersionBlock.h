// The VS_VERSIONINFO block: Windows' tree of version data, as stored in a VERSIONINFO resource.
// Every node is { WORD wLength; WORD wValueLength; WORD wType; WCHAR szKey[]; padding to 4;
// value; padding to 4; children }, all little-endian, offsets 32-bit aligned from the block's
// start. wType 1 marks text (wValueLength in characters), 0 binary (wValueLength in bytes).
//
// The writer is constexpr so the Linux executable can carry a block computed at compile time
// (kLumikoVersionBlock, put in its ELF section); the same writer builds blocks at run time. The reader
// takes any bytes: lengths are checked against the buffer and each other, never trusted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/system/Cp1250.h"
#include "platform/contract/WinTypes.h"

namespace plat {

// One String of the StringTable, both texts Windows-1250.
struct VersionString {
    const char* key;
    const char* value;
};

// What a VERSIONINFO resource statement says.
struct VersionDefinition {
    std::uint16_t fileVersion[4];     // 1, 0, 0, 8
    std::uint16_t productVersion[4];
    std::uint32_t fileFlagsMask;
    std::uint32_t fileFlags;
    std::uint32_t fileOs;
    std::uint32_t fileType;
    std::uint32_t fileSubtype;
    const char* stringTable;          // "041504E2"; nullptr: no StringFileInfo at all
    const VersionString* strings;
    std::size_t stringCount;
    bool hasTranslation;              // false: no VarFileInfo at all
    std::uint16_t language;
    std::uint16_t codePage;
};

constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
constexpr std::uint16_t kFixedFileInfoSize = 13 * 4;  // sizeof(VS_FIXEDFILEINFO)
constexpr std::size_t kVersionNodeHeaderSize = 6;     // wLength, wValueLength, wType
constexpr std::size_t kMaxVersionBlockSize = 0xFFFF;  // wLength is a WORD

namespace version_detail {

constexpr std::size_t TextLength(const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// Sinks the writer emits into: one that only counts, one filling a fixed array (compile time),
// one filling a vector (run time). A node's wLength is patched in once its end is known.
struct CountingSink {
    std::size_t position = 0;
    bool overflow = false;
    constexpr void Put(std::uint8_t) { ++position; }
    constexpr void Patch16(std::size_t, std::size_t value) {
        if (value > 0xFFFF) overflow = true;
    }
};

template <std::size_t N>
struct ArraySink {
    std::array<std::uint8_t, N> bytes{};
    std::size_t position = 0;
    bool overflow = false;
    constexpr void Put(std::uint8_t b) {
        if (position < N) bytes[position] = b; else overflow = true;
        ++position;
    }
    constexpr void Patch16(std::size_t at, std::size_t value) {
        if (value > 0xFFFF || at + 1 >= N) { overflow = true; return; }
        bytes[at] = std::uint8_t(value & 0xFF);
        bytes[at + 1] = std::uint8_t(value >> 8);
    }
};

template <class Sink>
constexpr void Put16(Sink& sink, std::uint32_t value) {
    sink.Put(std::uint8_t(value & 0xFF));
    sink.Put(std::uint8_t((value >> 8) & 0xFF));
}

template <class Sink>
constexpr void Put32(Sink& sink, std::uint32_t value) {
    Put16(sink, value & 0xFFFF);
    Put16(sink, value >> 16);
}

template <class Sink>
constexpr void PadTo4(Sink& sink) {
    while (sink.position % 4 != 0) sink.Put(0);
}

template <class Sink>
constexpr void PutText(Sink& sink, const char* text) {  // UTF-16 with its terminator
    for (std::size_t i = 0; text[i] != '\0'; ++i) Put16(sink, Cp1250ToCodePoint(std::uint8_t(text[i])));
    Put16(sink, 0);
}

// Writes a node's header and key; returns where the node starts, for EndNode.
template <class Sink>
constexpr std::size_t BeginNode(Sink& sink, const char* key, std::size_t valueLength, std::uint16_t type) {
    PadTo4(sink);
    const std::size_t start = sink.position;
    Put16(sink, 0);
    Put16(sink, std::uint32_t(valueLength));
    Put16(sink, type);
    PutText(sink, key);
    PadTo4(sink);
    if (valueLength > 0xFFFF) sink.Patch16(start + 2, valueLength);  // flags the overflow
    return start;
}

// wLength covers the node up to its last byte, without trailing padding (as rc writes it).
template <class Sink>
constexpr void EndNode(Sink& sink, std::size_t start) {
    sink.Patch16(start, sink.position - start);
}

}  // namespace version_detail

// Emits the whole VS_VERSIONINFO block for `definition`, laid out as rc.exe / windres do.
template <class Sink>
constexpr void WriteVersionBlock(const VersionDefinition& definition, Sink& sink) {
    using namespace version_detail;
    const std::size_t root = BeginNode(sink, "VS_VERSION_INFO", kFixedFileInfoSize, 0);
    const auto& fv = definition.fileVersion;
    const auto& pv = definition.productVersion;
    Put32(sink, kFixedFileInfoSignature);
    Put32(sink, 0x00010000);  // structure version 1.0
    Put32(sink, std::uint32_t(fv[0]) << 16 | fv[1]);
    Put32(sink, std::uint32_t(fv[2]) << 16 | fv[3]);
    Put32(sink, std::uint32_t(pv[0]) << 16 | pv[1]);
    Put32(sink, std::uint32_t(pv[2]) << 16 | pv[3]);
    Put32(sink, definition.fileFlagsMask);
    Put32(sink, definition.fileFlags);
    Put32(sink, definition.fileOs);
    Put32(sink, definition.fileType);
    Put32(sink, definition.fileSubtype);
    Put32(sink, 0);  // file date, never set by rc
    Put32(sink, 0);

    if (definition.stringTable != nullptr) {
        const std::size_t fileInfo = BeginNode(sink, "StringFileInfo", 0, 1);
        const std::size_t table = BeginNode(sink, definition.stringTable, 0, 1);
        for (std::size_t i = 0; i < definition.stringCount; ++i) {
            const VersionString& s = definition.strings[i];
            const std::size_t node = BeginNode(sink, s.key, TextLength(s.value) + 1, 1);
            PutText(sink, s.value);
            EndNode(sink, node);
        }
        EndNode(sink, table);
        EndNode(sink, fileInfo);
    }
    if (definition.hasTranslation) {
        const std::size_t varInfo = BeginNode(sink, "VarFileInfo", 0, 1);
        const std::size_t var = BeginNode(sink, "Translation", 4, 0);
        Put16(sink, definition.language);
        Put16(sink, definition.codePage);
        EndNode(sink, var);
        EndNode(sink, varInfo);
    }
    EndNode(sink, root);
}

// Size of the block WriteVersionBlock emits; 0 when it would not fit the 16-bit lengths.
constexpr std::size_t VersionBlockSize(const VersionDefinition& definition) {
    version_detail::CountingSink sink;
    WriteVersionBlock(definition, sink);
    return sink.overflow ? 0 : sink.position;
}

// The block as a fixed array, for constant data: N must be VersionBlockSize(definition).
template <std::size_t N>
constexpr std::array<std::uint8_t, N> MakeVersionBlockArray(const VersionDefinition& definition) {
    version_detail::ArraySink<N> sink;
    WriteVersionBlock(definition, sink);
    return sink.bytes;
}

// The block at run time; empty when it would not fit the 16-bit lengths.
std::vector<std::uint8_t> BuildVersionBlock(const VersionDefinition& definition);

// ---- Reading ----

// Where a node's value lies in the block. Offsets are from the block's start; `size` is in
// bytes and already cut to what the node really holds.
struct VersionValue {
    std::size_t offset = 0;
    std::size_t size = 0;
    bool isText = false;  // wType 1: UTF-16 text
};

// Finds the value at `path`: "\\" is the root (VS_FIXEDFILEINFO), "\\VarFileInfo\\Translation",
// "\\StringFileInfo\\041504E2\\FileVersion". Components match case-insensitively; empty
// components are skipped. False when the path is absent or the data around it is broken.
bool FindVersionValue(const std::uint8_t* block, std::size_t size, const AnsiString& path,
                      VersionValue* value);

// Calls `visit` for the value of every text node (wType 1), in storage order.
void ForEachVersionText(const std::uint8_t* block, std::size_t size,
                        const std::function<void(const VersionValue&)>& visit);

// A text value in Windows-1250, up to its first NUL; characters outside the code page become '?'.
AnsiString VersionTextToAnsi(const std::uint8_t* block, std::size_t size, const VersionValue& value);

// The declared length of a block that starts at `block` (its root's wLength), 0 when fewer than
// a node header's bytes are there or the length is shorter than a header.
std::size_t DeclaredVersionBlockLength(const std::uint8_t* block, std::size_t available);

}  // namespace plat
