// Entry point: the toolkit runs the global application object theApp.
#include "platform/ui/CWinApp.h"

#if defined(__SANITIZE_ADDRESS__)
// Under the leak checker of address-sanitized builds: the font configuration library keeps a few
// blocks of its cache until the process ends (a picture export with text starts it too); they
// are not the program's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
// Without the table of suppressions used, so that a command's error output stays its own.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
