// A small resource catalogue for the platform's interface tests: a menu, accelerators, a toolbar
// of three buttons and a separator, strings, a cursor and the charge properties dialog template.
// Its pictures are drawn into a folder of the test run. Installed once; interface thread only.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/ResourceCatalogue.h"

// Command numbers of the test catalogue.
inline constexpr UINT kMainResource = 128;
inline constexpr UINT kCmdAlpha = 32800;  // handled by the view, with an update rule
inline constexpr UINT kCmdBeta = 32801;   // handled by the view, no update rule
inline constexpr UINT kCmdNobody = 32802; // handled by nobody
inline constexpr UINT kCursorHand = 314;
inline constexpr UINT kPropertiesDialog = 320;
inline constexpr UINT kTestIcon = 128;

// Installs the test catalogue (again) and returns it.
const CResourceCatalogue& InstallTestCatalogue();
