#pragma once
// A plan view without a screen: it keeps the values the plan window sets,
// "opens" any existing file, "saves" by copying the file shown, and lets
// tests play the user's part on the plan (draw a line, change the mark
// count, scroll, turn a page).
#include <array>
#include <string>
#include <vector>

#include "platform/viewer/plan_view.h"

namespace brevan::viewer {

class HeadlessPlanView final : public PlanView {
public:
    void setEvents(PlanViewEvents* events) override { events_ = events; }

    void setStartupSize(double size) override { startupSize_ = size; }
    void setDrawMode(int mode) override;
    int drawMode() const override { return drawMode_; }
    void setUnitName(const std::string& name) override { unitName_ = name; }
    std::string unitName() const override { return unitName_; }
    void setUnitSystem(int system) override { unitSystem_ = system; }
    void setPenColor(unsigned rgb) override { penColor_ = rgb; }
    void setPenWidth(double points) override { penWidth_ = points; }
    void setMarkColor(unsigned rgb) override { markColor_ = rgb; }
    void setZoomPercent(int percent) override { zoomPercent_ = percent; }
    int zoomPercent() const override { return zoomPercent_; }
    void setCurrentPage(int page) override;
    int currentPage() const override { return currentPage_; }
    int pageCount() const override { return pageCount_; }

    bool openFile(const std::string& path, const std::string& password) override;
    std::string openError() const override { return openError_; }
    std::string documentPath() const override { return openedPath; }
    bool saveAs(const std::string& path) override;
    std::string saveMessage() const override { return saveMessage_; }
    void redraw() override { ++redraws_; }
    void printOut() override { ++printouts_; }
    double parseScale(const std::string& text) const override;
    void removeLastMark() override;

    int scrollPosition(int bar) const override;
    void setScrollPosition(int bar, int position) override;

    std::string infoText() const override { return infoText_; }

    // ---- what tests look at and do ---------------------------------------
    std::string openedPath;                // the document shown
    std::vector<std::string> openedPaths;  // every document opened, in order
    std::vector<std::string> savedPaths;   // every SaveAs, in order
    int marks = 0;                         // marks drawn and not removed
    int countMarks = 0;                    // of them, the marks of the current count
    std::vector<double> lineWidths;        // the pen width of each line drawn, in order
    double startupSize() const { return startupSize_; }
    int unitSystem() const { return unitSystem_; }
    unsigned penColor() const { return penColor_; }
    double penWidth() const { return penWidth_; }
    unsigned markColor() const { return markColor_; }
    int redraws() const { return redraws_; }
    int printouts() const { return printouts_; }
    void setPageCountForTests(int pages) { pageCount_ = pages; }
    // The next openFile fails as for a file that is no PDF, saying why.
    bool refuseNextOpen = false;
    std::string refusal;
    // The next saveAs fails as for a folder that cannot be written.
    bool failNextSave = false;
    // What the next saveAs has to tell the user (with failNextSave: why it
    // failed).
    std::string nextSaveMessage;
    void setInfoText(std::string text) { infoText_ = std::move(text); }

    // The user draws a line of a paper length; returns what the handler
    // wrote back into the by-reference arguments.
    std::pair<double, std::string> drawLine(double paperLength, bool isVirtual = false);
    // The user adds or removes count marks.
    void setCircleCount(int count);
    // The user scrolls one of the bars.
    void userScroll(int bar, int position);
    // The user turns the wheel with Ctrl held, steps notches (negative: out).
    void userZoomWheel(int steps);

private:
    PlanViewEvents* events_ = nullptr;
    double startupSize_ = 0;
    int drawMode_ = kReleased;
    std::string unitName_ = "feet";
    int unitSystem_ = kFeet;
    unsigned penColor_ = 0x0000FF;
    double penWidth_ = 1;
    unsigned markColor_ = 0x0000FF;
    int zoomPercent_ = 100;
    int currentPage_ = 1;
    int pageCount_ = 0;
    std::array<int, 3> scroll_{0, 0, 0};
    std::string infoText_;
    int redraws_ = 0;
    int printouts_ = 0;
    std::string saveMessage_;
    std::string openError_;
};

}  // namespace brevan::viewer
