/*
 * Keeps the process-wide count of GDI objects that GdiObjectTraits adds to and subtracts from.
 */
#include "skin/render/gdi_handles.h"

#include <atomic>

namespace {
std::atomic<int> liveGdiObjects{0};
}

int LiveGdiObjectCount() noexcept { return liveGdiObjects.load(); }

namespace gdi_handles_detail {
void CountGdiObject(int delta) noexcept { liveGdiObjects += delta; }
}  // namespace gdi_handles_detail
