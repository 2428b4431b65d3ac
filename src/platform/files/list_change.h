#pragma once
// One change to a list file that several copies of the program share.
//
// A copy holds the list as it last read or wrote it (the base) and the list
// its user has made of it since (mine). Writing `mine` back would undo what
// another copy wrote in between, so a save takes the folder's lock, reads the
// file as it is on disk now, applies this copy's one change to that, and
// writes the result: every copy's additions stay listed.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/error_codes.h"

namespace brevan::files {

using Lines = std::vector<std::string>;

struct ListChange {
    enum class Kind {
        None,       // nothing changed
        Insert,     // `entry` added after `anchor` (at the top without one)
        Append,     // `entry` added at the end
        Remove,     // `entry` removed
        Replace,    // `previous` renamed or replaced by `entry`
        MoveToTop,  // `entry` moved to the top
        Whole,      // more than one change: `mine` is written as it stands
    };
    Kind kind = Kind::None;
    std::string entry;
    std::string previous;
    std::optional<std::string> anchor;
};

// The one change that turns base into mine.
ListChange describeChange(const Lines& base, const Lines& mine);
// The list on disk with the change applied. An added entry the list already
// holds is not added twice; a removed or moved entry it no longer holds
// changes nothing; a replaced entry it no longer holds is added at the end.
Lines applyChange(const ListChange& change, const Lines& onDisk, const Lines& mine);

struct ListUpdate {
    ErrorCode code = kOk;  // kOk, kFileLocked, or the failed read's or write's code
    Lines entries;         // the list as written or as it stands (on failure: as read, or mine)
    bool written = false;
};

// Under the lock of the file's folder: reads the list (read answers false when
// the file exists but could not be read whole: then nothing is written),
// applies the change from base to mine and writes the result; a result that
// is the list as on disk is not written (written stays false, code kOk).
using ListReader = std::function<bool(Lines& entries)>;
using ListWriter = std::function<ErrorCode(const Lines& entries)>;
ListUpdate updateSharedList(std::string_view path, const Lines& base, const Lines& mine, const ListReader& read,
                            const ListWriter& write);

}  // namespace brevan::files
