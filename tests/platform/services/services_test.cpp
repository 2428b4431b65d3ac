// The scripted doubles and the service functions that window code calls.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/services/scripted.h"
#include "platform/services/services.h"

namespace brevan {
namespace {

using services::Answer;
using services::Buttons;

// Only YesNo boxes take an answer from the script, in the order given. The plain box answers Ok
// and leaves Yes queued for the next box, and once the script is used up a YesNo box answers No.
TEST(MessageBoxDouble, RecordsEveryTextAndAnswersYesNoFromTheScript) {
    services::Doubles d;
    d.messages.answer(Answer::Yes);
    d.messages.answer(Answer::No);
    EXPECT_EQ(services::msgBox("Project is locked."), Answer::Ok);
    EXPECT_EQ(services::msgBox("Delete 01-2503001\rLobby ?", Buttons::YesNo), Answer::Yes);
    EXPECT_EQ(services::msgBox("Delete again ?", Buttons::YesNo), Answer::No);
    EXPECT_EQ(services::msgBox("unscripted ?", Buttons::YesNo), Answer::No);
    // Every text is recorded with its buttons, whether it was scripted or not.
    EXPECT_EQ(d.messages.texts(), (std::vector<std::string>{"Project is locked.", "Delete 01-2503001\rLobby ?",
                                                            "Delete again ?", "unscripted ?"}));
    EXPECT_EQ(d.messages.shown()[1].buttons, Buttons::YesNo);
}

// At endDoc, the lines printed so far become one document, each keeping the font that was set when
// it was printed. An endDoc with nothing printed since adds no document, and a line printed
// afterwards stays in the open document.
TEST(PrinterDouble, KeepsLinesWithTheirFontPerDocument) {
    services::Doubles d;
    auto& p = services::printer();
    p.setFontName("MS Gothic");
    p.setFontSize(10);
    p.printLine("header");
    p.setFontSize(12);
    p.printLine("");
    p.endDoc();
    p.endDoc();  // nothing printed since: no document
    p.printLine("next");
    ASSERT_EQ(d.printer.documents().size(), 1u);
    const auto& doc = d.printer.documents()[0];
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc[0].fontName, "MS Gothic");
    EXPECT_EQ(doc[0].fontSize, 10);
    EXPECT_EQ(doc[1].fontSize, 12);
    EXPECT_EQ(d.printer.open().size(), 1u);

    // An unavailable printer refuses both a line and endDoc.
    d.printer.setAvailable(false);
    EXPECT_FALSE(p.printLine("lost"));
    EXPECT_FALSE(p.endDoc());
}

TEST(Services, ClipboardScreenFolderDateAndYield) {
    services::Doubles d;
    services::clipboard().setText("a\r\nb\r\n");
    EXPECT_EQ(services::clipboard().text(), "a\r\nb\r\n");
    services::clipboard().clear();
    EXPECT_EQ(services::clipboard().text(), "");
    // These are the fixed values the doubles give.
    EXPECT_EQ(services::screen().widthTwips(), 15360);
    EXPECT_EQ(services::programFolder(), "/opt/brevan");
    EXPECT_EQ(services::dateText(), "03-14-2025");
    int ran = 0;
    // doEvents counts the yield and runs the hook installed here.
    d.program.onDoEvents = [&] { ++ran; };
    services::doEvents();
    EXPECT_EQ(d.program.yields(), 1);
    EXPECT_EQ(ran, 1);
    // end leaves by throwing, and the double records that it was called.
    EXPECT_THROW(services::end(), services::EndProgram);
    EXPECT_TRUE(d.program.ended());
}

TEST(Services, DoublesRestoreWhatWasInstalledBefore) {
    {
        // Doubles installs itself while it lives and puts back what was installed before. The
        // inner one catches its own box, and once it is gone the outer one records only what comes
        // after.
        services::Doubles outer;
        {
            services::Doubles inner;
            inner.folder = "unused";
            services::msgBox("inner");
            EXPECT_EQ(inner.messages.texts().size(), 1u);
        }
        services::msgBox("outer");
        EXPECT_EQ(outer.messages.texts(), std::vector<std::string>{"outer"});
    }
    // nothing installed: the program folder is the executable's own
    char buf[4096];
    // readlink writes no terminating nul, so the string is built from the count it returns.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    ASSERT_GT(n, 0);
    std::string exe(buf, static_cast<std::size_t>(n));
    // The folder is the path up to its last slash.
    EXPECT_EQ(services::programFolder(), exe.substr(0, exe.rfind('/')));
}

}  // namespace
}  // namespace brevan
