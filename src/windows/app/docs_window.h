#pragma once
// The documentation window: a fixed list of topics and the text of the one
// chosen, read from the program folder's "Docs" folder.
#include <string>

#include "platform/forms/window.h"

namespace brevan {

class Docs : public forms::Window {
public:
    Docs();

    forms::ListBox MenuList{*this, "MenuList"};  // the topics, indented by level
    forms::TextBox DocText{*this, "DocText"};    // hidden
    forms::ListBox DocList{*this, "DocList"};    // the chosen topic's text, a line an entry
    forms::Menu ExitDocs{*this, "ExitDocs", "  &Exit Docs"};

    // Loads the topic file whose name the selection has just set.
    void LoadDocs();

    struct Topic {
        const char* caption;
        int level;
        const char* file;
    };
    static const Topic kTopics[43];

protected:
    void onUnload(bool& cancel) override;

private:
    void BackToTheMainWindow();
    forms::Var<std::string> file_{*this};
};

}  // namespace brevan
