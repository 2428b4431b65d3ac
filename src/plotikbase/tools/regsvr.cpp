// plotik-regsvr: registers or unregisters a self-registering component library
// in the per-user registry. Usage: plotik-regsvr [-u] library
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "plotik/com.h"
#include "plotik/registry.h"

// Exit codes: 2 for a usage error, 1 for a load, lookup or call failure, 0 for success.
int main(int argc, char** argv) {
    // Only "-u library" unregisters. Three arguments with any other first one fail the usage
    // check.
    bool unregister = argc == 3 && std::strcmp(argv[1], "-u") == 0;
    if (argc != 2 && !unregister) {
        std::fprintf(stderr, "usage: %s [-u] library\n", argv[0]);
        return 2;
    }
    std::error_code ec;
    // The path is made absolute so dlopen opens that file rather than searching library paths. On
    // error, ec receives the error and the path comes out empty.
    std::string path = std::filesystem::absolute(argv[argc - 1], ec).string();
    // RTLD_NOW resolves every symbol at load, so unresolved ones fail here.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 1;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<plotik::HRESULT (*)()>(::dlsym(module, entry));
    if (!fn) {
        std::fprintf(stderr, "%s has no %s\n", path.c_str(), entry);
        return 1;
    }
    plotik::HRESULT hr = fn();
    // Failed() judges the answer, and the code is printed as eight hex digits.
    if (plotik::Failed(hr)) {
        std::fprintf(stderr, "%s failed: 0x%08X\n", entry, unsigned(hr));
        return 1;
    }
    std::printf("%s succeeded (%s)\n", entry, plotik::RegistryPath().c_str());
    return 0;
}
