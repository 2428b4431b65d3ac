#pragma once
// A plan file as qpdf reads it. qpdf's own file source seeks and reads the
// file again for nearly every token it reads (thousands of system calls to
// open a marked copy); this one reads by position (pread) through a window
// of the file kept in memory, and hands longer reads (stream data) straight
// to the file.
//
// The file may grow while it is read: a save appends to the marked copy the
// document reads from. What lies past its end reads as nothing.
#include <qpdf/InputSource.hh>

#include <string>
#include <vector>

namespace brevan::viewer {

class PlanFileSource final : public InputSource {
public:
    // Opens path for reading; std::runtime_error when it cannot.
    explicit PlanFileSource(const std::string& path);
    ~PlanFileSource() override;
    PlanFileSource(const PlanFileSource&) = delete;
    PlanFileSource& operator=(const PlanFileSource&) = delete;

    qpdf_offset_t findAndSkipNextEOL() override;
    std::string const& getName() const override { return name_; }
    qpdf_offset_t tell() override { return pos_; }
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override { seek(0, SEEK_SET); }
    size_t read(char* buffer, size_t length) override;
    void unreadCh(char ch) override;

private:
    // Bytes of the window from offset on, reading the file there when the
    // window does not hold it; 0 at the file's end.
    std::size_t windowAt(qpdf_offset_t offset, const char*& bytes);

    int fd_ = -1;
    std::string name_;
    qpdf_offset_t pos_ = 0;
    std::vector<char> window_;
    qpdf_offset_t windowStart_ = 0;
    std::size_t windowLength_ = 0;
};

}  // namespace brevan::viewer
