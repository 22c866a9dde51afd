/*
 * Keeps one pointer to the installed catalogue and looks strings up through it, an unknown id
 * giving an empty string.
 */
#include "platform/gdi/ResourceCatalogue.h"

namespace {

// A static inside a function is set up on first call, so even another file's static initialiser
// may install a catalogue.
const CResourceCatalogue*& InstalledCatalogue() {
    static const CResourceCatalogue* catalogue = nullptr;
    return catalogue;
}

} // namespace

void AfxSetResourceCatalogue(const CResourceCatalogue* catalogue) {
    InstalledCatalogue() = catalogue;
}

const CResourceCatalogue& AfxGetResourceCatalogue() {
    // Before a program installs its catalogue every lookup finds nothing.
    static const CResourceCatalogue empty;
    const CResourceCatalogue* catalogue = InstalledCatalogue();
    return catalogue ? *catalogue : empty;
}

std::string AfxLoadString(UINT id) {
    const auto& strings = AfxGetResourceCatalogue().strings;
    auto it = strings.find(id);
    return it == strings.end() ? std::string() : it->second;
}
