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
//
// The first preview of a process would still fault its pages in (~1,350
// faults, 3 ms of a 9 ms layout on the listing benchmark), so start-up also
// grows the heap by 16 MB and has a worker thread fault those pages in, in
// the background; they stay in the process for the first reports to use.

namespace drav::report {

// Keeps up to 64 MB of freed memory at the top of the heap in the process,
// serves blocks below 32 MB from the heap (the ceiling glibc's own adaptive
// threshold reaches), so that they are kept too, and starts the warm-up of
// the heap. Call it first thing in main(), on the thread that lays out.
void keepLayoutMemory();

// True once the background warm-up has faulted its pages in.
bool layoutMemoryWarm();

} // namespace drav::report
