/*
 * Converts the plan lines of a project information record into typed page and zoom values and back
 * again. Canonical text is rebuilt from the numbers, and any other text is kept so it writes back
 * unchanged. Two values must compare equal exactly when they write the same text, because the
 * document tells observers only when the plan state differs.
 */
#include "model/project/plan_state.h"

#include <charconv>

#include "common/numbers.h"

namespace brevan::project {

namespace {

// A whole number that is all of text, in the form std::to_string gives it.
std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars rejects a sign or spaces and stops at a slash. The std::to_string comparison then
    // rejects leading zeros: "03" parses to 3, but "3" is not "03", so the answer is none.
    if (error != std::errc() || at != end || std::to_string(value) != text) return std::nullopt;
    return value;
}

}  // namespace

PlanPage PlanPage::fromText(std::string_view text) {
    if (text.empty()) return {};
    const std::size_t slash = text.find('/');
    if (slash != std::string_view::npos) {
        const std::optional<int> number = wholeNumber(text.substr(0, slash));
        const std::optional<int> count = wholeNumber(text.substr(slash + 1));
        // Only when both parts are canonical is the page built without a kept text. "3/12" gives
        // page 3 of 12, and text() rebuilds "3/12".
        if (number && count) return PlanPage(*number, *count);
    }
    // Kept as read; its page is the leading number, as the page box reads one.
    PlanPage page(roundToInt(numericValue(text)),
                  slash == std::string_view::npos ? 0 : roundToInt(numericValue(text.substr(slash + 1))));
    // For "03/12" the count comes from "12", and for "3" (no slash) the count is 0. The text
    // itself is what text() answers from then on.
    page.asRead_ = std::string(text);
    return page;
}

std::string PlanPage::text() const {
    if (!asRead_.empty()) return asRead_;
    if (!place_) return {};
    return std::to_string(place_->number) + "/" + std::to_string(place_->count);
}

ZoomLevel ZoomLevel::fromText(std::string_view text) {
    if (text.empty()) return {};
    double level = numericValue(text);
    if (level != level) level = 0;  // never a NaN: a level equals itself
    ZoomLevel zoom(level);
    // A text that numberText gives back unchanged keeps no copy. A level read as "2" therefore
    // equals ZoomLevel(2).
    if (numberText(level) != text) zoom.asRead_ = std::string(text);
    return zoom;
}

std::string ZoomLevel::text() const {
    if (!asRead_.empty()) return asRead_;
    return level_ ? numberText(*level_) : std::string();
}

PlanState planStateOf(const ProjectInfo& info) {
    PlanState plan;
    plan.location = info.planLocation;
    plan.page = PlanPage::fromText(info.pageText);
    plan.zoom = ZoomLevel::fromText(info.zoomLevel);
    plan.scale = Scale{info.scale1, info.scale2, info.scaleUnit};
    plan.scroll = info.scrollPositions;
    for (double& position : plan.scroll)
        if (position != position) position = 0;  // never a NaN: a state equals itself
    return plan;
}

void recordPlan(const PlanState& plan, ProjectInfo& info) {
    info.planLocation = plan.location;
    info.pageText = plan.page.text();
    info.zoomLevel = plan.zoom.text();
    info.scale1 = plan.scale.paper;
    info.scale2 = plan.scale.feet;
    info.scaleUnit = plan.scale.unit;
    info.scrollPositions = plan.scroll;
}

}  // namespace brevan::project
