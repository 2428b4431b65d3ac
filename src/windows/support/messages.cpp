/*
 * Shows the project store's shared message boxes: a failed save names the file by its spelled
 * path, and a bad project ID is quoted in its message.
 */
#include "windows/support/messages.h"

#include <string>

#include "platform/files/paths.h"
#include "platform/services/services.h"

namespace brevan {

void reportSaveFailure(std::string_view path) { services::msgBox("Could not write " + files::spelledPath(path) + "."); }

void reportSaveFailure(std::string_view path, int code) {
    // Any code but files::kFileLocked, including 0, gets the plain message with no reason given.
    if (code != files::kFileLocked) {
        reportSaveFailure(path);
        return;
    }
    services::msgBox("Could not write " + files::spelledPath(path) +
                     ": another copy of Brevan is saving it. Nothing was written; try again.");
}

void reportBadProjectId(std::string_view jobId) {
    std::string text = "\"";
    text += jobId;
    text += "\" is not a project ID that can name a project folder.";
    services::msgBox(text);
}

}  // namespace brevan
