#pragma once
// A text whose copies share its characters: a copy is a pointer, and setting
// a copy to another text leaves the others as they were (a text is never
// changed in place). For a text that is handed around whole and read far
// more often than it changes, and that may be as long as a file of one
// endless line: the twelve markups, which a short markups file fills from
// one line, and the boxes that show them.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace brevan {

class SharedText {
public:
    SharedText() = default;
    // Set from a string as a string is (the markups file's lines, a typed rate).
    SharedText(std::string text)
        : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}
    explicit SharedText(std::string_view text) : SharedText(std::string(text)) {}

    const std::string& str() const { return text_ ? *text_ : none(); }
    // Read wherever a string is.
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    std::size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }

    // Whether both are copies of one text (so equal without a look at
    // their characters).
    bool sharesWith(const SharedText& other) const { return text_ == other.text_; }

    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.text_ == b.text_ || a.str() == b.str();
    }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& t) { return out << t.str(); }

private:
    static const std::string& none() {
        static const std::string empty;
        return empty;
    }
    std::shared_ptr<const std::string> text_;  // null for the empty text
};

// A part of a shared text (a field of a line as it was read), sharing the
// text's characters rather than holding a copy; or a text of its own, as
// a field set anew is. Read as a string_view.
class TextPart {
public:
    TextPart() = default;
    TextPart(std::string text) : whole_(std::move(text)), part_(whole_.str()) {}
    TextPart(const char* text) : TextPart(std::string(text)) {}
    TextPart(std::string_view text) : TextPart(std::string(text)) {}
    // `part` lies within `whole`'s characters.
    TextPart(SharedText whole, std::string_view part) : whole_(std::move(whole)), part_(part) {}

    std::string_view view() const { return part_; }
    operator std::string_view() const { return part_; }
    std::string str() const { return std::string(part_); }
    std::size_t size() const { return part_.size(); }
    bool empty() const { return part_.empty(); }

    friend bool operator==(const TextPart& a, const TextPart& b) { return a.part_ == b.part_; }
    friend bool operator==(const TextPart& a, std::string_view b) { return a.part_ == b; }
    friend bool operator==(const TextPart& a, const std::string& b) { return a.part_ == b; }
    friend bool operator==(const TextPart& a, const char* b) { return a.part_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const TextPart& t) { return out << t.part_; }

private:
    SharedText whole_;
    std::string_view part_;
};

}  // namespace brevan
