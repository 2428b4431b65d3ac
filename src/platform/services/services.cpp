/*
 * Each service call goes to the Set that Install has put in place, or to quiet defaults when that
 * Set leaves a service null. Install swaps the installed Set in and puts the earlier one back when
 * destroyed, so installs nest and must end in reverse order. The scripted doubles record each call
 * and answer from their script, and the defaults reuse them.
 */
#include "platform/services/services.h"

#include <unistd.h>

#include <array>
#include <stdexcept>

#include "platform/files/file_names.h"
#include "platform/services/scripted.h"

namespace brevan::services {

namespace {

// What serves when nothing is installed: quiet stand-ins, so that code run
// outside the program (tools, tests that do not care) never crashes.
struct Defaults {
    ScriptedMessageBoxes messages;
    ScriptedPrinter printer;
    ScriptedClipboard clipboard;
    FixedScreen screen;
    ScriptedProgram program;
    SystemClock clock;
};

// Built on first use and kept until the program exits, so every fallback call shares one set of
// doubles.
Defaults& defaults() {
    static Defaults d;
    return d;
}

Set& installed() {
    static Set s;
    return s;
}

}  // namespace

// The earlier Set is copied before the new one replaces it, so the destructor can put it back.
Install::Install(Set set) : previous_(installed()) { installed() = std::move(set); }
Install::~Install() { installed() = previous_; }

const Set& current() { return installed(); }

Answer msgBox(std::string_view text, Buttons buttons, std::string_view title) {
    MessageBoxes* m = installed().messageBoxes;
    return (m ? *m : defaults().messages).show(text, buttons, title);
}

Printer& printer() {
    Printer* p = installed().printer;
    return p ? *p : defaults().printer;
}

Clipboard& clipboard() {
    Clipboard* c = installed().clipboard;
    return c ? *c : defaults().clipboard;
}

Screen& screen() {
    Screen* s = installed().screen;
    return s ? *s : defaults().screen;
}

std::string programFolder() {
    const std::string& f = installed().programFolder;
    // An empty folder means none was set, and the executable's own folder is used.
    return f.empty() ? executableFolder() : f;
}

Date today() {
    const Clock* c = installed().clock;
    // The cast gives both arms of the choice the type Clock.
    return (c ? *c : static_cast<const Clock&>(defaults().clock)).today();
}

std::string dateText() { return brevan::dateText(today()); }

void doEvents() {
    Program* p = installed().program;
    (p ? *p : defaults().program).doEvents();
}

void end() {
    Program* p = installed().program;
    (p ? *p : defaults().program).end();
    // Even if the installed end() returns, the caller still leaves through EndProgram.
    throw EndProgram{};  // for an implementation that returns
}

std::string executableFolder() {
    std::array<char, 4096> buf{};
    // One byte is kept back and the buffer starts zeroed, so the path stays terminated; a failed
    // read gives ".".
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return ".";
    // in the program's text, as every path it builds on it
    std::string path = files::programName(std::string_view(buf.data(), static_cast<std::size_t>(n)));
    // For example "/opt/brevan/app" gives "/opt/brevan", "/app" gives "/", and "app" gives ".".
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// ---- doubles ------------------------------------------------------------

Answer ScriptedMessageBoxes::show(std::string_view text, Buttons buttons, std::string_view title) {
    shown_.push_back(Shown{std::string(text), buttons, std::string(title)});
    if (onShow) onShow(shown_.back());
    // The box is recorded and onShow has run first; an OK box never uses up a scripted answer.
    if (buttons == Buttons::Ok) return Answer::Ok;
    if (script_.empty()) return Answer::No;
    Answer a = script_.front();
    script_.pop_front();
    return a;
}

std::vector<std::string> ScriptedMessageBoxes::texts() const {
    std::vector<std::string> t;
    for (const auto& s : shown_) t.push_back(s.text);
    return t;
}

bool ScriptedPrinter::printLine(std::string_view text) {
    if (!available_) return false;
    documentOpen_ = true;
    open_.push_back(Line{std::string(text), fontName_, fontSize_});
    return true;
}

bool ScriptedPrinter::endDoc() {
    if (!available_) return false;
    // Ending with no line printed clears the written file and records no document.
    written_ = documentOpen_ ? file_ : std::string();
    if (documentOpen_) documents_.push_back(std::move(open_));
    open_.clear();
    documentOpen_ = false;
    return true;
}

void ScriptedProgram::end() {
    ended_ = true;
    throw EndProgram{};
}

}  // namespace brevan::services
