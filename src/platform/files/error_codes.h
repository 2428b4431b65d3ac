#pragma once
// The error codes of file operations. Loaders keep the code of a failed step
// and go on; a few codes select a fallback (a missing file is an empty list).

namespace brevan::files {

enum ErrorCode : int {
    kOk = 0,
    kBadFileName = 52,  // empty or unusable name
    kFileNotFound = 53,
    kBadFileMode = 54,  // reading a file opened for output, or the reverse
    kFileAlreadyOpen = 55,
    kDeviceIOError = 57,  // a write that did not reach the disk
    kFileAlreadyExists = 58,
    kDiskFull = 61,
    kInputPastEnd = 62,
    kPermissionDenied = 70,
    kPathFileAccess = 75,  // a folder where a file was expected, a folder not empty, ...
    kPathNotFound = 76,
    kPrinterError = 482,  // the printer could not take a line or a page (none installed)
    kFileLocked = 1070,   // another copy of the program held the file's lock too long
};

// What an operating-system error (errno) means as a file error code: the one
// mapping for every file operation, so one fault gives one message wherever
// it happens. A missing entry is "file not found" (53): where the failed
// call named a path, files::pathErrorCode (paths.h) tells a missing folder
// (76) from it. A full disk, a quota and a file-size limit are all a full
// disk.
ErrorCode errorCode(int err);

// Keeps the code of the last failed step of a procedure, the way a loader
// "records the error code and goes on with the next statement".
struct ErrorState {
    int code = kOk;
    // Records a step's code; returns true when the step succeeded.
    bool step(int result) {
        if (result != kOk) code = result;
        return result == kOk;
    }
    void clear() { code = kOk; }
    bool failed() const { return code != kOk; }
};

}  // namespace brevan::files
