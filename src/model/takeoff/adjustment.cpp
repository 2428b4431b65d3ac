/*
 * Reads and writes the project's one-line price adjustment. A file on disk or bytes in memory are
 * opened as a TextFile, and one shared helper takes the first field and closes the file. Saving
 * writes the text as a one-line list file.
 */
#include "model/takeoff/adjustment.h"

#include "common/numbers.h"
#include "platform/files/text_file.h"

namespace brevan::takeoff {

using files::TextFile;

namespace {

// The first value of an adjustment file open for input.
AdjustmentLoad adjustmentOf(TextFile& f) {
    AdjustmentLoad out;
    std::string field;
    // A failed read keeps its code but still leaves an empty text rather than an absent one,
    // because the field is assigned below either way.
    if (ErrorCode rc = f.readField(field)) {
        out.code = rc;  // an empty file: nothing stored
        field.clear();
    }
    (void)f.close();
    out.text = field;
    return out;
}

}  // namespace

std::string adjustmentPath(const ProjectFolder& folder) { return projectFile(folder, "Adjustment.brevan"); }

AdjustmentLoad readAdjustment(const ProjectFolder& folder) { return readAdjustmentFile(adjustmentPath(folder)); }

AdjustmentLoad readAdjustmentFile(const std::optional<std::string>& path) {
    TextFile f;
    // A file that cannot be opened returns its code with no text at all.
    if (ErrorCode rc = f.openInput(path)) {
        AdjustmentLoad out;
        out.code = rc;
        return out;
    }
    return adjustmentOf(f);
}

AdjustmentLoad parseAdjustment(std::string_view bytes) {
    TextFile f;
    (void)f.openBytes(bytes);
    return adjustmentOf(f);
}

ErrorCode saveAdjustment(const ProjectFolder& folder, std::string_view text) {
    return writeListFile(adjustmentPath(folder), {std::string(text)});
}

std::string adjustmentText(std::string_view typed) {
    const double value = numericValue(typed);
    if (value == 0.0) return "0.00";
    return numberText(static_cast<double>(clampToInt(roundHalfEven(roundHalfUp(value)))));
}

}  // namespace brevan::takeoff
