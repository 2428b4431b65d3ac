// Type tables: what a component library declares about itself (classes,
// interfaces with their members and dispatch identifiers, events, enumerations).
// Late-bound calls, registration and name-based creation are all driven from them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plotik/com.h"

namespace plotik {

enum class MemberKind : uint16_t { Method = 1, Get = 2, Put = 4, PutRef = 8 };

struct ParamInfo {
    std::string name;
    VARTYPE type;
    bool byRef = false;
};

struct MemberInfo {
    std::string name;
    DISPID id;
    MemberKind kind;
    VARTYPE result;                 // VT_EMPTY: no result
    std::vector<ParamInfo> params;  // for a put, the value is the last parameter
    std::string help;
};

enum InterfaceFlags : uint32_t {
    kDual = 1,          // vtable and dispatch
    kDispatchOnly = 2,  // dispatch interface (events)
    kHidden = 4,
    kNonExtensible = 8,
};

struct InterfaceInfo {
    std::string name;
    GUID iid;
    uint16_t major = 1, minor = 0;
    uint32_t flags = 0;
    std::vector<MemberInfo> members;
    std::vector<GUID> aliases;  // earlier identities that bind to this interface

    PLOTIK_API const MemberInfo* Find(DISPID id, MemberKind kind) const;
    PLOTIK_API bool HasDispid(DISPID id) const;
    // Member names and parameter names compare without regard to case.
    PLOTIK_API const MemberInfo* FindName(std::u16string_view name) const;
    PLOTIK_API bool Matches(const GUID& iid) const;
};

struct EnumInfo {
    std::string name;
    GUID id;
    std::vector<std::pair<std::string, int32_t>> values;
};

struct ClassInfo {
    std::string name;
    GUID clsid;
    uint16_t major = 1, minor = 0;
    bool creatable = true;
    std::string defaultInterface;
    std::string eventInterface;  // empty: none
    std::vector<std::string> alsoImplements;
};

struct TypeLibrary {
    std::string name;
    GUID libid;
    uint16_t major = 1, minor = 0;
    LCID lcid = 0;
    std::string help;
    std::vector<GUID> imports;  // type libraries this one refers to
    std::vector<InterfaceInfo> interfaces;
    std::vector<ClassInfo> classes;
    std::vector<EnumInfo> enums;

    PLOTIK_API const InterfaceInfo* Interface(std::string_view name) const;
    PLOTIK_API const InterfaceInfo* InterfaceById(const GUID& iid) const;  // aliases too
    PLOTIK_API const ClassInfo* Class(std::string_view name) const;        // without regard to case
    PLOTIK_API const ClassInfo* ClassById(const GUID& clsid) const;
    PLOTIK_API const EnumInfo* Enum(std::string_view name) const;
};

// Each component library exports this, C-named, so that loaders can find its classes by name.
using GetTypeLibraryFn = const TypeLibrary* (*)();
inline constexpr const char* kTypeLibraryExport = "PlotikGetTypeLibrary";

}  // namespace plotik
