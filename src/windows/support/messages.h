#pragma once
// Messages the windows of the project store share.
#include <string_view>

namespace brevan {

// A save failed: one message naming the file ("Could not write <path>.").
// The old file is still there; the caller leaves its window as it was.
void reportSaveFailure(std::string_view path);
// The same, saying why when another copy of the program kept the file's
// lock (nothing was written then either).
void reportSaveFailure(std::string_view path, int code);

// An identifier read from the project list or typed that cannot name a
// project folder (empty, "." or "..", or holding "/", "\" or control
// characters): the command that wanted it does nothing.
void reportBadProjectId(std::string_view jobId);

}  // namespace brevan
