/*
 * Translates an errno value into a file error code with one switch; zero is success, and several
 * system errors fold into one code.
 */
#include "platform/files/error_codes.h"

#include <cerrno>

namespace brevan::files {

ErrorCode errorCode(int err) {
    switch (err) {
        case 0:
            return kOk;
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
            return kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return kPermissionDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kDiskFull;
        case EEXIST:
            return kFileAlreadyExists;
        case EIO:
            return kDeviceIOError;
        case ENAMETOOLONG:
            return kBadFileName;
        // A folder where a file was expected, a folder not empty and any errno not listed above
        // all give the access error 75.
        case EISDIR:
        case ENOTEMPTY:
        default:
            return kPathFileAccess;
    }
}

}  // namespace brevan::files
