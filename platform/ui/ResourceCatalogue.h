// The resource catalogue is kept by the drawing library, which loads the catalogue's pictures;
// windows, bars and dialogs read it through this header.
#pragma once

#include "platform/gdi/ResourceCatalogue.h"
