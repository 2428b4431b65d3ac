// PlotikBase's per-user registry file: read whatever it holds, then a value
// written with line breaks in it must come back whole and make no key.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "plotik/registry.h"

namespace {

const std::string& registryFile() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("plotik-fuzz-" + std::to_string(::getpid()) + ".reg")).string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = registryFile();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    plotik::SetRegistryPath(path);
    for (const std::string& key : plotik::RegListKeys()) {
        (void)plotik::RegKeyExists(key);
        (void)plotik::RegGetValue(key);
    }
    const std::string value(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
    const std::string hostile = "x\r\n[Software\\Classes\\Evil]\r\n@=\"1\"\n" + value;
    const bool evilBefore = plotik::RegKeyExists("Software\\Classes\\Evil");
    if (plotik::RegSetValue("Software\\Classes\\Fuzz", "Name", hostile)) {
        if (plotik::RegGetValue("Software\\Classes\\Fuzz", "Name") != hostile) std::abort();
        if (plotik::RegKeyExists("Software\\Classes\\Evil") != evilBefore) std::abort();  // no key made by a value
    }
    std::filesystem::remove(path);
    plotik::SetRegistryPath("");
    return 0;
}
