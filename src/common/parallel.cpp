/*
 * Splits [0, count) into blocks that the calling thread and its helper threads take in turn from
 * one shared counter. A block that throws stops every thread from taking more blocks; the first
 * exception is kept under a mutex and thrown again only after every helper is joined.
 */
#include "common/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace brevan {

void forEachBlock(std::size_t count, std::size_t block, const std::function<void(std::size_t, std::size_t)>& work,
                  unsigned threads) {
    if (count == 0) return;
    block = std::max<std::size_t>(block, 1);
    // The block count is rounded up: count 10 with block 4 gives 3 blocks, [0,4), [4,8) and
    // [8,10).
    const std::size_t blocks = (count + block - 1) / block;
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
    // With one block, or threads 1, there are no helpers and the whole range runs here, where an
    // exception passes straight through.
    const std::size_t helpers = std::min<std::size_t>(threads, blocks) - 1;
    if (helpers == 0) {
        work(0, count);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::exception_ptr error;
    auto run = [&] {
        while (!failed.load(std::memory_order_relaxed)) {
            const std::size_t b = next.fetch_add(1, std::memory_order_relaxed);
            if (b >= blocks) return;
            try {
                work(b * block, std::min(count, (b + 1) * block));
            } catch (...) {
                const std::lock_guard<std::mutex> guard(errorMutex);
                if (!error) error = std::current_exception();
                failed = true;
            }
        }
    };
    std::vector<std::thread> others;
    others.reserve(helpers);
    try {
        for (std::size_t i = 0; i < helpers; ++i) others.emplace_back(run);
    } catch (...) {
        // no more threads to be had: those started and this one do the work
    }
    run();
    for (std::thread& t : others) t.join();
    if (error) std::rethrow_exception(error);
}

}  // namespace brevan
