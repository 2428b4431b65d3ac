#pragma once
// The text of the last message box shown, "" when none was: a test that
// looks for a message that never came fails that one assertion, and the
// tests after it still run.
#include <string>
#include <vector>

#include "platform/services/scripted.h"

namespace brevan::testing {

inline const std::string& lastMessage(const services::ScriptedMessageBoxes& messages) {
    static const std::string none;
    const std::vector<services::ScriptedMessageBoxes::Shown>& shown = messages.shown();
    return shown.empty() ? none : shown.back().text;
}

}  // namespace brevan::testing
