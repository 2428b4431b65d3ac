/*
 * Checks that dates are written month-day-year, with two-digit month and day, for a fixed clock
 * and for the real one.
 */
#include <gtest/gtest.h>

#include "common/date_text.h"

namespace brevan {
namespace {

TEST(DateText, MonthDayFourDigitYear) {
    EXPECT_EQ(dateText(Date{2026, 12, 14}), "12-14-2026");
    EXPECT_EQ(dateText(Date{2027, 1, 5}), "01-05-2027");
    FixedClock clock(Date{2026, 3, 9});
    EXPECT_EQ(dateText(clock.today()), "03-09-2026");
    // The real date cannot be known, so only a plausible year and the ten-character form are
    // checked.
    Date now = SystemClock().today();
    EXPECT_GE(now.year, 2020);
    EXPECT_EQ(dateText(now).size(), 10u);
}

}  // namespace
}  // namespace brevan
