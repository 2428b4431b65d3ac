// The observer list every observed model object shares.
#include "common/observers.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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
    Watch first = subject.observe([&](const std::string& s) { heard.push_back("first " + s); });
    {
        Watch second(subject, [&](const std::string& s) { heard.push_back("second " + s); });
        subject.say("a");
    }
    subject.say("b");
    first.forget();
    first.forget();  // twice: nothing more happens
    subject.say("c");
    EXPECT_EQ(heard, (std::vector<std::string>{"first a", "second a", "first b"}));
}

// An observer that hears a notice may end another's watch (a window that
// closes another) or start one: the one forgotten hears nothing more, not
// even the notice being told; the one that came hears the next notice.
TEST(Observers, AWatchForgottenDuringANoticeHearsNoMoreOfIt) {
    Subject subject;
    std::vector<std::string> heard;
    std::unique_ptr<Watch> late, added;
    Watch closer(subject, [&](const std::string& s) {
        heard.push_back("closer " + s);
        late.reset();
        if (!added)
            added = std::make_unique<Watch>(subject, [&](const std::string& t) { heard.push_back("added " + t); });
    });
    late = std::make_unique<Watch>(subject, [&](const std::string& s) { heard.push_back("late " + s); });
    subject.say("a");
    subject.say("b");
    EXPECT_EQ(heard, (std::vector<std::string>{"closer a", "closer b", "added b"}));
}

// An observer may forget itself while it hears; the list it was called
// from stays whole.
TEST(Observers, AnObserverMayForgetItselfWhileItHears) {
    Subject subject;
    int heard = 0;
    Watch self;
    self = subject.observe([&](const std::string&) {
        ++heard;
        self.forget();
    });
    subject.say("a");
    subject.say("b");
    EXPECT_EQ(heard, 1);
}

// A watch moves: the observer stays with the watch it moved to, and a watch
// given another observer forgets the one it held.
TEST(Observers, AWatchMovedKeepsItsObserverAndOneGivenAnotherForgetsItsOwn) {
    Subject subject;
    std::vector<std::string> heard;
    Watch held;
    {
        Watch made = subject.observe([&](const std::string& s) { heard.push_back("first " + s); });
        held = std::move(made);
    }  // the watch moved from goes; the observer stays
    subject.say("a");
    held = subject.observe([&](const std::string& s) { heard.push_back("second " + s); });
    subject.say("b");
    {
        const Watch moved(std::move(held));
        held = Watch();  // the watch moved from has nothing to forget
        subject.say("c");
    }
    subject.say("d");
    EXPECT_EQ(heard, (std::vector<std::string>{"first a", "second b", "second c"}));
}

// A watch that outlives what it observed has nothing left to forget: not the
// observer of another object made in its place.
TEST(Observers, AWatchThatOutlivesItsSubjectForgetsNothingElse) {
    std::optional<Subject> subject;
    subject.emplace();
    int first = 0, second = 0;
    Watch old(*subject, [&](const std::string&) { ++first; });
    subject.emplace();  // another in the same place
    const Watch now(*subject, [&](const std::string&) { ++second; });
    old.forget();
    subject->say("a");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace brevan
