// The per-user registry file and registered class creation.
#include "plotik/registry.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "plotik/dispatch.h"
#include "plotik/server.h"
#include "plotik/typelib.h"

namespace plotik {

namespace {

// Recursive because RegisterServer and UnregisterServer hold this lock while calling RegSetValue
// and RegDeleteTree, which take it again; RegistryPath also takes it from inside Load.
std::recursive_mutex& RegistryMutex() {
    static std::recursive_mutex m;
    return m;
}

// Set by SetRegistryPath; RegistryPath checks it only after the PLOTIK_REGISTRY environment
// variable.
std::string& PathOverride() {
    static std::string p;
    return p;
}

// Lower-cases byte by byte, so only ASCII letters fold; key names and value names are compared
// through this.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// name keeps the spelling a key was first written with; values keep file order, and an empty value
// name is the key's default value, written as @.
struct Key {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
};

// The whole file, keyed by the lower-case key name.
using Hive = std::map<std::string, Key>;

// Values and value names are written in double quotes. A double quote and a
// backslash get a backslash before them; line breaks, tabs and the other
// control characters are written as \n, \r, \t and \xHH, so that no value
// can break its line and make a key or a value of its own.
std::string Unquote(std::string_view s) {
    std::string out;
    // Text without surrounding quotes, such as a bare @, comes back unchanged.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::string(s);
    s = s.substr(1, s.size() - 2);
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash that is the last character is kept as a literal backslash.
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out.push_back(s[i]);
            continue;
        }
        char c = s[++i];
        if (c == 'n')
            out.push_back('\n');
        else if (c == 'r')
            out.push_back('\r');
        else if (c == 't')
            out.push_back('\t');
        else if (c == 'x' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            out.push_back(char(hex(s[i + 1]) * 16 + hex(s[i + 2])));
            i += 2;
        } else
            out.push_back(c);
    }
    return out;
}

std::string Quote(std::string_view s) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            out.push_back(digits[u >> 4]);
            out.push_back(digits[u & 15]);
        } else
            out.push_back(c);
    }
    return out + "\"";
}

// A key name stands alone on its line in brackets: one with a control
// character or a closing bracket could not be read back and is refused.
bool ValidKeyName(std::string_view key) {
    // An opening bracket is refused too, since Load takes a line that starts with one and ends
    // with a closing one as a key header.
    if (key.empty()) return false;
    for (char c : key) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == ']' || c == '[') return false;
    }
    return true;
}

// A missing or unreadable file gives an empty hive, because getline fails at once on a stream that
// did not open.
Hive Load() {
    Hive hive;
    std::ifstream in(RegistryPath());
    std::string line;
    Key* current = nullptr;
    while (std::getline(in, line)) {
        // Strips a carriage return so files with CRLF line ends read the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            std::string name = line.substr(1, line.size() - 2);
            // Two headers differing only in case merge into one key, whose name becomes the later
            // spelling.
            current = &hive[Lower(name)];
            current->name = name;
            continue;
        }
        // Value lines before the first key header are dropped.
        if (!current) continue;
        // "name"="value" or @="value"; the separating '=' is the first one outside quotes.
        bool quoted = false;
        size_t eq = std::string::npos;
        for (size_t i = 0; i < line.size(); ++i) {
            // Inside quotes a backslash skips the next character, so an escaped quote does not end
            // the quoted span and an = inside a quoted name is not taken as the separator.
            if (line[i] == '\\' && quoted) {
                ++i;
                continue;
            }
            if (line[i] == '"')
                quoted = !quoted;
            else if (line[i] == '=' && !quoted) {
                eq = i;
                break;
            }
        }
        if (eq == std::string::npos) continue;
        // Repeated value names are all kept here; RegSetValue and RegGetValue then act on the
        // first of them.
        std::string name = line.substr(0, eq) == "@" ? std::string() : Unquote(line.substr(0, eq));
        current->values.emplace_back(name, Unquote(line.substr(eq + 1)));
    }
    return hive;
}

// Writes a whole new file beside the target and renames it over the old one, so a reader sees
// either the old file or the new one, never a partial write.
bool Save(const Hive& hive) {
    std::filesystem::path path(RegistryPath());
    std::error_code ec;
    // A failure to create the directory is ignored here; it shows up as the open failing below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return false;
        out << "; Plotik per-user class registration\n";
        // The map orders keys by lower-case name, so every save rewrites the file in sorted order
        // and loses any comments other than the header line.
        for (const auto& [lower, key] : hive) {
            out << "\n[" << key.name << "]\n";
            for (const auto& [name, value] : key.values)
                out << (name.empty() ? std::string("@") : Quote(name)) << "=" << Quote(value) << "\n";
        }
        if (!out.flush()) return false;
    }
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

// Precedence: a non-empty PLOTIK_REGISTRY, then the SetRegistryPath override, then
// XDG_CONFIG_HOME, then HOME/.config, then the current directory.
std::string RegistryPath() {
    std::lock_guard lock(RegistryMutex());
    if (const char* env = std::getenv("PLOTIK_REGISTRY"); env && *env) return env;
    if (!PathOverride().empty()) return PathOverride();
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::string base = xdg && *xdg     ? std::string(xdg)
                             : home && *home ? std::string(home) + "/.config"
                                             : std::string(".");
    return base + "/plotik/registry.reg";
}

void SetRegistryPath(std::string path) {
    std::lock_guard lock(RegistryMutex());
    PathOverride() = std::move(path);
}

// Each call loads and saves the whole file; the key is checked before locking, and value names or
// values with any characters are accepted since Quote escapes them.
bool RegSetValue(std::string_view key, std::string_view name, std::string_view value) {
    if (!ValidKeyName(key)) return false;
    std::lock_guard lock(RegistryMutex());
    Hive hive = Load();
    Key& k = hive[Lower(key)];
    // An existing key keeps its first spelling.
    if (k.name.empty()) k.name = std::string(key);
    for (auto& [n, v] : k.values) {
        // A match replaces the value but keeps the stored spelling of the value name.
        if (Lower(n) == Lower(name)) {
            v = std::string(value);
            return Save(hive);
        }
    }
    k.values.emplace_back(std::string(name), std::string(value));
    return Save(hive);
}

// Re-reads the file on every call, so changes saved by another process are seen.
std::optional<std::string> RegGetValue(std::string_view key, std::string_view name) {
    std::lock_guard lock(RegistryMutex());
    Hive hive = Load();
    auto it = hive.find(Lower(key));
    if (it == hive.end()) return std::nullopt;
    for (auto& [n, v] : it->second.values)
        if (Lower(n) == Lower(name)) return v;
    return std::nullopt;
}

bool RegKeyExists(std::string_view key) {
    std::lock_guard lock(RegistryMutex());
    Hive hive = Load();
    return hive.count(Lower(key)) != 0;
}

// Removes the key and every key below it: deleting A\B also removes a\b\c but not a\bc, because
// the prefix tested includes the backslash.
bool RegDeleteTree(std::string_view key) {
    std::lock_guard lock(RegistryMutex());
    Hive hive = Load();
    std::string k = Lower(key);
    std::string below = k + "\\";
    bool any = false;
    for (auto it = hive.begin(); it != hive.end();) {
        if (it->first == k || it->first.rfind(below, 0) == 0) {
            it = hive.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    // Nothing matched counts as success and leaves the file unwritten.
    return any ? Save(hive) : true;
}

// Names come back in lower-case sort order, each in its stored spelling.
std::vector<std::string> RegListKeys() {
    std::lock_guard lock(RegistryMutex());
    std::vector<std::string> out;
    for (auto& [lower, key] : Load()) out.push_back(key.name);
    return out;
}

// ---- registration -----------------------------------------------------------------------------

namespace {
// The rest is appended directly to kClassesRoot with no separator added.
std::string ClassesKey(std::string_view rest) { return std::string(kClassesRoot) + std::string(rest); }
std::string VersionText(uint16_t major, uint16_t minor) { return std::to_string(major) + "." + std::to_string(minor); }
}  // namespace

namespace server {

// Empty when dladdr finds no loaded object containing address; if the path cannot be made
// absolute, the name as the loader reported it is returned.
std::string ModulePath(const void* address) {
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname) return {};
    std::error_code ec;
    auto p = std::filesystem::absolute(info.dli_fname, ec);
    return ec ? std::string(info.dli_fname) : p.lexically_normal().string();
}

// The lock is held across all writes so the entries of one registration do not interleave with
// other registry calls of this process; each write still rewrites the file.
HRESULT RegisterServer(const TypeLibrary& lib, const std::string& modulePath) {
    std::lock_guard lock(RegistryMutex());
    const std::string libid = GuidToString(lib.libid);
    const std::string libVersion = VersionText(lib.major, lib.minor);
    bool ok = true;
    // A failed write clears ok but later writes still run, so as many entries as possible are
    // made.
    auto set = [&](const std::string& key, std::string_view name, std::string_view value) {
        ok = RegSetValue(key, name, value) && ok;
    };
    // The version subkey is major.minor, e.g. 1.0, and the module path goes under the LCID number,
    // e.g. 0\linux64.
    std::string tl = ClassesKey("TypeLib\\" + libid + "\\" + libVersion);
    set(tl, "", lib.help.empty() ? lib.name : lib.help);
    set(tl + "\\FLAGS", "", "0");
    set(tl + "\\" + std::to_string(lib.lcid) + "\\linux64", "", modulePath);
    set(tl + "\\HELPDIR", "", std::filesystem::path(modulePath).parent_path().string());
    for (const auto& i : lib.interfaces) {
        // Each alias gets the same entries as the current identity, so a lookup by an earlier
        // identity reaches the same type library.
        std::vector<GUID> ids{i.iid};
        ids.insert(ids.end(), i.aliases.begin(), i.aliases.end());
        for (const GUID& id : ids) {
            std::string k = ClassesKey("Interface\\" + GuidToString(id));
            set(k, "", i.name);
            set(k + "\\ProxyStubClsid32", "", GuidToString(CLSID_PSDispatch));
            set(k + "\\TypeLib", "", libid);
            set(k + "\\TypeLib", "Version", libVersion);
        }
    }
    for (const auto& c : lib.classes) {
        if (!c.creatable) continue;
        // The ProgID joins library and class names, e.g. library Shapes and class Circle give
        // Shapes.Circle; classes not marked creatable get no entries.
        const std::string progId = lib.name + "." + c.name;
        const std::string clsid = GuidToString(c.clsid);
        std::string k = ClassesKey("CLSID\\" + clsid);
        set(k, "", progId);
        set(k + "\\InprocServer32", "", modulePath);
        set(k + "\\InprocServer32", "ThreadingModel", "Apartment");
        set(k + "\\ProgID", "", progId);
        set(k + "\\VERSION", "", VersionText(c.major, c.minor));
        set(k + "\\TypeLib", "", libid);
        set(k + "\\Programmable", "", "");
        set(ClassesKey(progId), "", progId);
        set(ClassesKey(progId + "\\CLSID"), "", clsid);
    }
    return ok ? S_OK : REGDB_E_WRITEREGDB;
}

// Deletes the type library key with every version under it; keys already absent count as success.
HRESULT UnregisterServer(const TypeLibrary& lib) {
    std::lock_guard lock(RegistryMutex());
    bool ok = true;
    for (const auto& c : lib.classes) {
        if (!c.creatable) continue;
        ok = RegDeleteTree(ClassesKey("CLSID\\" + GuidToString(c.clsid))) && ok;
        ok = RegDeleteTree(ClassesKey(lib.name + "." + c.name)) && ok;
    }
    for (const auto& i : lib.interfaces) {
        ok = RegDeleteTree(ClassesKey("Interface\\" + GuidToString(i.iid))) && ok;
        for (const GUID& a : i.aliases) ok = RegDeleteTree(ClassesKey("Interface\\" + GuidToString(a))) && ok;
    }
    ok = RegDeleteTree(ClassesKey("TypeLib\\" + GuidToString(lib.libid))) && ok;
    return ok ? S_OK : REGDB_E_WRITEREGDB;
}

}  // namespace server

// ---- registered creation -----------------------------------------------------------------

HRESULT CLSIDFromProgID(std::u16string_view progId, GUID* clsid) {
    if (!clsid) return E_POINTER;
    // Reads the CLSID subkey under the ProgID; a missing entry and an unparsable GUID both give
    // CO_E_CLASSSTRING.
    auto v = RegGetValue(std::string(kClassesRoot) + Utf16ToUtf8(progId) + "\\CLSID");
    if (!v || !GuidFromString(*v, clsid)) return CO_E_CLASSSTRING;
    return S_OK;
}

HRESULT CoGetClassObject(const GUID& clsid, const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The server path is the default value of the class's InprocServer32 key as RegisterServer
    // wrote it.
    auto path = RegGetValue(std::string(kClassesRoot) + "CLSID\\" + GuidToString(clsid) + "\\InprocServer32");
    if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
    // A library stays loaded for the life of the process: its objects may be anywhere.
    void* module = ::dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) return CO_E_DLLNOTFOUND;
    using GetClassObjectFn = HRESULT (*)(const GUID&, const GUID&, void**);
    auto fn = reinterpret_cast<GetClassObjectFn>(::dlsym(module, "DllGetClassObject"));
    if (!fn) return CO_E_ERRORINDLL;
    return fn(clsid, iid, out);
}

HRESULT CoCreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    ComPtr<IClassFactory> factory;
    // The factory is obtained under IID_IClassFactory and asked for the caller's interface, with
    // outer passed through for aggregation.
    HRESULT hr = CoGetClassObject(clsid, IID_IClassFactory, factory.PutVoid());
    if (Failed(hr)) return hr;
    return factory->CreateInstance(outer, iid, out);
}

ComPtr<IDispatch> CreateObject(std::u16string_view progId) {
    GUID clsid;
    // Any failure to resolve the ProgID surfaces as error 429.
    if (Failed(CLSIDFromProgID(progId, &clsid))) throw Error(429);
    // Cleared first so that error information read after a failure comes from this creation and
    // not from an earlier call.
    SetErrorInfo(0, nullptr);
    ComPtr<IDispatch> object;
    HRESULT hr = CoCreateInstance(clsid, nullptr, IID_IDispatch, object.PutVoid());
    if (Failed(hr)) {
        ComPtr<IErrorInfo> info;
        // Only S_OK counts as having information; otherwise the generic error 429 is thrown
        // without a description.
        if (GetErrorInfo(0, info.Put()) == S_OK) {
            BSTR d = nullptr;
            info->GetDescription(&d);
            std::u16string description(BstrView(d));
            SysFreeString(d);
            throw Error(HresultToErrorNumber(hr), description);
        }
        throw Error(429);
    }
    return object;
}

}  // namespace plotik
