#pragma once
// The whole program for the targets that try a window's own reading of a
// file.
#include "fuzz_support.h"
#include "windows/app/main_window.h"

namespace brevan::fuzz {

// The program started once for the whole run, as a user starts it, over
// the scratch folder's data folder: each input then works the windows that
// read its files, without the start-up of every window each time (which
// would take most of an input's time). Started before the first input's
// files are written; the scratch folder's reset leaves it running.
inline Program& startedProgram() {
    static Program* const started = [] {
        resetScratch();
        auto* program = new Program(scratch() + "Data/Brevan/");
        program->runtime->input([] { forms::form<Brevan>(); });
        return program;
    }();
    started->messages.clear();
    return *started;
}

}  // namespace brevan::fuzz
