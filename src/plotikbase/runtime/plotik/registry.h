// The per-user registry and registered class creation.
//
// The registry is a text file of keys and named values, laid out as the
// component model's user class registration ("Software\Classes\CLSID\{...}",
// "Software\Classes\<ProgID>", "Software\Classes\Interface\{...}",
// "Software\Classes\TypeLib\{...}"). Its place: the file named by the environment
// variable PLOTIK_REGISTRY when set, else the path given to SetRegistryPath, else
// $XDG_CONFIG_HOME/plotik/registry.reg (~/.config/plotik/registry.reg).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plotik/com.h"

namespace plotik {

PLOTIK_API std::string RegistryPath();
PLOTIK_API void SetRegistryPath(std::string path);  // empty: the default again

// Key names and value names compare without regard to case. The default value of a key is named "".
PLOTIK_API bool RegSetValue(std::string_view key, std::string_view name, std::string_view value);
PLOTIK_API std::optional<std::string> RegGetValue(std::string_view key, std::string_view name = "");
PLOTIK_API bool RegKeyExists(std::string_view key);
PLOTIK_API bool RegDeleteTree(std::string_view key);  // the key and every key below it
PLOTIK_API std::vector<std::string> RegListKeys();

inline constexpr std::string_view kClassesRoot = "Software\\Classes\\";

// ---- registered creation ---------------------------------------------------------------

PLOTIK_API HRESULT CLSIDFromProgID(std::u16string_view progId, GUID* clsid);
// Loads the in-process server registered for the class (once per process) and
// asks its class factory.
PLOTIK_API HRESULT CoGetClassObject(const GUID& clsid, const GUID& iid, void** out);
PLOTIK_API HRESULT CoCreateInstance(const GUID& clsid, IUnknown* outer, const GUID& iid, void** out);
// The class named "Library.Class", as the language's CreateObject: raises Error
// (429 when the class is not registered or cannot be created).
PLOTIK_API ComPtr<IDispatch> CreateObject(std::u16string_view progId);

}  // namespace plotik
