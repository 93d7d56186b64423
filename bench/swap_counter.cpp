// Counts a program's frames from outside: preloaded (LD_PRELOAD), it passes every eglSwapBuffers
// on to EGL and adds one to a 64-bit counter in the file LUMIKO_SWAP_COUNT_FILE names (eight bytes,
// mapped shared), so the count can be read however the program ends, even killed. Programs that
// reach eglSwapBuffers through eglGetProcAddress are not counted.
#include <EGL/egl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

std::uint64_t* counter = nullptr;

__attribute__((constructor)) void MapCounter() {
    const char* path = std::getenv("LUMIKO_SWAP_COUNT_FILE");
    if (!path) return;
    const int fd = open(path, O_RDWR);
    if (fd < 0) return;
    void* mapped = mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (mapped != MAP_FAILED) counter = static_cast<std::uint64_t*>(mapped);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
    using Swap = EGLBoolean (*)(EGLDisplay, EGLSurface);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "eglSwapBuffers"));
    const EGLBoolean swapped = real ? real(display, surface) : EGL_FALSE;
    if (counter && swapped) __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
    return swapped;
}
