/*
 * Reads the plan file for the PDF library through one descriptor with positioned reads (pread),
 * keeping its own position in pos_ so the descriptor's offset is never used. Small reads and line
 * scans are served from a 16 KiB window of file bytes, which is read again only when the position
 * leaves it. Reads of at least the window's length go straight into the caller's buffer.
 */
#include "platform/viewer/plan_file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace brevan::viewer {

namespace {

// Large enough that a page's objects come in one read; reads at least this
// long skip the window.
constexpr std::size_t kWindowBytes = std::size_t{16} * 1024;

}  // namespace

PlanFileSource::PlanFileSource(const std::string& path) : name_(path), window_(kWindowBytes) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error(path + ": " + std::strerror(errno));
}

PlanFileSource::~PlanFileSource() { ::close(fd_); }

std::size_t PlanFileSource::windowAt(qpdf_offset_t offset, const char*& bytes) {
    // The window is refilled only for an offset outside it: for a window at 0 holding 16384 bytes,
    // offset 20000 reads again from 20000. The length is cleared first, so a read that throws
    // leaves an empty window.
    if (offset < windowStart_ || offset >= windowStart_ + static_cast<qpdf_offset_t>(windowLength_)) {
        windowLength_ = 0;
        windowStart_ = offset;
        ssize_t n;
        do {
            n = ::pread(fd_, window_.data(), window_.size(), static_cast<off_t>(offset));
        } while (n < 0 && errno == EINTR);
        if (n < 0) throw std::runtime_error(name_ + ": " + std::strerror(errno));
        windowLength_ = static_cast<std::size_t>(n);
    }
    const auto skip = static_cast<std::size_t>(offset - windowStart_);
    bytes = window_.data() + skip;
    // Near the file's end the window holds fewer bytes; 0 means none are left, which read and
    // findAndSkipNextEOL take as the end.
    return windowLength_ - skip;
}

size_t PlanFileSource::read(char* buffer, size_t length) {
    last_offset = pos_;
    std::size_t done = 0;
    while (done < length) {
        // A remainder this large skips the window; pread returning 0 means end of file, so fewer
        // bytes come back.
        if (length - done >= kWindowBytes) {
            ssize_t n = ::pread(fd_, buffer + done, length - done, static_cast<off_t>(pos_));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw std::runtime_error(name_ + ": " + std::strerror(errno));
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
            pos_ += n;
            continue;
        }
        const char* bytes = nullptr;
        const std::size_t there = windowAt(pos_, bytes);
        if (there == 0) break;
        const std::size_t n = std::min(there, length - done);
        std::memcpy(buffer + done, bytes, n);
        done += n;
        pos_ += static_cast<qpdf_offset_t>(n);
    }
    return done;
}

qpdf_offset_t PlanFileSource::findAndSkipNextEOL() {
    const char* bytes = nullptr;
    qpdf_offset_t eol = -1;
    for (;;) {
        const std::size_t there = windowAt(pos_, bytes);
        if (there == 0) break;
        std::size_t i = 0;
        // The line's end is looked for only until found; the run of CR and LF bytes after it is
        // then skipped, across windows if needed. Without a line end, the end of the file is
        // returned.
        if (eol < 0) {
            while (i < there && bytes[i] != '\n' && bytes[i] != '\r') ++i;
            if (i < there) eol = pos_ + static_cast<qpdf_offset_t>(i);
        }
        if (eol >= 0) {
            while (i < there && (bytes[i] == '\n' || bytes[i] == '\r')) ++i;
            pos_ += static_cast<qpdf_offset_t>(i);
            if (i < there) break;  // past the line's end
        } else {
            pos_ += static_cast<qpdf_offset_t>(there);
        }
    }
    last_offset = pos_;
    return eol >= 0 ? eol : pos_;
}

void PlanFileSource::seek(qpdf_offset_t offset, int whence) {
    qpdf_offset_t from = 0;
    if (whence == SEEK_CUR) {
        from = pos_;
    } else if (whence == SEEK_END) {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) throw std::runtime_error(name_ + ": " + std::strerror(errno));
        from = st.st_size;
    } else if (whence != SEEK_SET) {
        throw std::logic_error(name_ + ": unknown seek");
    }
    // Checked before adding, so the position cannot go below 0: from 100, offset -150 throws.
    if (offset < 0 && from < -offset) throw std::runtime_error(name_ + ": seek before the file's start");
    pos_ = from + offset;
}

void PlanFileSource::unreadCh(char) {
    // The byte is not put back; stepping back one re-reads it from the file.
    if (pos_ > 0) --pos_;
}

}  // namespace brevan::viewer
