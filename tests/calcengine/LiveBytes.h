// The bytes the engine tests hold on the heap, and the most they held since
// the peak was last reset: the global allocation functions of the test
// program count them (LiveBytes.cpp).
#pragma once

#include <cstddef>

namespace tqtest {

size_t liveBytes();
size_t peakBytes();
// Starts the peak afresh from what is held now.
void resetPeakBytes();

}  // namespace tqtest
