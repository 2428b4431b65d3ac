// The Brevan program. Windows come with the forms runtime and its Qt backend;
// the start-up window is created here once it exists.
#include "platform/qt/backend.h"

int main(int argc, char** argv) {
    return brevan::qt::run(argc, argv, [] {});
}
