#pragma once

#include <cstddef>

namespace kelvane {

// The splash picture as the build drew it (SplashWindow::packPicture), in builds that draw it
// (KELVANE_PACKED_SPLASH); the others draw it at start-up.
extern const unsigned char kPackedSplashPicture[];
extern const std::size_t kPackedSplashPictureSize;

} // namespace kelvane
