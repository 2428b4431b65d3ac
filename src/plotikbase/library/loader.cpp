// The run-time object loader: finds the System folder, loads "DirectCOM.dll"
// from it, creates RC6's "CFactory" without registration (falling back to
// registered creation) and keeps the factory's constructor. All of its state
// exists once per thread.
#include <dlfcn.h>
#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "plotik/registry.h"
#include "plotikbase.h"

namespace plotikbase {

namespace {

constexpr int32_t kLoaderError = int32_t(0x80040000u);  // -2147221504

// A per-thread cache holding the DirectCOM handle once opened, the factory as last fetched
// (possibly null), and the constructor once obtained.
struct LoaderState {
    bool developmentModeKnown = false;
    bool developmentMode = false;
    void* directComModule = nullptr;
    ComPtr<IDispatch> factoryObject;
    ComPtr<IDispatch> constructorObject;
};

thread_local LoaderState t_loader;

// Cuts at each slash and keeps empty parts: "/a/b" gives "", "a", "b", and a trailing slash gives
// a trailing "". Join puts the parts back, so Join(Split(s)) equals s.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t slash = s.find('/', start);
        parts.push_back(s.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    return out;
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Gives the folder of the module holding this function, without the trailing slash, or empty when
// the path has no slash.
std::string LibraryFolder() {
    std::string path = ModulePath(reinterpret_cast<const void*>(&LibraryFolder));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool Exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

}  // namespace

std::string ResolvePathIgnoringCase(const std::string& path) {
    // A path that exists, or an empty one, comes back unchanged.
    if (path.empty() || Exists(path)) return path;
    const bool absolute = path[0] == '/';
    std::vector<std::string> parts = Split(path);
    std::string out;
    bool lost = false;  // once a component matches nothing, the rest stay as given
    // Example: for "/opt/app/system/x.dll" where the disk has "System", "/opt/app" exists as given
    // but "system" does not. So "/opt/app" is scanned, "System" takes its place, and "x.dll" is
    // then checked under "/opt/app/System". When entries differ only in case, the first one
    // readdir returns wins.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i == 0 && absolute) continue;
        const std::string& part = parts[i];
        const std::string sep = (i == 0 && !absolute) ? "" : "/";
        std::string candidate = std::string(out).append(sep).append(part);
        if (lost || part.empty() || Exists(candidate)) {
            out = candidate;
            continue;
        }
        // A relative path's first component is looked up in "." and an absolute path's in "/".
        std::string dir = out.empty() ? (absolute ? "/" : ".") : out;
        std::string found;
        if (DIR* d = ::opendir(dir.c_str())) {
            while (dirent* e = ::readdir(d)) {
                if (Lower(e->d_name) == Lower(part)) {
                    found = e->d_name;
                    break;
                }
            }
            ::closedir(d);
        }
        if (found.empty()) {
            lost = true;
            out = candidate;
        } else {
            // A name found by scanning joins out with the same separator the candidate would have
            // used.
            out += sep + found;
        }
    }
    return out;
}

// Settled once per thread, and always false here.
bool InIDE() {
    // A built library has no development environment around it.
    if (!t_loader.developmentModeKnown) {
        t_loader.developmentMode = false;
        t_loader.developmentModeKnown = true;
    }
    return t_loader.developmentMode;
}

// Drops a last component named system in any case, then adds a slash, so "/opt/app/System" and
// "/opt/app" both give "/opt/app/".
std::string AppBasePathOf(const std::string& folder) {
    std::vector<std::string> parts = Split(folder);
    if (!parts.empty() && Lower(parts.back()) == "system") parts.pop_back();
    return Join(parts) + "/";
}

std::string SystemFolderPathOf(const std::string& folder, bool developmentMode) {
    if (!developmentMode) return AppBasePathOf(folder) + "System/";
    std::vector<std::string> parts = Split(folder);
    // Development mode drops two components and adds App/System, so "/src/proj/bin" gives
    // "/src/App/System/".
    parts.resize(parts.size() >= 2 ? parts.size() - 2 : 0);
    return Join(parts) + "/App/System/";
}

std::string AppBasePath() { return AppBasePathOf(LibraryFolder()); }

// The folder the loader opens "DirectCOM.dll" and "RC6.dll" in, spelt as it is on
// disk: the library's own folder when that is named System in any case, else
// its System subfolder matched without regard to case.
std::string SystemFolderPath() {
    const std::string folder = LibraryFolder();
    if (InIDE()) return SystemFolderPathOf(folder, true);
    const std::vector<std::string> parts = Split(folder);
    if (!parts.empty() && Lower(parts.back()) == "system") return folder + "/";
    return ResolvePathIgnoringCase(SystemFolderPathOf(folder, false));
}

ComPtr<IDispatch> GetInstanceFromDll(const std::string& dllPath, const std::string& className, bool flag) {
    LoaderState& s = t_loader;
    // Opened once per thread. When opening fails the handle stays null, each bind below throws 53,
    // and the next call tries to open again.
    if (!s.directComModule) {
        // Loading our copy first makes the DirectCom functions below bind to it.
        std::string path = ResolvePathIgnoringCase(SystemFolderPath() + "DirectCOM.dll");
        s.directComModule = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    using OldFn = IDispatch* (*)(const char*, const char*);
    using LastErrorFn = BSTR (*)();
    using ExFn = IDispatch* (*)(const char16_t* const*, const char16_t* const*, VARIANT_BOOL);
    auto bind = [&](const char* name) -> void* {
        void* fn = s.directComModule ? ::dlsym(s.directComModule, name) : nullptr;
        if (!fn) throw Error(53, u"File not found: DirectCOM.dll");
        return fn;
    };

    // From here on a failing step is skipped and its error noted.
    std::optional<Error> noted;
    ComPtr<IDispatch> object;
    try {
        object = ComPtr<IDispatch>::Attach(
            reinterpret_cast<OldFn>(bind("GetInstanceOld"))(dllPath.c_str(), className.c_str()));
    } catch (const Error& e) {
        noted = e;
    }
    int32_t kept = 0;
    // Runs only when the old entry gives nothing: the last-error text is read, any error noted so
    // far is dropped, and GetInstanceEx is tried with its names passed as pointers to wide
    // strings.
    if (!object) {
        try {
            BSTR text = reinterpret_cast<LastErrorFn>(bind("GETINSTANCELASTERROR"))();
            std::string digits = Utf16ToUtf8(BstrView(text));
            SysFreeString(text);
            int32_t n = 0;
            // The whole text must be a decimal number: "123" keeps 123, while "12x" keeps 0.
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            kept = ec == std::errc() && p == digits.data() + digits.size() ? n : 0;
        } catch (const Error& e) {
            noted = e;
        }
        noted.reset();
        try {
            std::u16string path = Utf8ToUtf16(dllPath), name = Utf8ToUtf16(className);
            const char16_t* pPath = path.c_str();
            const char16_t* pName = name.c_str();
            object = ComPtr<IDispatch>::Attach(
                reinterpret_cast<ExFn>(bind("GetInstanceEx"))(&pPath, &pName, flag ? VARIANT_TRUE : VARIANT_FALSE));
        } catch (const Error& e) {
            noted = e;
        }
    }
    // Because of the reset above, only a GetInstanceEx failure arrives here. With no error but no
    // object, the message is kept's digits.
    if (noted) throw Error(kLoaderError, noted->description);
    if (!object) throw Error(kLoaderError, Utf8ToUtf16(std::to_string(kept)));
    return object;
}

ComPtr<IDispatch> GetFactory() {
    LoaderState& s = t_loader;
    // In development mode only registered creation is used.
    if (InIDE()) return CreateObject(u"RC6.CFactory");
    ComPtr<IDispatch> factory;
    // Errors from both tries are swallowed, so the result can be null, and it replaces
    // factoryObject even then.
    try {
        factory = GetInstanceFromDll(ResolvePathIgnoringCase(SystemFolderPath() + "RC6.dll"), "CFactory", true);
    } catch (const Error&) {
    }
    if (!factory) {
        try {
            factory = CreateObject(u"RC6.CFactory");
        } catch (const Error&) {
        }
    }
    s.factoryObject = factory;
    return factory;
}

ComPtr<IDispatch> GetConstructor() {
    LoaderState& s = t_loader;
    // Cached once obtained; while it is empty, each call builds a new factory first.
    if (!s.constructorObject) {
        ComPtr<IDispatch> factory = GetFactory();
        s.constructorObject = GetProperty(factory.Get(), u"C").ToObject();  // 91 when there is no factory
    }
    return s.constructorObject;
}

}  // namespace plotikbase
