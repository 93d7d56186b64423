// The program's version information in one place. Version.rc turns it into the VERSIONINFO
// resource of Lumiko.scr; kLumikoVersion (LumikoVersion.h) turns it into the same block for the
// Linux executable.
// Plain #defines only, so the resource compiler can read this file too.
// Texts are Windows-1250; non-ASCII characters are written as octal escapes ("\263" is 'ł'),
// which both the resource compiler (under code_page 1250) and the C++ compiler read as that byte.
#ifndef LUMIKO_RESOURCES_VERSIONINFO_H
#define LUMIKO_RESOURCES_VERSIONINFO_H

#include "Product.h"

#define LUMIKO_FILE_VERSION_MAJOR 1
#define LUMIKO_FILE_VERSION_MINOR 0
#define LUMIKO_FILE_VERSION_RELEASE 0
#define LUMIKO_FILE_VERSION_BUILD 8

#define LUMIKO_PRODUCT_VERSION_MAJOR 1
#define LUMIKO_PRODUCT_VERSION_MINOR 0
#define LUMIKO_PRODUCT_VERSION_RELEASE 0
#define LUMIKO_PRODUCT_VERSION_BUILD 8

#define LUMIKO_VERSION_FILE_FLAGS_MASK 0x3F  /* VS_FFI_FILEFLAGSMASK */
#define LUMIKO_VERSION_FILE_FLAGS 0x0
#define LUMIKO_VERSION_FILE_OS 0x40004       /* VOS_NT_WINDOWS32 */
#define LUMIKO_VERSION_FILE_TYPE 0x1         /* VFT_APP */
#define LUMIKO_VERSION_FILE_SUBTYPE 0x0

// The one translation: Polish, Windows-1250. The string table's name spells the same two numbers.
#define LUMIKO_VERSION_LANGUAGE 0x0415
#define LUMIKO_VERSION_CODE_PAGE 1250
#define LUMIKO_VERSION_STRING_TABLE "041504E2"

#define LUMIKO_VERSION_FILE_VERSION_TEXT "1.0.0.8"
#define LUMIKO_VERSION_PRODUCT_VERSION_TEXT "1.0.0.0"
#define LUMIKO_VERSION_DESCRIPTION LUMIKO_PRODUCT_TITLE
#define LUMIKO_VERSION_COMPANY LUMIKO_PRODUCT_NAME
#define LUMIKO_VERSION_COMMENTS LUMIKO_PRODUCT_AUTHOR

// Every string of the table, in the order it is stored. ENTRY(key, text) is supplied by the
// reader: a VALUE statement in Version.rc, an initializer of kLumikoVersionStrings.
#define LUMIKO_VERSION_STRINGS(ENTRY) \
    ENTRY("Comments", LUMIKO_VERSION_COMMENTS) \
    ENTRY("CompanyName", LUMIKO_VERSION_COMPANY) \
    ENTRY("FileDescription", LUMIKO_VERSION_DESCRIPTION) \
    ENTRY("FileVersion", LUMIKO_VERSION_FILE_VERSION_TEXT) \
    ENTRY("InternalName", "") \
    ENTRY("LegalCopyright", "") \
    ENTRY("LegalTrademarks", "") \
    ENTRY("OriginalFilename", "") \
    ENTRY("ProductName", LUMIKO_VERSION_DESCRIPTION) \
    ENTRY("ProductVersion", LUMIKO_VERSION_PRODUCT_VERSION_TEXT)

#endif
