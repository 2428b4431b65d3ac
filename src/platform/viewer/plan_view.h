#pragma once
// The plan viewer as the plan window sees it: a view that shows a PDF plan
// with page thumbnails, measures lines and counts marks, and saves and
// prints the marked document. The program has a headless stand-in (tests)
// and the real viewer on Poppler and qpdf (the Qt build).
#include <functional>
#include <memory>
#include <string>

namespace brevan::viewer {

// What the view reports, on the user-interface thread. Arguments passed by
// reference carry the handler's answer back to the view.
class PlanViewEvents {
public:
    virtual ~PlanViewEvents() = default;
    virtual void beforeModeChange(int /*newMode*/, bool& /*cancel*/) {}
    // The user begins to draw a line: the handler may set the pen it is
    // drawn with.
    virtual void lineStarting() {}
    virtual void lineMeasured(double& /*length*/, std::string& /*units*/, bool /*isVirtualLine*/) {}
    virtual void modeChanged(int /*newMode*/, int /*oldMode*/) {}
    virtual void pageChanged(int /*newPage*/, int /*oldPage*/) {}
    virtual void circleCountChanged(int /*circleCount*/) {}
    virtual void scrolled(int /*scrollBarType*/) {}
    // The user turned the mouse wheel with Ctrl held over the plan: steps
    // notches away from the user (zoom in) or, negative, towards (zoom out).
    // The handler zooms the view; without one the view zooms itself.
    virtual bool zoomWheel(int /*steps*/) { return false; }
};

enum DrawMode : int { kReleased = 0, kMeasureLines = 1, kCountMarks = 2 };
enum UnitSystem : int { kFeet = 0, kCentimetres = 1, kMillimetres = 2 };

class PlanView {
public:
    virtual ~PlanView() = default;

    virtual void setEvents(PlanViewEvents* events) = 0;

    virtual void setStartupSize(double size) = 0;
    virtual void setDrawMode(int mode) = 0;
    virtual int drawMode() const = 0;
    virtual void setUnitName(const std::string& name) = 0;
    virtual std::string unitName() const = 0;
    virtual void setUnitSystem(int system) = 0;
    virtual void setPenColor(unsigned rgb) = 0;  // red in the low byte
    virtual void setPenWidth(double points) = 0;
    virtual void setMarkColor(unsigned rgb) = 0;
    virtual void setZoomPercent(int percent) = 0;
    virtual int zoomPercent() const = 0;
    virtual void setCurrentPage(int page) = 0;
    virtual int currentPage() const = 0;
    virtual int pageCount() const = 0;

    // Opens a document; false when it cannot be read (the view then keeps
    // what it showed).
    virtual bool openFile(const std::string& path, const std::string& password) = 0;
    // Why the last openFile failed, for the user: "<file> could not be
    // opened as a plan: <reason>." ("" when it did not fail, or the view
    // cannot tell).
    virtual std::string openError() const { return {}; }
    // The path of the document shown, "" when none is.
    virtual std::string documentPath() const = 0;
    // Writes the document with its marks; false on failure.
    virtual bool saveAs(const std::string& path) = 0;
    // What the last saveAs has to tell the user beyond "could not write":
    // why it wrote nothing (another copy of the program held the plan), or
    // what it did that the user should know of (the file had been replaced
    // by another). "" for nothing.
    virtual std::string saveMessage() const { return {}; }
    virtual void redraw() = 0;
    virtual void printOut() = 0;
    // The value of a scale text: "3/8" is .375, "1 1/2" is 1.5; 0 for a text
    // that is no scale.
    virtual double parseScale(const std::string& text) const = 0;
    virtual void removeLastMark() = 0;

    // Scroll bars 0, 1 and 2; a position read is accepted when written back.
    virtual int scrollPosition(int bar) const = 0;
    virtual void setScrollPosition(int bar, int position) = 0;

    virtual std::string infoText() const = 0;
};

}  // namespace brevan::viewer
