/*
 * Formats a Date as MM-DD-YYYY with zero-padded fields and reads today's date in the local time
 * zone from the system clock.
 */
#include "common/date_text.h"

#include <ctime>

namespace brevan {

namespace {
void appendPadded(std::string& out, int value, int width) {
    // The sign goes before the padding: a year of -5 gives "-0005"; wider values are never cut, so
    // a year of 12345 stays five digits.
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}
}  // namespace

std::string dateText(const Date& d) {
    std::string out;
    appendPadded(out, d.month, 2);
    out += '-';
    appendPadded(out, d.day, 2);
    out += '-';
    appendPadded(out, d.year, 4);
    return out;
}

Date SystemClock::today() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's tm; tm_year counts from 1900 and tm_mon from 0, hence the
    // corrections below.
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace brevan
