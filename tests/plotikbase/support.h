// Test support: a private registry file, a scripted window backend, copies of
// the built library in folders of the test's choosing, and the library's
// exported routines.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "PlotikBase.h"
#include "plotik/dispatch.h"
#include "plotik/registry.h"
#include "plotik/window.h"
#include "scripted_backend.h"

namespace plotiktest {

namespace fs = std::filesystem;
using namespace plotik;

// What a client compiled against the type library knows (the library's client header).
using plotikbase::CLSID_CCommonDialog;
using plotikbase::CLSID_CScrollBars;
using plotikbase::CLSID_ISubclass;
using plotikbase::DIID___CCommonDialog;
using plotikbase::DIID___CScrollBars;
using plotikbase::DIID___CScrollBars_Earlier;
using plotikbase::IID__CCommonDialog;
using plotikbase::IID__CScrollBars;
using plotikbase::IID__CScrollBars_Earlier;
using plotikbase::IID__ISubclass;
using plotikbase::LIBID_PlotikBase;
constexpr GUID CLSID_RC6Factory = MakeGuid("D14BE5F7-D3CA-4EE3-9F2E-12CE311C0931");

inline const std::string kBuilt = PLOTIKBASE_DIR;  // the build's library folder
inline const std::string kLibraryFile = "libPlotikBase.so";

// Each test gets its own registry file, temporary folder and scripted backend.
class Sandbox : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("PLOTIK_REGISTRY");
        char pattern[] = "/tmp/plotiktest-XXXXXX";
        root_ = ::mkdtemp(pattern);
        SetRegistryPath(root_ + "/registry.reg");
        win::SetBackend(&backend_);
    }
    void TearDown() override {
        win::SetBackend(nullptr);
        SetRegistryPath("");
        std::error_code ec;
        fs::remove_all(root_, ec);  // loaded copies stay mapped
    }

    // Copies the built files named into root/folder; answers the folder.
    std::string Install(const std::string& folder, std::initializer_list<std::string> files) {
        fs::path dir = fs::path(root_) / folder;
        fs::create_directories(dir);
        for (const auto& f : files) {
            fs::path from = fs::path(kBuilt) / f;
            if (!fs::exists(from)) from = fs::path(kBuilt) / "System" / f;
            fs::copy_file(from, dir / fs::path(f).filename(), fs::copy_options::overwrite_existing);
        }
        return dir.string();
    }

    // Calls an exported function of a library file (loading it).
    static HRESULT CallEntry(const std::string& path, const char* name) {
        void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h) ADD_FAILURE() << ::dlerror();
        auto fn = reinterpret_cast<HRESULT (*)()>(h ? ::dlsym(h, name) : nullptr);
        return fn ? fn() : E_FAIL;
    }
    static void* Symbol(const std::string& path, const char* name) {
        void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        return h ? ::dlsym(h, name) : nullptr;
    }
    static bool IsLoaded(const std::string& path) {
        void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (h) ::dlclose(h);  // only drops the count NOLOAD added
        return h != nullptr;
    }

    std::string root_;
    win::ScriptedBackend backend_;
};

// Runs f on a thread of its own: the loader keeps its state per thread.
inline void OnNewThread(const std::function<void()>& f) {
    std::thread t(f);
    t.join();
}

// The error number and description a failing call reports.
struct Raised {
    int32_t number = 0;
    std::u16string description;
};
template <class F>
Raised Catch(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return {e.number, e.description};
    }
    return {};
}

}  // namespace plotiktest
