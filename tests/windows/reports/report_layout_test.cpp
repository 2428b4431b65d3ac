// The report window's lists fit the window's inside: the last line and the
// scroll bars stay in view, and the lists follow the window when it is
// resized.
#include "support/app_fixture.h"
#include "model/reports/project_fixture.h"

namespace brevan::testing {
namespace {

using forms::user::clickMenu;

class ReportLayout : public AppTest {
protected:
    void SetUp() override {
        writeSettingsFor(data, "1");
        start();
        openFirstProject();
        reports::fixture::writeProject(tmp, "Data/Brevan/");
    }
    Reports& reports() { return forms::form<Reports>(); }
};

// Whether c lies inside the window's inside, a margin of 120 twips on the
// left and below, 60 on the right.
::testing::AssertionResult fitsInside(Reports& r, forms::Control& c) {
    const int right = c.left() + c.width(), bottom = c.top() + c.height();
    if (c.left() < 0 || c.top() < 0 || c.width() <= 0 || c.height() <= 0)
        return ::testing::AssertionFailure() << c.name() << " has no room";
    if (right > r.scaleWidth() - 60 || bottom > r.scaleHeight() - 120)
        return ::testing::AssertionFailure() << c.name() << " reaches " << right << " x " << bottom
                                             << " in an inside of " << r.scaleWidth() << " x " << r.scaleHeight();
    return ::testing::AssertionSuccess();
}

TEST_F(ReportLayout, TheListsFitTheWindowsInsideAndFollowItsSize) {
    clickMenu(main().RecapSheet);
    Reports& r = reports();
    ASSERT_TRUE(r.Reporter.visible());
    struct Size {
        const char* what;
        int width, height;  // the window's, twips; 0: as it starts
        bool byUser;        // resized by the user (the inside reported by the screen)
    };
    const Size sizes[] = {
        {"as the window starts", 0, 0, false},
        {"made larger", 14000, 9000, false},
        {"made smaller", 6000, 4000, false},
        {"resized by the user", 0, 0, true},
    };
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.what);
        if (s.byUser)
            run([&] { r.userResized(11000, 7000); });
        else if (s.width)
            run([&] { r.move(r.left(), r.top(), s.width, s.height); });
        if (!s.byUser) {
            EXPECT_EQ(r.width(), s.width ? s.width : 9465);
        }
        for (forms::Control* c :
             {static_cast<forms::Control*>(&r.Reporter), static_cast<forms::Control*>(&r.Reporter1)}) {
            EXPECT_TRUE(fitsInside(r, *c));
            // the list takes the whole width and reaches to the margin below
            EXPECT_EQ(c->width(), r.scaleWidth() - 180) << c->name();
            EXPECT_EQ(c->top() + c->height(), r.scaleHeight() - 120) << c->name();
        }
        EXPECT_TRUE(fitsInside(r, r.Frame1));
        // the totals frame holds its last boxes whole, from the window's
        // starting size up
        if (r.width() >= 9465) {
            for (forms::TextBox* box : {&r.mpText, &r.lpText, &r.pcText}) {
                EXPECT_LE(box->left() + box->width(), r.Frame1.width()) << box->name();
            }
        }
        EXPECT_EQ(r.Reporter.top(), 480);
        // the office copy's list starts where the totals frame ends
        EXPECT_EQ(r.Reporter1.top(), r.Frame1.top() + r.Frame1.height() - 15);
    }
}

}  // namespace
}  // namespace brevan::testing
