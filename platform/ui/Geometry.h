#pragma once

#include <QtGlobal>

namespace platform {

// Interface orientations with the numbering the screens store and compare (1 portrait,
// 2 upside down, 3 and 4 the two landscapes).
enum class InterfaceOrientation : int {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

// A set of orientations: bit n stands for orientation n (portrait only is 2, all four 30).
using InterfaceOrientationMask = unsigned int;

constexpr InterfaceOrientationMask orientationMask(InterfaceOrientation orientation) {
    return 1u << static_cast<int>(orientation);
}

constexpr InterfaceOrientationMask kOrientationMaskPortrait =
    orientationMask(InterfaceOrientation::Portrait);
constexpr InterfaceOrientationMask kOrientationMaskAll =
    orientationMask(InterfaceOrientation::Portrait) |
    orientationMask(InterfaceOrientation::PortraitUpsideDown) |
    orientationMask(InterfaceOrientation::LandscapeRight) |
    orientationMask(InterfaceOrientation::LandscapeLeft);
constexpr InterfaceOrientationMask kOrientationMaskAllButUpsideDown =
    kOrientationMaskAll & ~orientationMask(InterfaceOrientation::PortraitUpsideDown);

constexpr bool isLandscape(InterfaceOrientation orientation) {
    return orientation == InterfaceOrientation::LandscapeLeft ||
           orientation == InterfaceOrientation::LandscapeRight;
}

// A row (or item) in a sectioned list.
struct IndexPath {
    int section = 0;
    int row = 0;

    friend bool operator==(const IndexPath&, const IndexPath&) = default;
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

} // namespace platform
