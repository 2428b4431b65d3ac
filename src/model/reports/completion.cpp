/*
 * Keeps running completed amounts for the office copy of the work sheet and rewrites the summary
 * box texts from them. reset copies the sheet's total, labour and material sums and zeros the
 * completed amounts. tick and untick then add or take off one priced line's money and recompute
 * every affected box from the running sums. The percentages divide by the sums reset stored, so
 * reset has to run on each new sheet before its lines are ticked.
 */
#include "model/reports/completion.h"

#include <cmath>

#include "common/numbers.h"
#include "model/reports/cost_model.h"

namespace brevan::reports {

namespace {

// Only material and labour lines carry money that counts toward completion; every other kind is
// ignored by tick and untick.
bool isPriced(const WorkSheetLine& line) { return line.kind == LineKind::Material || line.kind == LineKind::Labour; }

}  // namespace

// The cents are written as ".00" whatever the amount holds, so 67 gives "67.00".
std::string completedText(double amount) { return numberText(amount) + ".00"; }

std::string sharePercentText(double part, double whole, const std::string& shown) {
    // With no whole to divide by, the box's own text is read back, scaled to hundredths and
    // rewritten: "40.00" -> 4000 -> "40.00".
    if (whole == 0) return eupText(intFloor(numericValue(shown) * 100));
    const double share = round15(part * 100 / whole);
    // Example: part 1642, whole 5000 gives 32.84, times 100 is 3284, cut to "32.84".
    return eupText(intFloor(share * 100));
}

std::string thousandthsText(double thousandths) { return fixedPointText(thousandths, 3); }

void Completion::reset(const WorkSheet& sheet) {
    totalSum_ = sheet.totalSum;
    labourSum_ = sheet.labourSum;
    materialSum_ = sheet.materialSum;
    completeSum_ = 0;
    labourComplete_ = 0;
    materialComplete_ = 0;
    // pc, lp and mp keep their texts here; a later percentage over a zero sum rewrites whatever
    // they hold.
    boxes_.tc = boxes_.lc = boxes_.mc = "0.00";
}

bool Completion::tick(const WorkSheetLine& line) {
    if (!isPriced(line)) return false;
    const double amount = line.money;
    completeSum_ = completeSum_ + amount;
    boxes_.tc = completedText(completeSum_);
    // The overall percentage cut to hundredths; 0 when there is no total.
    const double percentDone = totalSum_ == 0 ? 0 : intFloor(completeSum_ * 100 / totalSum_ * 100);
    // Example: 1642 complete of 5000 gives 32.84 percent, times 100 is 3284, written "32.84".
    boxes_.pc = eupText(percentDone);
    // The material percentage from the material completed so far ...
    boxes_.mp = sharePercentText(materialComplete_, materialSum_, boxes_.mp);
    // ... then the line's own part.
    if (line.kind == LineKind::Labour) {
        // The line's money goes to the labour running sum, and only the labour boxes change in
        // this branch.
        labourComplete_ = labourComplete_ + amount;
        boxes_.lc = completedText(labourComplete_);
        boxes_.lp = sharePercentText(labourComplete_, labourSum_, boxes_.lp);
    } else {
        materialComplete_ = materialComplete_ + amount;
        boxes_.mc = completedText(materialComplete_);
        boxes_.mp = sharePercentText(materialComplete_, materialSum_, boxes_.mp);
    }
    // True tells the caller the line may keep its tick.
    return true;
}

void Completion::untick(const WorkSheetLine& line) {
    if (!isPriced(line)) return;
    const double amount = line.money;
    // The running sum may go below zero if a line comes off that was never added.
    completeSum_ = completeSum_ - amount;
    boxes_.tc = completedText(completeSum_);
    // The overall percentage cut to thousandths; "0.00" when there is no total.
    boxes_.pc = totalSum_ == 0 ? std::string("0.00") : thousandthsText(intFloor(completeSum_ * 100 / totalSum_ * 1000));
    // The labour and material percentages as a tick works them out.
    if (line.kind == LineKind::Labour) {
        labourComplete_ = labourComplete_ - amount;
        boxes_.lc = completedText(labourComplete_);
        // Labour percentage is rewritten only when a labour line comes off.
        boxes_.lp = sharePercentText(labourComplete_, labourSum_, boxes_.lp);
    } else {
        materialComplete_ = materialComplete_ - amount;
        boxes_.mc = completedText(materialComplete_);
    }
    // The material percentage is rewritten after either branch, so it follows materialComplete_
    // even when a labour line is unticked.
    boxes_.mp = sharePercentText(materialComplete_, materialSum_, boxes_.mp);
}

}  // namespace brevan::reports
