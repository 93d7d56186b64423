// lumiko_kwin_screenshot OUTPUT [cursor]: KWin's picture of one output (by name, e.g. Virtual-0),
// at its own pixels, written to standard output as a binary PPM. Asks KWin's screenshot service
// on the session bus in $DBUS_SESSION_BUS_ADDRESS; KWin writes the raw pixels into a pipe and
// says their size and layout in its answer. Exits 1 with a message when anything fails.
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// QImage's formats KWin sends: 32-bit pixels, 0xAARRGGBB in the machine's order.
constexpr guint32 kFormatRgb32 = 4, kFormatArgb32 = 5, kFormatArgb32Premultiplied = 6;

int Fail(const std::string& why) {
    std::fprintf(stderr, "lumiko_kwin_screenshot: %s\n", why.c_str());
    return 1;
}

guint32 Number(GVariant* results, const char* key) {
    guint32 value = 0;
    if (!g_variant_lookup(results, key, "u", &value)) {
        gint32 signedValue = 0;
        if (g_variant_lookup(results, key, "i", &signedValue)) value = static_cast<guint32>(signedValue);
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "cursor") != 0))
        return Fail("usage: lumiko_kwin_screenshot OUTPUT [cursor]");
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) return Fail(std::string("no session bus: ") + error->message);
    int fds[2];
    if (pipe(fds) != 0) return Fail(std::strerror(errno));
    GUnixFDList* passed = g_unix_fd_list_new_from_array(&fds[1], 1);  // takes the write end

    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "native-resolution", g_variant_new_boolean(TRUE));
    g_variant_builder_add(&options, "{sv}", "include-cursor", g_variant_new_boolean(argc == 3));
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        bus, "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureScreen",
        g_variant_new("(sa{sv}h)", argv[1], &options, 0), G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NONE, 30000,
        passed, nullptr, nullptr, &error);
    g_object_unref(passed);
    if (!reply) return Fail(std::string("KWin took no picture: ") + error->message);

    // KWin writes after it answers, then closes its end.
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    GVariant* results = g_variant_get_child_value(reply, 0);
    const guint32 width = Number(results, "width"), height = Number(results, "height");
    const guint32 stride = Number(results, "stride"), format = Number(results, "format");
    if (format != kFormatRgb32 && format != kFormatArgb32 && format != kFormatArgb32Premultiplied)
        return Fail("a picture in QImage format " + std::to_string(format));
    if (width == 0 || height == 0 || stride < width * 4 || data.size() < std::size_t(stride) * height)
        return Fail("a picture of " + std::to_string(data.size()) + " bytes for " + std::to_string(width) + "x" +
                    std::to_string(height) + ", stride " + std::to_string(stride));

    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    ppm.reserve(ppm.size() + std::size_t(width) * height * 3);
    for (guint32 y = 0; y < height; ++y)
        for (guint32 x = 0; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, data.data() + std::size_t(y) * stride + x * 4, 4);
            ppm += static_cast<char>((pixel >> 16) & 0xFF);
            ppm += static_cast<char>((pixel >> 8) & 0xFF);
            ppm += static_cast<char>(pixel & 0xFF);
        }
    return std::fwrite(ppm.data(), 1, ppm.size(), stdout) == ppm.size() ? 0 : 1;
}
