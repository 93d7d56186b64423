// Box picture modules that are not the program's own, for the loader's tests: built with
// STUB_ABI (the version it answers; none without it) and STUB_ENTRY (whether it has the entry).
#include "platform/posix/boxpicture/posix_boxpicture.h"

#ifdef STUB_ABI
extern "C" __attribute__((visibility("default"))) int LumikoBoxPictureAbi() { return STUB_ABI; }
#endif

#ifdef STUB_ENTRY
extern "C" __attribute__((visibility("default"))) void LumikoDrawBox(const std::string*, const std::string*,
                                                                     unsigned, double, plat::posix::BoxPicture*) {}
#endif
