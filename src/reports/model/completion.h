#pragma once
// Completion tracking on the office copy of the work sheet: the project
// manager ticks the material and labour lines whose work is done, and the
// summary boxes show the money completed overall, for labour and for
// material, and the completed share of the copy's totals.
#include <string>

#include "reports/model/work_sheet.h"

namespace brevan::reports {

// The completion boxes: Total, Labor and Material Complete (whole dollars
// followed by ".00"); Percentage Complete, Labor and Material Percentage
// (hundredths of a percent as hundredths text: "32.84", ".00").
struct CompletionBoxes {
    std::string tc, lc, mc, pc, lp, mp;
};

class Completion {
public:
    // After a build: the sums from the sheet, nothing complete; tc, lc, mc
    // "0.00", and pc, lp, mp ".00", the percentage of nothing in their own
    // form (percentages left from an earlier copy are stale once its ticks
    // are gone). Every percentage box then always shows what the sums give,
    // so unticking a line gives back the texts the boxes had before its tick.
    void reset(const WorkSheet& sheet);
    // The user ticked a line. Only material and labour lines keep a tick:
    // answers whether the line may keep it (false for any other line, and
    // the boxes don't change).
    bool tick(const WorkSheetLine& line);
    // The user unticked a line: the reverse of its tick, the percentages
    // worked out the same way and written in the same forms. Lines other
    // than material and labour lines change nothing.
    void untick(const WorkSheetLine& line);

    const CompletionBoxes& boxes() const { return boxes_; }
    double completeSum() const { return completeSum_; }

private:
    void update(const WorkSheetLine& line, double amount);

    double totalSum_ = 0, labourSum_ = 0, materialSum_ = 0;
    double completeSum_ = 0, labourComplete_ = 0, materialComplete_ = 0;
    CompletionBoxes boxes_{"0.00", "0.00", "0.00", ".00", ".00", ".00"};
};

// A completed amount: plain digits followed by ".00" (67 -> "67.00", 0 -> "0.00").
std::string completedText(double amount);
// `part` as a percentage of `whole` in hundredths text, cut to whole
// hundredths of a percent, the quotient held as number text between the
// steps; a whole of 0 gives ".00".
std::string sharePercentText(double part, double whole);

}  // namespace brevan::reports
