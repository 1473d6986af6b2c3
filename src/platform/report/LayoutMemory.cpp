#include "platform/report/LayoutMemory.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib> // defines __GLIBC__ on glibc
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace drav::report {

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;
constexpr std::size_t kWarmBytes = 16 * kMegabyte;
constexpr std::uintptr_t kPageBytes = 4096;

std::atomic<bool> warm{false};

// Joined at exit, so that a short run never ends with the worker still at it.
struct WarmUp {
    std::thread worker;
    ~WarmUp() {
        if (worker.joinable())
            worker.join();
    }
};

#ifdef __GLIBC__
// Grows the top of the heap by kWarmBytes, kept there by the trim threshold,
// and has a worker fault its pages in. The worker never reads or writes the
// memory: the kernel populates the pages as a write would, so it does not
// matter that the heap may hand them out meanwhile. Faulted from the top of
// the heap, they serve the first layouts straight from malloc's quick path.
void warmHeap() {
    static WarmUp warmUp;
    if (warmUp.worker.joinable())
        return; // started already: once per process is enough
    void *block = std::malloc(kWarmBytes);
    if (!block)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    std::free(block);
    const std::uintptr_t first = (start + kPageBytes - 1) & ~(kPageBytes - 1);
    const std::uintptr_t last = (start + kWarmBytes) & ~(kPageBytes - 1);
    warmUp.worker = std::thread([first, last] {
        // Kernels before 5.14 refuse it: the first layout then faults its
        // pages in itself, as it always did.
        madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
        warm.store(true);
    });
}
#endif

} // namespace

void keepLayoutMemory() {
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, int(64 * kMegabyte));
    mallopt(M_MMAP_THRESHOLD, int(32 * kMegabyte));
    warmHeap();
#else
    warm.store(true);
#endif
}

bool layoutMemoryWarm() { return warm.load(); }

} // namespace drav::report
