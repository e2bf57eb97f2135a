// The colours of the classic colour dialog.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <cstdint>

namespace kvr_detail {
// Six rows of eight basic colours, row by row, as 0x00BBGGRR colour values.
extern const int32_t BasicColors[48];
} // namespace kvr_detail

#pragma GCC visibility pop
