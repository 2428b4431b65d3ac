#include "reports/model/completion.h"

#include "common/numbers.h"
#include "reports/model/cost_model.h"

namespace brevan::reports {

namespace {

bool isPriced(const WorkSheetLine& line) { return line.kind == LineKind::Material || line.kind == LineKind::Labour; }

// The overall percentage complete: CompleteSum x 100 / TotalSum, cut to
// whole hundredths; 0 when there is no total.
std::string overallPercentText(double complete, double total) {
    if (total == 0) return eupText(0);
    double percentDone = complete * 100 / total;
    percentDone = intFloor(percentDone * 100);
    return eupText(percentDone);
}

}  // namespace

std::string completedText(double amount) { return numberText(amount) + ".00"; }

std::string sharePercentText(double part, double whole) {
    if (whole == 0) return eupText(0);
    const double share = round15(part * 100 / whole);
    return eupText(intFloor(share * 100));
}

void Completion::reset(const WorkSheet& sheet) {
    totalSum_ = sheet.totalSum;
    labourSum_ = sheet.labourSum;
    materialSum_ = sheet.materialSum;
    completeSum_ = 0;
    labourComplete_ = 0;
    materialComplete_ = 0;
    boxes_ = CompletionBoxes{"0.00", "0.00", "0.00", ".00", ".00", ".00"};
}

bool Completion::tick(const WorkSheetLine& line) {
    if (!isPriced(line)) return false;
    update(line, line.money);
    return true;
}

void Completion::untick(const WorkSheetLine& line) {
    if (!isPriced(line)) return;
    update(line, -line.money);
}

// A tick adds the line's money, an untick takes it away; both then work out
// every box they touch from the sums.
void Completion::update(const WorkSheetLine& line, double amount) {
    completeSum_ = completeSum_ + amount;
    boxes_.tc = completedText(completeSum_);
    boxes_.pc = overallPercentText(completeSum_, totalSum_);
    // The material percentage from the material completed so far ...
    boxes_.mp = sharePercentText(materialComplete_, materialSum_);
    // ... then the line's own part.
    if (line.kind == LineKind::Labour) {
        labourComplete_ = labourComplete_ + amount;
        boxes_.lc = completedText(labourComplete_);
        boxes_.lp = sharePercentText(labourComplete_, labourSum_);
    } else {
        materialComplete_ = materialComplete_ + amount;
        boxes_.mc = completedText(materialComplete_);
        boxes_.mp = sharePercentText(materialComplete_, materialSum_);
    }
}

}  // namespace brevan::reports
