// A client that pulls the runtime's names into its own, as the README's
// examples do, keeps names of its own that the runtime's implementing side
// uses too: with the client's headers, this file compiles only while none of
// those comes along (an unqualified use below would be ambiguous).
#include "PlotikBase.h"
#include "plotik/dialogs.h"

#include <gtest/gtest.h>

#include <string>

using namespace plotik;

static int Call(int number) { return number + 1; }
struct Module {
    int objects = 2;
};
struct DispatchObject {
    int members = 3;
};
struct ClassFactory {
    int made = 4;
};
static int ErrorToHresult(int number) { return -number; }
static bool EqualsIgnoreCase(const std::string& a, const std::string& b) { return a.size() == b.size(); }
static int ModulePath() { return 5; }
static int RegisterServer() { return 6; }
namespace detail {
static int Hex() { return 7; }
}  // namespace detail
namespace server {
static int Port() { return 8; }
}  // namespace server

TEST(ClientNames, StayTheClientsOwnBesideTheRuntimesNames) {
    EXPECT_EQ(Call(1), 2);
    EXPECT_EQ(Module{}.objects + DispatchObject{}.members + ClassFactory{}.made, 9);
    EXPECT_EQ(ErrorToHresult(5), -5);
    EXPECT_TRUE(EqualsIgnoreCase("ab", "AB"));
    EXPECT_EQ(ModulePath() + RegisterServer() + detail::Hex() + server::Port(), 26);
    // The runtime's client side is there all the same.
    EXPECT_EQ(Variant::Long(7).ToLong(), 7);
    EXPECT_EQ(MakeGuid("C005E3DE-3B1F-495F-A510-CB983F4AC03A"), plotikbase::LIBID_PlotikBase);
}
