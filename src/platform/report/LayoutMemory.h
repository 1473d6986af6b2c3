#pragma once
// The allocator setting of a process that lays reports out, made once at its
// start-up (the program, the batch command line and the benchmarks that stand
// for them).
//
// A laid-out listing holds megabytes of small blocks (10,000 rows: ~5 MB).
// With glibc's default policy that memory goes back to the system once the
// document is released, and the next preview faults every page in again: on
// the listing benchmark ~900 page faults per layout, about 2 ms of an 8 ms
// layout. Kept in the process, it serves the next preview without a fault.

namespace drav::report {

// Keeps up to 64 MB of freed memory at the top of the heap in the process,
// and serves blocks below 32 MB from the heap (the ceiling glibc's own
// adaptive threshold reaches), so that they are kept too.
void keepLayoutMemory();

} // namespace drav::report
