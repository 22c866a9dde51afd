// Entry point: the toolkit runs the global application object theApp.
#include "platform/ui/CWinApp.h"

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
