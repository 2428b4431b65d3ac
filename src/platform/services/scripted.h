#pragma once
// Scripted doubles of the services, for tests: they record what the program
// asked for and answer from a script.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/services.h"

namespace brevan::services {

class ScriptedMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        std::string text;
        Buttons buttons;
        std::string title;
    };
    // Answers given to the next Yes/No boxes, in order. With the script
    // empty a Yes/No box answers No. OK boxes always answer Ok.
    void answer(Answer a) { script_.push_back(a); }
    Answer show(std::string_view text, Buttons buttons, std::string_view title) override;
    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<std::string> texts() const;
    void clear() { shown_.clear(); }
    // Runs inside each show(), before the answer is returned.
    std::function<void(const Shown&)> onShow;

private:
    std::deque<Answer> script_;
    std::vector<Shown> shown_;
};

class ScriptedPrinter final : public Printer {
public:
    struct Line {
        std::string text;
        std::string fontName;
        double fontSize;
    };
    using Document = std::vector<Line>;
    void setFontName(std::string_view name) override { fontName_ = name; }
    void setFontSize(double points) override { fontSize_ = points; }
    std::string fontName() const override { return fontName_; }
    double fontSize() const override { return fontSize_; }
    bool printLine(std::string_view text) override;
    bool endDoc() override;
    // Documents ended so far, and the lines of the one still open.
    const std::vector<Document>& documents() const { return documents_; }
    const Document& open() const { return open_; }
    // A printer that fails every call, as when the system has none.
    void setAvailable(bool a) { available_ = a; }
    // With a file given, each document ended is written there (as with no
    // printer, to a file) instead of printed.
    void writeTo(std::string file) { file_ = std::move(file); }
    std::string writtenFile() const override { return written_; }

private:
    std::string fontName_ = "MS Sans Serif";
    double fontSize_ = 8.25;
    bool available_ = true;
    std::string file_, written_;
    bool documentOpen_ = false;
    Document open_;
    std::vector<Document> documents_;
};

class ScriptedClipboard final : public Clipboard {
public:
    void clear() override {
        text_.clear();
        ++clears_;
    }
    void setText(std::string_view text) override { text_ = text; }
    std::string text() const override { return text_; }
    int clears() const { return clears_; }

private:
    std::string text_;
    int clears_ = 0;
};

class FixedScreen final : public Screen {
public:
    FixedScreen(int widthTwips = 15360, int heightTwips = 11520) : w_(widthTwips), h_(heightTwips) {}
    int widthTwips() const override { return w_; }
    int heightTwips() const override { return h_; }

private:
    int w_, h_;
};

class ScriptedProgram final : public Program {
public:
    void doEvents() override {
        ++yields_;
        if (onDoEvents) onDoEvents();
    }
    [[noreturn]] void end() override;
    int yields() const { return yields_; }
    bool ended() const { return ended_; }
    std::function<void()> onDoEvents;

private:
    int yields_ = 0;
    bool ended_ = false;
};

// All doubles together, installed while the object lives.
struct Doubles {
    ScriptedMessageBoxes messages;
    ScriptedPrinter printer;
    ScriptedClipboard clipboard;
    FixedScreen screen;
    ScriptedProgram program;
    FixedClock clock{Date{2025, 3, 14}};
    std::string folder = "/opt/brevan";
    Install install{Set{&messages, &printer, &clipboard, &screen, &program, &clock, folder}};
};

}  // namespace brevan::services
