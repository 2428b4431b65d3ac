#include "platform/files/error_codes.h"

#include <cerrno>
#include <string>

#include "platform/files/paths.h"

namespace brevan::files {

ErrorCode errorCode(int err, std::string_view path) {
    switch (err) {
        case 0:
            return kOk;
        case ENOENT: {
            if (path.empty()) return kFileNotFound;
            const std::string folder = folderOf(path);
            return folderExists(folder.empty() ? std::string_view(".") : std::string_view(folder)) ? kFileNotFound
                                                                                                   : kPathNotFound;
        }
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
        case EISDIR:
        case ENOTEMPTY:
        default:
            return kPathFileAccess;
    }
}

}  // namespace brevan::files
