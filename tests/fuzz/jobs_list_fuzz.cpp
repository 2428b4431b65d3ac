// "Jobs.lst" and "Project.num": the project list shown and clicked, and a
// new project numbered, created and deleted. Input: Jobs.lst, "\n--\n",
// Project.num. Nothing may be written outside the data folder.
#include "fuzz_program.h"
#include "platform/forms/user.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevan;
    fuzz::Program& program = fuzz::startedProgram();
    // A new project is made and one deleted: the data folder starts empty
    // for each input.
    fuzz::resetDataFolder();
    std::string_view rest = fuzz::asText(data, size);
    const std::string data_ = fuzz::scratch() + "Data/Brevan/";
    fuzz::writeFile(data_ + "Jobs.lst", fuzz::nextPart(rest));
    fuzz::writeFile(data_ + "Project.num", fuzz::nextPart(rest));
    // Markups, as a data folder has them: a file that is not there is looked
    // for in every spelling at each opening of a project.
    fuzz::writeFile(data_ + "Markups.brevan", fuzz::kMarkups);
    // Made once: an input that takes it away is caught at its own check.
    static const bool canary = [] {
        fuzz::writeFile(fuzz::scratch() + "canary", "x");
        return true;
    }();
    (void)canary;
    {
        Brevan& main = forms::form<Brevan>();
        forms::user::clickMenu(main.OpenProject);
        if (main.JobsList.listCount() > 0) {
            forms::user::clickItem(main.JobsList, main.JobsList.listCount() - 1);
            program.messages.answer(services::Answer::Yes);
            forms::user::clickMenu(main.DeleteProject);
        }
        forms::user::clickMenu(main.NewProject);
        forms::user::type("Fuzzed\r");
        forms::user::click(main.Command1);
        forms::user::clickMenu(main.CopyProject);
        // The list shown goes with the input that read it: an input that ends
        // holding more blocks than it found is run a second time by
        // libFuzzer, looking for a leak (a longer list than the last input's
        // would be each time). The next input's Open Project reads it anew.
        program.runtime->input([&main] { main.JobsList.clear(); });
    }
    // The scratch folder above the data folder keeps exactly what it had.
    for (const auto& e : std::filesystem::directory_iterator(fuzz::scratch())) {
        const std::string name = e.path().filename().string();
        if (name != "Program" && name != "Data" && name != "home" && name != "canary") std::abort();
    }
    if (!std::filesystem::exists(fuzz::scratch() + "canary")) std::abort();
    return 0;
}
