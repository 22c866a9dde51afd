// quorvane-test-pointer: a pointer device on a wlroots compositor, through its virtual pointer
// protocol, for the end-to-end test on Wayland. Usage:
//   quorvane-test-pointer <output width> <output height>
// It reads one step a line on standard input: "move X Y" (absolute, in output pixels), "down",
// "up" (left button) or "click", and answers each with a line on standard output, "ok" once the
// compositor has handled it or "error <why>". It ends at the end of its input. The device lives
// as long as the process: a device that came and went with each step would reach no client, as
// clients only ask for the seat's pointer after the compositor announces one.
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr uint32_t kLeftButton = 0x110; // BTN_LEFT

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr)
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

uint32_t NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

bool ParseUnsigned(const char* text, uint32_t* value) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || v > 100000)
        return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "quorvane-test-pointer: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    uint32_t width = 0, height = 0;
    if (argc != 3 || !ParseUnsigned(argv[1], &width) || !ParseUnsigned(argv[2], &height) ||
        width == 0 || height == 0)
        return Fail("usage: <output width> <output height>, steps on standard input");
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return Fail("no Wayland display (WAYLAND_DISPLAY, XDG_RUNTIME_DIR)");
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.manager == nullptr)
        return Fail("the compositor offers no virtual pointer");
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);

    auto button = [&](wl_pointer_button_state state) {
        zwlr_virtual_pointer_v1_button(pointer, NowMs(), kLeftButton, state);
    };
    char line[256];
    int status = 0;
    while (status == 0 && std::fgets(line, sizeof line, stdin) != nullptr) {
        char step[16] = {};
        char xText[16] = {}, yText[16] = {};
        const int words = std::sscanf(line, "%15s %15s %15s", step, xText, yText);
        const std::string name = words >= 1 ? step : "";
        std::string error;
        if (name == "move" && words == 3) {
            uint32_t x = 0, y = 0;
            if (!ParseUnsigned(xText, &x) || !ParseUnsigned(yText, &y) || x >= width || y >= height)
                error = "a position outside the output";
            else
                zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), x, y, width, height);
        } else if (name == "down" && words == 1) {
            button(WL_POINTER_BUTTON_STATE_PRESSED);
        } else if (name == "up" && words == 1) {
            button(WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (name == "click" && words == 1) {
            button(WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(pointer);
            button(WL_POINTER_BUTTON_STATE_RELEASED);
        } else {
            error = "unknown step";
        }
        if (error.empty()) {
            zwlr_virtual_pointer_v1_frame(pointer);
            if (wl_display_roundtrip(display) < 0) {
                error = "the compositor closed the connection";
                status = 1;
            }
        }
        std::printf("%s\n", error.empty() ? "ok" : ("error " + error).c_str());
        std::fflush(stdout);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
    if (globals.seat != nullptr)
        wl_seat_destroy(globals.seat);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return status;
}
