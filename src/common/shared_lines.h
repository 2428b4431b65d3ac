#pragma once
// Lines whose copies share them: a copy is a pointer, and changing a copy
// (edit) leaves the others as they were. For lines handed around whole and
// read far more often than they change: a report's lines, which the report
// window keeps and its list shows, or a list file's entries, which a window
// keeps as read and shows, however long they are.
//
// Copies are not counted across threads: the lines are the user-interface
// thread's.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brevan {

class SharedLines {
public:
    using Lines = std::vector<std::string>;

    SharedLines() = default;
    // Takes the lines (a vector handed over is not copied).
    SharedLines(Lines lines) : lines_(lines.empty() ? nullptr : std::make_shared<Lines>(std::move(lines))) {}
    SharedLines(std::initializer_list<std::string> lines) : SharedLines(Lines(lines)) {}

    const Lines& lines() const { return lines_ ? *lines_ : none(); }
    // Read wherever a vector of lines is.
    operator const Lines&() const { return lines(); }
    std::size_t size() const { return lines().size(); }
    bool empty() const { return lines().empty(); }
    const std::string& operator[](std::size_t i) const { return lines()[i]; }
    Lines::const_iterator begin() const { return lines().begin(); }
    Lines::const_iterator end() const { return lines().end(); }

    // Whether this is the only copy of its lines.
    bool soleCopy() const { return lines_ && lines_.use_count() == 1; }
    // Whether both are copies of one set of lines.
    bool sharesWith(const SharedLines& other) const { return lines_ == other.lines_; }

    // The lines of this copy alone, to change: copied first when another
    // copy holds them too.
    Lines& edit() {
        if (!lines_)
            lines_ = std::make_shared<Lines>();
        else if (lines_.use_count() > 1)
            lines_ = std::make_shared<Lines>(*lines_);
        return *lines_;
    }
    // The lines as a vector of the caller's: moved out when no other copy
    // holds them, copied otherwise. This copy is left empty.
    Lines take() {
        if (!lines_) return {};
        Lines out = lines_.use_count() > 1 ? *lines_ : std::move(*lines_);
        lines_.reset();
        return out;
    }

    friend bool operator==(const SharedLines& a, const SharedLines& b) {
        return a.lines_ == b.lines_ || a.lines() == b.lines();
    }
    friend bool operator==(const SharedLines& a, const Lines& b) { return a.lines() == b; }

private:
    static const Lines& none() {
        static const Lines empty;
        return empty;
    }
    std::shared_ptr<Lines> lines_;  // null for no lines
};

}  // namespace brevan
