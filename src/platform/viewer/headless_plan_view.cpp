/*
 * Carries out the screenless plan view: changes with a handler to tell (draw mode, page, marks,
 * scrolling, zoom) go through events_, and the user actions tests play call the same handler.
 * Opening resets marks and countMarks; drawing raises marks only.
 */
#include "platform/viewer/headless_plan_view.h"

#include "platform/files/paths.h"
#include "platform/viewer/scale_text.h"

namespace brevan::viewer {

// beforeModeChange may set cancel; then the mode stays and modeChanged is not sent.
void HeadlessPlanView::setDrawMode(int mode) {
    if (mode == drawMode_) return;
    bool cancel = false;
    if (events_) events_->beforeModeChange(mode, cancel);
    if (cancel) return;
    int old = drawMode_;
    drawMode_ = mode;
    if (events_) events_->modeChanged(mode, old);
}

void HeadlessPlanView::setCurrentPage(int page) {
    // With pageCount_ 3, page 0 or 4 changes nothing and sends no event.
    if (pageCount_ <= 0 || page < 1 || page > pageCount_ || page == currentPage_) return;
    int old = currentPage_;
    currentPage_ = page;
    if (events_) events_->pageChanged(page, old);
}

bool HeadlessPlanView::openFile(const std::string& path, const std::string&) {
    openError_.clear();
    // A missing file fails before refuseNextOpen is used, so the refusal waits for an existing
    // file.
    if (!files::fileExists(path)) return false;
    if (refuseNextOpen) {
        refuseNextOpen = false;
        openError_ = refusal;
        return false;
    }
    openedPath = path;
    openedPaths.push_back(path);
    if (pageCount_ <= 0) pageCount_ = 1;
    currentPage_ = 1;
    marks = countMarks = 0;
    return true;
}

bool HeadlessPlanView::saveAs(const std::string& path) {
    // The message is taken even when the save fails, so saveMessage can say why.
    saveMessage_ = std::move(nextSaveMessage);
    nextSaveMessage.clear();
    if (openedPath.empty()) return false;
    if (failNextSave) {
        failNextSave = false;
        return false;
    }
    savedPaths.push_back(path);
    return true;
}

double HeadlessPlanView::parseScale(const std::string& text) const { return parseScaleText(text); }

void HeadlessPlanView::removeLastMark() {
    if (marks <= 0) return;
    --marks;
    // the count marks were set last but for the lines drawn after them
    if (countMarks > marks) {
        countMarks = marks;
        if (events_) events_->circleCountChanged(countMarks);
    }
}

int HeadlessPlanView::scrollPosition(int bar) const {
    // Bars outside 0..2 read 0; writes to them are dropped.
    return bar >= 0 && bar < 3 ? scroll_[static_cast<std::size_t>(bar)] : 0;
}

void HeadlessPlanView::setScrollPosition(int bar, int position) {
    if (bar >= 0 && bar < 3) scroll_[static_cast<std::size_t>(bar)] = position;
}

std::pair<double, std::string> HeadlessPlanView::drawLine(double paperLength, bool isVirtual) {
    if (events_ && !isVirtual) events_->lineStarting();
    ++marks;
    if (!isVirtual) lineWidths.push_back(penWidth_);
    double length = paperLength;
    std::string units = unitName_;
    if (events_) events_->lineMeasured(length, units, isVirtual);
    return {length, units};
}

void HeadlessPlanView::setCircleCount(int count) {
    marks = count;
    countMarks = count;
    if (events_) events_->circleCountChanged(count);
}

void HeadlessPlanView::userZoomWheel(int steps) {
    // With no handler, or zoomWheel returning false, each notch moves 10 percent: 3 steps from 100
    // give 130.
    if (!events_ || !events_->zoomWheel(steps)) zoomPercent_ += 10 * steps;
}

void HeadlessPlanView::userScroll(int bar, int position) {
    setScrollPosition(bar, position);
    if (events_) events_->scrolled(bar);
}

}  // namespace brevan::viewer
