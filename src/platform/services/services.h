#pragma once
// The program's services outside its windows: message boxes, the printer,
// the clipboard, the screen, the program folder, today's date, yielding to
// the event loop and ending the program. Each is an interface; the program
// installs the real ones (the Qt backend), tests install the scripted doubles
// of scripted.h. Window code reaches them through the free functions below.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/date_text.h"

namespace brevan::services {

// Raised by end(): the program stops at once. It is deliberately not a
// std::exception, so handlers that skip failing statements never swallow it;
// code that catches everything must rethrow it.
struct EndProgram {};

enum class Buttons { Ok, YesNo };
enum class Answer { Ok = 1, Yes = 6, No = 7 };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows text (a "\r" or "\r\n" breaks the line) and waits for the answer.
    virtual Answer show(std::string_view text, Buttons buttons, std::string_view title) = 0;
};

class Printer {
public:
    virtual ~Printer() = default;
    virtual void setFontName(std::string_view name) = 0;
    virtual void setFontSize(double points) = 0;
    virtual std::string fontName() const = 0;
    virtual double fontSize() const = 0;
    // Prints one line in the current font; starts a document when none is open.
    // Returns false when the line could not be printed (no printer).
    virtual bool printLine(std::string_view text) = 0;
    // Ends the document: its pages go to the printer. The next line starts a new one.
    virtual bool endDoc() = 0;
    // The documents between these two belong together (the pages of one
    // report): a printer that writes files puts them into one file, each
    // document on sheets of its own. Printers that print ignore them.
    virtual void beginJob() {}
    virtual void endJob() {}
    // With no printer the documents go to a file: the file the last one
    // went to, once it is whole (after endDoc, or endJob for a job's); empty
    // when the last document was printed or not written.
    virtual std::string writtenFile() const { return {}; }
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void clear() = 0;
    virtual void setText(std::string_view text) = 0;
    virtual std::string text() const = 0;
};

class Screen {
public:
    virtual ~Screen() = default;
    virtual int widthTwips() const = 0;
    virtual int heightTwips() const = 0;
};

// Yielding and ending.
class Program {
public:
    virtual ~Program() = default;
    // Processes pending events other than user input.
    virtual void doEvents() = 0;
    // Stops the program at once, without any window's unload handling:
    // marks the end and throws EndProgram.
    [[noreturn]] virtual void end() = 0;
};

// The set of services in use. Pointers left null fall back to the
// default of each kind (see defaults below).
struct Set {
    MessageBoxes* messageBoxes = nullptr;
    Printer* printer = nullptr;
    Clipboard* clipboard = nullptr;
    Screen* screen = nullptr;
    Program* program = nullptr;
    const Clock* clock = nullptr;
    std::string programFolder;  // empty: the executable's own folder
};

// Installs a set for the lifetime of the object, restoring the previous one after.
class Install {
public:
    explicit Install(Set set);
    ~Install();
    Install(const Install&) = delete;
    Install& operator=(const Install&) = delete;

private:
    Set previous_;
};

const Set& current();

// ---- what window code calls ------------------------------------------------
Answer msgBox(std::string_view text, Buttons buttons = Buttons::Ok, std::string_view title = {});
Printer& printer();
Clipboard& clipboard();
Screen& screen();
// The folder that holds the executable, without a trailing "/".
std::string programFolder();
Date today();
// Today as "MM-DD-YYYY".
std::string dateText();
void doEvents();
[[noreturn]] void end();

// The executable's folder, read from /proc/self/exe.
std::string executableFolder();

}  // namespace brevan::services
