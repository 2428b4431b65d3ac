#pragma once
// Work over many independent items spread over a few threads: a report of
// thousands of rooms reads their files and writes their lines on several
// cores. Each thread takes the next block of items in turn, so a thread the
// machine holds back leaves its share to the others.
#include <cstddef>
#include <functional>

namespace brevan {

// Runs work(begin, end) over [0, count) in blocks of `block` items, on the
// calling thread and, when there are more blocks than one, on up to
// `threads` - 1 others (0: as many as the machine has cores, at most 8).
// Returns when every block is done; the first exception a block threw is
// thrown again here, after the others have stopped.
void forEachBlock(std::size_t count, std::size_t block, const std::function<void(std::size_t, std::size_t)>& work,
                  unsigned threads = 0);

}  // namespace brevan
