/*
 * Merges one copy's edit of a shared list into the list as it now stands on disk. describeChange
 * compares the base with mine and names the single change between them, or Whole when one change
 * cannot explain the difference. applyChange replays that change on the list on disk, tolerating
 * entries already added, removed or renamed there. updateSharedList runs read, apply and write
 * under the folder's lock.
 */
#include "platform/files/list_change.h"

#include <algorithm>

#include "platform/files/file_lock.h"
#include "platform/files/paths.h"

namespace brevan::files {

namespace {

// base with the entry at index removed equals other.
bool equalWithout(const Lines& longer, std::size_t index, const Lines& shorter) {
    if (longer.size() != shorter.size() + 1) return false;
    return std::equal(longer.begin(), longer.begin() + static_cast<std::ptrdiff_t>(index), shorter.begin()) &&
           std::equal(longer.begin() + static_cast<std::ptrdiff_t>(index) + 1, longer.end(),
                      shorter.begin() + static_cast<std::ptrdiff_t>(index));
}

std::size_t firstDifference(const Lines& a, const Lines& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

Lines::const_iterator findEntry(const Lines& list, const std::string& entry) {
    return std::find(list.begin(), list.end(), entry);
}

}  // namespace

ListChange describeChange(const Lines& base, const Lines& mine) {
    ListChange c;
    if (base == mine) return c;
    // Example: base a,b and mine a,x,b differ first at 1, and mine without index 1 is base, so x
    // is an insert after a.
    const std::size_t i = firstDifference(base, mine);
    if (mine.size() == base.size() + 1 && equalWithout(mine, i, base)) {
        c.entry = mine[i];
        // An entry added to an empty list is an Insert at the top without an anchor, not an
        // Append.
        if (i + 1 == mine.size() && i > 0) {
            c.kind = ListChange::Kind::Append;
        } else {
            c.kind = ListChange::Kind::Insert;
            // The anchor is the entry before the new one, so on disk the entry lands after it
            // wherever it stands now.
            if (i > 0) c.anchor = mine[i - 1];
        }
        return c;
    }
    if (base.size() == mine.size() + 1 && equalWithout(base, i, mine)) {
        c.kind = ListChange::Kind::Remove;
        c.entry = base[i];
        return c;
    }
    if (base.size() == mine.size()) {
        // One entry replaced in its place.
        if (std::equal(base.begin() + static_cast<std::ptrdiff_t>(i) + 1, base.end(),
                       mine.begin() + static_cast<std::ptrdiff_t>(i) + 1)) {
            // Before i the lists already agree, so equal tails after i mean exactly one entry
            // differs.
            c.kind = ListChange::Kind::Replace;
            c.previous = base[i];
            c.entry = mine[i];
            return c;
        }
        // One entry taken from further down to the top.
        if (i == 0) {
            // Example: base a,b,c and mine c,a,b; c is found at 2, base without it is a,b, which
            // matches mine after its first entry.
            auto from = findEntry(base, mine[0]);
            if (from != base.end()) {
                const auto at = static_cast<std::size_t>(from - base.begin());
                Lines without = base;
                without.erase(without.begin() + static_cast<std::ptrdiff_t>(at));
                if (std::equal(without.begin(), without.end(), mine.begin() + 1)) {
                    c.kind = ListChange::Kind::MoveToTop;
                    c.entry = mine[0];
                    return c;
                }
            }
        }
    }
    c.kind = ListChange::Kind::Whole;
    return c;
}

Lines applyChange(const ListChange& change, const Lines& onDisk, const Lines& mine) {
    Lines out = onDisk;
    switch (change.kind) {
        case ListChange::Kind::None:
            break;
        case ListChange::Kind::Insert: {
            if (findEntry(out, change.entry) != out.end()) break;
            auto at = out.begin();
            if (change.anchor) {
                auto anchor = std::find(out.begin(), out.end(), *change.anchor);
                // An anchor no longer on disk sends the entry to the end.
                at = anchor == out.end() ? out.end() : anchor + 1;
            }
            out.insert(at, change.entry);
            break;
        }
        case ListChange::Kind::Append:
            if (findEntry(out, change.entry) == out.end()) out.push_back(change.entry);
            break;
        case ListChange::Kind::Remove: {
            auto it = std::find(out.begin(), out.end(), change.entry);
            if (it != out.end()) out.erase(it);
            break;
        }
        case ListChange::Kind::Replace: {
            auto it = std::find(out.begin(), out.end(), change.previous);
            const bool present = findEntry(out, change.entry) != out.end();
            // The old entry gone on disk adds the new one at the end unless it is present; a new
            // entry already listed drops the old one rather than listing it twice.
            if (it == out.end()) {
                if (!present) out.push_back(change.entry);
            } else if (present) {
                out.erase(it);
            } else {
                *it = change.entry;
            }
            break;
        }
        case ListChange::Kind::MoveToTop: {
            auto it = std::find(out.begin(), out.end(), change.entry);
            // Rotating the one-element range to the front keeps the order of every other entry.
            if (it != out.end()) std::rotate(out.begin(), it, it + 1);
            break;
        }
        case ListChange::Kind::Whole:
            out = mine;
            break;
    }
    return out;
}

ListUpdate updateSharedList(std::string_view path, const Lines& base, const Lines& mine, const ListReader& read,
                            const ListWriter& write) {
    ListUpdate result;
    FolderLock lock;
    // Any code but kOk converts to true; the caller then gets its own list back and nothing is
    // read or written.
    if (ErrorCode rc = lock.lock(path)) {
        result.code = rc;
        result.entries = mine;
        return result;
    }
    Lines onDisk;
    // Any read failure is reported as kDeviceIOError.
    if (!read(onDisk)) {
        result.code = kDeviceIOError;
        result.entries = mine;
        return result;
    }
    // The pause falls between reading and writing, still under the lock.
    readWritePause();
    result.entries = applyChange(describeChange(base, mine), onDisk, mine);
    // A change that leaves the list as it is on disk writes nothing.
    if (result.entries == onDisk && fileExists(path)) return result;
    result.code = write(result.entries);
    result.written = result.code == kOk;
    // A failed write returns mine instead of the merged result.
    if (!result.written) result.entries = mine;
    return result;
}

}  // namespace brevan::files
