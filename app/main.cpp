// The program's entry point on each system: parameters first, then the start-up.
#include "app/Lumiko.h"
#include "platform/CommandLine.h"

#ifdef _WIN32
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    plat::InitCommandLine(0, nullptr);
    return LumikoMain();
}
#else
int main(int argc, char** argv) {
    plat::InitCommandLine(argc, argv);
    return LumikoMain();
}
#endif
