#pragma once
// Calendar dates and the date text the program shows and stores:
// two-digit month, two-digit day and four-digit year joined by hyphens.
#include <memory>
#include <string>

namespace brevan {

struct Date {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
};

// "MM-DD-YYYY"
std::string dateText(const Date& d);

// The source of today's date. The program uses the system clock; tests
// put a fixed date in its place.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Date today() const = 0;
};

class SystemClock final : public Clock {
public:
    Date today() const override;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(Date d) : date_(d) {}
    Date today() const override { return date_; }
    void set(Date d) { date_ = d; }

private:
    Date date_;
};

}  // namespace brevan
