// RepaintArea: what a paint of the scene redraws. Either a world area (top holding the larger y),
// around which only the nearby cells are drawn and only that much is copied to the screen, or
// the whole scene (kWholeScene), nothing between: an area on any edge of the plane, x = 0
// included, is an area like any other. The view's dirty area, the document's DrawScene and the
// plane's paint (view/PlanePicture.h) all speak of it so. A plain value, any thread.
#pragma once

#include "platform/core/CRect.h"

#include <optional>

using RepaintArea = std::optional<CRect>;

// The whole scene: every cell of the visible block drawn, the whole client area copied.
inline constexpr std::nullopt_t kWholeScene = std::nullopt;
