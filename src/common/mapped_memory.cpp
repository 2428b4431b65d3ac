#include "common/mapped_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "common/parallel.h"

namespace brevan {

namespace {

// Pages a thread maps at a time.
constexpr std::uintptr_t kPagesABlock = 256;

}  // namespace

void mapForWriting(void* data, std::size_t bytes) {
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = (begin + bytes) / page * page;
    if (last <= first) return;
    const std::size_t pages = (last - first) / page;
    // Each thread asks for its block of pages at once, then writes a byte of
    // each (its own value back: what the memory holds stays) so that the
    // first real write finds the page ready; a machine whose page faults are
    // costly (a virtual one) takes them on several cores.
    forEachBlock(pages, kPagesABlock, [first](std::size_t from, std::size_t to) {
        const std::uintptr_t a = first + from * page;
        const std::uintptr_t b = first + to * page;
#ifdef MADV_POPULATE_WRITE
        (void)::madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE);
#endif
        for (std::uintptr_t p = a; p < b; p += page) {
            volatile char* byte = reinterpret_cast<volatile char*>(p);
            *byte = *byte;
        }
    });
}

}  // namespace brevan
