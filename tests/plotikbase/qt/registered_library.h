// What the Qt tests share: the built library registered in a registry file of
// the test's own, in a temporary folder removed afterwards.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PlotikBase.h"
#include "plotik/registry.h"

namespace plotiktest {

class RegisteredLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/plotikqt-XXXXXX";
        root_ = ::mkdtemp(pattern);
        ::unsetenv("PLOTIK_REGISTRY");
        plotik::SetRegistryPath(root_ + "/registry.reg");
        std::string lib = std::string(PLOTIKBASE_DIR) + "/libPlotikBase.so";
        void* module = ::dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << ::dlerror();
        auto registerServer = reinterpret_cast<plotikbase::DllRegisterServerFn>(::dlsym(module, "DllRegisterServer"));
        ASSERT_NE(registerServer, nullptr);
        ASSERT_EQ(registerServer(), plotik::S_OK);
    }
    void TearDown() override {
        plotik::SetRegistryPath("");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    std::string root_;
};

}  // namespace plotiktest
