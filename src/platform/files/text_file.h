#pragma once
// A sequential text file, one byte a character.
//
// Input reads the whole file on open (regular files only) and hands out lines (ending in CR LF,
// LF or CR; a last line ending adds no empty line) or fields. A large file is read into memory
// mapped in at once, and the last line or field takes the file's bytes rather than a copy. Output and
// Append write into a temporary file in the target folder that close()
// renames over the target, so an interrupted or failed save leaves the old
// file as it was. Lines are written with CR LF.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/error_codes.h"

namespace brevan::files {

// A file-size limit (ulimit -f) would kill the program with SIGXFSZ in the
// middle of a save; with the signal ignored the write fails with EFBIG and
// the save reports it like a full disk. Called once at start-up.
void ignoreFileSizeSignal();

class TextFile {
public:
    enum class Mode { Input, Output, Append };

    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    // A file still open for output is abandoned: its target is not touched.
    ~TextFile();

    // Opens a file. Codes: 52 empty name, 53 file not found (input),
    // 76 folder not found, 75 a folder, FIFO, device or otherwise unusable,
    // 70 a read-only target (output), 55 already open.
    [[nodiscard]] ErrorCode open(std::string_view path, Mode mode);
    // Opens the file at `path` for input; 52 for none (a name that cannot
    // be a file).
    [[nodiscard]] ErrorCode openInput(const std::optional<std::string>& path);
    // Reads bytes already in memory as the content of a file opened for
    // input: the loaders' parsers read a file's bytes this way, and a file
    // opened from its path is read by the same code. 55 when already open.
    [[nodiscard]] ErrorCode openBytes(std::string_view bytes);
    bool isOpen() const { return mode_ != Closed; }

    // Reads one line without its ending. 62 at the end of the file.
    ErrorCode readLine(std::string& line);
    // Reads one field: leading and trailing blanks dropped, ends at a comma
    // or the end of the line; a value that begins with a double quote runs to
    // the next one. 62 at the end of the file.
    ErrorCode readField(std::string& field);
    // True when nothing is left to read.
    bool atEnd() const;

    // Writes text and CR LF. A failed write is also reported by close().
    ErrorCode writeLine(std::string_view text);
    // Writes a number "as a number": sign blank (or "-"), digits, a trailing
    // blank, then CR LF.
    ErrorCode writeNumber(double value);

    // Closes the file; for output, flushes the written file to the disk and
    // puts it in place. A write that failed earlier leaves the old file
    // untouched and is reported here.
    [[nodiscard]] ErrorCode close();

private:
    enum State { Closed, Reading, Writing };
    State mode_ = Closed;
    std::string data_;     // input: the file's bytes
    std::size_t pos_ = 0;  // input: read position
    // input: where the next CR and LF were found at or after the read
    // position (npos: none), each looked for again only once the position
    // has passed it, so that the bytes are scanned once whatever the lines'
    // endings (kNotSought: not looked for yet)
    static constexpr std::size_t kNotSought = std::string::npos - 1;
    std::size_t nextCr_ = kNotSought, nextLf_ = kNotSought;
    std::size_t nextOf(char c, std::size_t& found);
    // The last line or field, [begin, end) of what is left, takes the
    // file's bytes rather than a copy of them (a file of one endless line
    // is not held twice); the file is then read to its end.
    void takeRest(std::string& out, std::size_t begin, std::size_t end);
    std::FILE* out_ = nullptr;
    std::string target_;  // output: the file that close() replaces
    std::string temp_;    // output: the temporary file written
    ErrorCode writeError_ = kOk;

    void abandon();
};

// Copies a text file line by line (lines written with CR LF). The copy is
// written through a temporary file. Codes of the failed open, read or write.
[[nodiscard]] ErrorCode copyTextFile(std::string_view from, std::string_view to);

}  // namespace brevan::files
