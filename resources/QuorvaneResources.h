// The program's resource catalogue: menus, accelerators, toolbar, strings, cursors, dialog
// templates, pictures, icon and version block, all under the numbers of Resource.h and the
// class library's standard numbers. InstallQuorvaneResources fills the catalogue once and hands
// it to the platform, which builds the interface from it. Interface thread only.
#pragma once

#include "platform/ui/ResourceCatalogue.h"

// The program's catalogue, built on first use and kept for the life of the process.
const CResourceCatalogue& QuorvaneResources();

// Installs the program's catalogue as the one the platform reads. Safe to call more than once.
void InstallQuorvaneResources();
