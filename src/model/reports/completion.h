#pragma once
// Completion tracking on the office copy of the work sheet: the project
// manager ticks the material and labour lines whose work is done, and the
// summary boxes show the money completed overall, for labour and for
// material, and the completed share of the copy's totals.
#include <string>

#include "model/reports/work_sheet.h"

namespace brevan::reports {

// The completion boxes: Total, Labor and Material Complete (whole dollars
// followed by ".00"); Percentage Complete, Labor and Material Percentage.
// Every box starts as "0.00". A tick writes the percentages as hundredths
// text ("32.84", ".00"); an untick writes Percentage Complete to
// thousandths ("32.843", ".000").
struct CompletionBoxes {
    std::string tc, lc, mc, pc, lp, mp;
};

class Completion {
public:
    // After a build: the sums from the sheet, nothing complete; tc, lc and
    // mc "0.00". The three percentage boxes keep their texts until the next
    // tick or untick (on the first copy, the "0.00" they start with).
    void reset(const WorkSheet& sheet);
    // The user ticked a line. Only material and labour lines keep a tick:
    // answers whether the line may keep it (false for any other line, and
    // the boxes don't change).
    bool tick(const WorkSheetLine& line);
    // The user unticked a line: its money comes off the completed amounts.
    // Percentage Complete is written to thousandths (0.00 when the copy has
    // no money); the labour and material percentages are worked out again
    // as a tick works them out. Lines other than material and labour lines
    // change nothing.
    void untick(const WorkSheetLine& line);

    const CompletionBoxes& boxes() const { return boxes_; }

private:
    double totalSum_ = 0, labourSum_ = 0, materialSum_ = 0;
    double completeSum_ = 0, labourComplete_ = 0, materialComplete_ = 0;
    CompletionBoxes boxes_{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"};
};

// A completed amount: plain digits followed by ".00" (67 -> "67.00", 0 -> "0.00").
std::string completedText(double amount);
// `part` as a percentage of `whole` in hundredths text, cut to whole
// hundredths of a percent, the quotient held as number text between the
// steps. With a whole of 0 nothing is worked out: the box's text `shown`
// is written again in the same form ("0.00" -> ".00", "40.00" stays).
std::string sharePercentText(double part, double whole, const std::string& shown);
// A whole number of thousandths as text: at least three digits, the point
// before the last three (32843 -> "32.843", 500 -> ".500", 0 -> ".000").
std::string thousandthsText(double thousandths);

}  // namespace brevan::reports
