#pragma once
// Memory about to be written whole, mapped in one request to the system
// rather than one page fault at a time as it is first written: the arrays of
// a report of hundreds of thousands of lines, filled at once.
#include <cstddef>
#include <vector>

namespace brevan {

// Asks the system to map the whole pages within [data, data + bytes) now,
// for writing; where it cannot (an older kernel), they are mapped as they
// are first written, as always.
void mapForWriting(void* data, std::size_t bytes);

// Room for `count` elements in `v`, and the memory beyond its present ones
// mapped for writing.
template <class T>
void reserveMapped(std::vector<T>& v, std::size_t count) {
    v.reserve(count);
    if (v.capacity() > v.size()) mapForWriting(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(T));
}

}  // namespace brevan
