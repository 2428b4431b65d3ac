// Line and field input of a text file, over any bytes.
#include "platform/files/text_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using brevan::files::TextFile;
    const std::string path = brevan::fuzz::scratch() + "input.brevan";
    brevan::fuzz::writeFile(path, brevan::fuzz::asText(data, size));
    // Each pass opens the same file again and reads it whole, once by lines and once by fields, so
    // both readers meet the same arbitrary bytes.
    for (bool fields : {false, true}) {
        TextFile f;
        if (f.open(path, TextFile::Mode::Input) != brevan::files::kOk) std::abort();
        std::string value;
        std::size_t reads = 0;
        while (!f.atEnd()) {
            if ((fields ? f.readField(value) : f.readLine(value)) != brevan::files::kOk) break;
            if (value.size() > size || ++reads > size + 1) std::abort();  // never invents bytes or loops
        }
        // Whether the loop ended at the end or on a failed read, one more line read must report
        // kInputPastEnd and not succeed or return some other error.
        if (f.readLine(value) != brevan::files::kInputPastEnd) std::abort();
        (void)f.close();
    }
    return 0;
}
