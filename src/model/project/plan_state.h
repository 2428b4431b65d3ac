#pragma once
// The plan of the open project as typed values: the plan shown, its page,
// the zoom level and the drawing scale. The plan window shows them; the
// project information file records them, its lines made from these values
// when it is written and read into them when it is loaded.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/app/project_info.h"

namespace brevan::project {

// The page shown and the plan's number of pages; the page box and the
// information file write it "3/12". A text read in another form ("03/12",
// "3", "x") is kept as it was read: it is shown and written back so until
// the page changes, and its number is its leading number ("x" is page 0).
class PlanPage {
public:
    PlanPage() = default;  // no page (an empty box)
    PlanPage(int number, int count) : place_(Place{number, count}) {}
    // The page a box or a file writes: "" is no page.
    static PlanPage fromText(std::string_view text);

    bool isSet() const { return place_.has_value(); }
    int number() const { return place_ ? place_->number : 0; }
    int count() const { return place_ ? place_->count : 0; }
    // "<number>/<count>", the text it was read as, or "" for no page.
    std::string text() const;
    bool operator==(const PlanPage&) const = default;

private:
    struct Place {
        int number = 0;
        int count = 0;
        bool operator==(const Place&) const = default;
    };
    std::optional<Place> place_;
    std::string asRead_;  // only where the text is not "<number>/<count>"
};

// A zoom level, 1 and up (typed levels may be anything). Given as a number
// it is written as the number ("2", "2.5"); read from a file or typed in a
// form of its own ("02", " 4", "x"), it keeps that text until it changes,
// and its level is the text's leading number ("x" is 0).
class ZoomLevel {
public:
    ZoomLevel() = default;  // no zoom level (an empty box)
    explicit ZoomLevel(double level) : level_(level) {}
    // The zoom level a box or a file writes: "" is none.
    static ZoomLevel fromText(std::string_view text);

    bool isSet() const { return level_.has_value(); }
    double level() const { return level_.value_or(0.0); }  // none reads 0, as an empty box does
    std::string text() const;
    bool operator==(const ZoomLevel&) const = default;

private:
    std::optional<double> level_;
    std::string asRead_;  // only where the text is not the level's own
};

// The drawing scale as chosen from the scale menu or typed: the length on
// paper ("1/4", "1 1/2", "3"), the feet it stands for ("1", "20") and the
// unit label between the two boxes ("\" =             '", "mm =  ft").
// Kept exactly as typed: a measurement reads its numbers from these texts,
// and the information file records them so.
struct Scale {
    std::string paper;
    std::string feet;
    std::string unit;
    bool operator==(const Scale&) const = default;
};

// The plan of the open project.
struct PlanState {
    std::string location;  // the plan's full path; "" for none
    PlanPage page;
    ZoomLevel zoom;
    Scale scale;
    // Where the plan view was scrolled (its three bars), as the project
    // recorded it: written back as read until the plan view, showing the
    // project's plan, reports others.
    std::array<double, 3> scroll{0, 0, 0};
    bool operator==(const PlanState&) const = default;
};

// The plan lines of an information file as typed values, and the lines
// written from them.
PlanState planStateOf(const ProjectInfo& info);
void recordPlan(const PlanState& plan, ProjectInfo& info);

}  // namespace brevan::project
