// The observer list every observed model object shares.
#include "common/observers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brevan {
namespace {

class Subject : public Observed<const std::string&> {
public:
    void say(const std::string& what) { tell(what); }
};

TEST(Observers, EachHearsInTheOrderItCameUntilItIsForgotten) {
    Subject subject;
    std::vector<std::string> heard;
    const std::size_t first = subject.observe([&](const std::string& s) { heard.push_back("first " + s); });
    {
        Watch<Subject> second(subject, [&](const std::string& s) { heard.push_back("second " + s); });
        subject.say("a");
    }
    subject.say("b");
    subject.forget(first);
    subject.forget(first);  // twice: nothing more happens
    subject.say("c");
    EXPECT_EQ(heard, (std::vector<std::string>{"first a", "second a", "first b"}));
}

// An observer that hears a notice may end another's watch (a window that
// closes another) or start one: the one forgotten hears nothing more, not
// even the notice being told; the one that came hears the next notice.
TEST(Observers, AWatchForgottenDuringANoticeHearsNoMoreOfIt) {
    Subject subject;
    std::vector<std::string> heard;
    std::unique_ptr<Watch<Subject>> late, added;
    Watch<Subject> closer(subject, [&](const std::string& s) {
        heard.push_back("closer " + s);
        late.reset();
        if (!added)
            added =
                std::make_unique<Watch<Subject>>(subject, [&](const std::string& t) { heard.push_back("added " + t); });
    });
    late = std::make_unique<Watch<Subject>>(subject, [&](const std::string& s) { heard.push_back("late " + s); });
    subject.say("a");
    subject.say("b");
    EXPECT_EQ(heard, (std::vector<std::string>{"closer a", "closer b", "added b"}));
}

// An observer may forget itself while it hears; the list it was called
// from stays whole.
TEST(Observers, AnObserverMayForgetItselfWhileItHears) {
    Subject subject;
    int heard = 0;
    std::size_t self = 0;
    self = subject.observe([&](const std::string&) {
        ++heard;
        subject.forget(self);
    });
    subject.say("a");
    subject.say("b");
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace brevan
