// Identifiers, automation strings, variants, arrays, error info and the table
// of live objects.
#include "plotik/com.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <cctype>
#include <cstdio>

namespace plotik {

// ---- identifiers ----------------------------------------------------------------

std::string GuidToString(const GUID& g) {
    // The buffer holds the 38 characters of a braced form plus the terminator; the hex digits come
    // out uppercase, and Data4's eight bytes are printed as two and then six pairs.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

bool GuidFromString(std::string_view s, GUID* out) {
    // Both the braced form of 38 characters and the bare form of 36 are accepted; braces are
    // stripped only when both are present, so "{…" without a closing brace fails the size check
    // below.
    if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return false;
    // Each position except the four hyphens must be a hex digit, so exactly 32 digits are checked
    // before MakeGuid sees the text, and out is written only on success.
    for (size_t i = 0; i < s.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) continue;
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    *out = MakeGuid(s);
    return true;
}

// ---- strings -----------------------------------------------------------------------

namespace {
// Every string SysAllocString made and SysFreeString has not freed yet, so that
// a pointer that is none of them can be refused instead of read.
struct LiveStrings {
    std::mutex mutex;
    std::unordered_set<const OLECHAR*> set;
};
// Each string function goes through this one shared set, so every lookup and change takes its
// mutex.
LiveStrings& Strings() {
    static LiveStrings* live = new LiveStrings;  // outlives every static that frees a string
    return *live;
}
// The answer can be stale as soon as the lock is released; a caller only learns whether the
// pointer was live at the moment of the lookup.
bool IsLiveString(const OLECHAR* text) {
    std::lock_guard lock(Strings().mutex);
    return Strings().set.count(text) != 0;
}
}  // namespace

// A block is one length prefix followed by the characters and a terminator; the returned pointer
// is the first character, not the block.
BSTR SysAllocStringLen(const OLECHAR* text, uint32_t length) {
    // The limit keeps the prefix (length times sizeof(OLECHAR)) and the allocation size within 32
    // bits, including the extra terminator character.
    if (length > (UINT32_MAX - sizeof(uint32_t)) / sizeof(OLECHAR) - 1) return nullptr;
    auto* block = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) + (size_t(length) + 1) * sizeof(OLECHAR)));
    if (!block) return nullptr;
    // The prefix holds a byte count, not a character count; SysStringLen divides it back, and the
    // terminator is not counted.
    block[0] = length * uint32_t(sizeof(OLECHAR));
    auto* chars = reinterpret_cast<OLECHAR*>(block + 1);
    // A null text gives a string of length zero characters all set to 0, which SysAllocString
    // never asks for because it refuses null first.
    if (text)
        std::memcpy(chars, text, length * sizeof(OLECHAR));
    else
        std::memset(chars, 0, length * sizeof(OLECHAR));
    // The terminator is written even when text contains zeros, so a string of length n always has
    // a 0 at index n.
    chars[length] = 0;
    // Registration happens only after the block is filled, so IsLiveString never finds a string
    // whose characters are still being written.
    std::lock_guard lock(Strings().mutex);
    Strings().set.insert(chars);
    return chars;
}

// The length is counted up to the first 0, so embedded zeros end the copy; the empty text gives a
// live string of length 0, unlike null.
BSTR SysAllocString(const OLECHAR* text) {
    if (!text) return nullptr;
    uint32_t n = 0;
    while (text[n]) ++n;
    return SysAllocStringLen(text, n);
}

void SysFreeString(BSTR text) {
    if (!text) return;
    {
        std::lock_guard lock(Strings().mutex);
        // The pointer leaves the live set before its block is freed, so a later lookup cannot find
        // memory that has been released.
        Strings().set.erase(text);
    }
    // The block starts one uint32_t before the characters, where SysAllocStringLen put the prefix.
    std::free(reinterpret_cast<uint32_t*>(text) - 1);
}

uint32_t SysStringLen(BSTR text) {
    // A null string counts as length 0, matching the VT_BSTR convention that null and empty are
    // both empty text.
    return text ? reinterpret_cast<uint32_t*>(text)[-1] / uint32_t(sizeof(OLECHAR)) : 0;
}

// Each lead byte sets the sequence length and its own payload bits; continuation bytes add six
// bits each, e.g. C3 A9 gives (3 << 6) | 0x29 = 0xE9.
std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            n = 4;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the input yields one U+FFFD and ends decoding, so
        // trailing partial bytes never read past s.
        if (i + n > s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        // Code points above the BMP become a surrogate pair; U+1F600 minus 0x10000 is 0xF600,
        // giving 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = s[i];
        // Only a high surrogate directly followed by a low one is joined; a lone surrogate of
        // either kind falls through and is written as a three-byte sequence.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        // The byte count follows the code point: under 0x80 one byte, under 0x800 two (0xE9 gives
        // C3 A9), under 0x10000 three, otherwise four.
        if (cp < 0x80)
            out.push_back(char(cp));
        else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// ---- variants ------------------------------------------------------------------------

void VariantInit(VARIANT* v) {
    // Zeroing the whole union first means every pointer member reads as null after init, whatever
    // vt is.
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) {
    if (!v) return E_POINTER;
    // A by-reference variant owns nothing it points to, so only by-value arrays, strings and
    // interfaces are released.
    if (!(v->vt & VT_BYREF)) {
        if (v->vt & VT_ARRAY) {
            if (v->parray) SafeArrayDestroy(v->parray);
        } else {
            switch (v->vt) {
                case VT_BSTR:
                    SysFreeString(v->bstrVal);
                    break;
                case VT_DISPATCH:
                case VT_UNKNOWN:
                    if (v->punkVal) v->punkVal->Release();
                    break;
                default:
                    break;
            }
        }
    }
    // Every path ends with the variant reset to Empty, so clearing twice is harmless.
    VariantInit(v);
    return S_OK;
}

namespace {

// A type a value of its own can have.
bool KnownScalar(VARTYPE t) {
    switch (t) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_I2:
        case VT_I4:
        case VT_R4:
        case VT_R8:
        case VT_CY:
        case VT_DATE:
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_ERROR:
        case VT_BOOL:
        case VT_UNKNOWN:
        case VT_UI1:
            return true;
        default:
            return false;
    }
}

// Whether a variant's type is one this runtime knows: a value, an array of
// values or variants, or a reference to either (never to nothing).
bool KnownVariantType(VARTYPE vt) {
    // Bits outside by-reference, array and the base type make the type unknown at once.
    if (vt & ~(VT_BYREF | VT_ARRAY | VT_TYPEMASK)) return false;
    const VARTYPE base = VARTYPE(vt & VT_TYPEMASK);
    if (!(vt & (VT_BYREF | VT_ARRAY))) return KnownScalar(base);
    // A reference or array needs a real element type: VT_BYREF|VT_EMPTY is refused, while
    // VT_ARRAY|VT_VARIANT is accepted and a plain VT_VARIANT is not, as KnownScalar lacks it.
    if (base == VT_EMPTY || base == VT_NULL) return false;
    return base == VT_VARIANT || KnownScalar(base);
}

}  // namespace

// The copy is built in tmp first, so dest is cleared and replaced only once every allocation and
// reference has succeeded; a failure leaves dest as it was.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
    if (!dest || !src) return E_POINTER;
    if (!KnownVariantType(src->vt)) return DISP_E_BADVARTYPE;
    // Copying a variant onto itself must return before the clear below, which would otherwise free
    // the very value being copied.
    if (dest == src) return S_OK;
    VARIANT tmp = *src;
    // By-reference variants are copied as the bare pointer, so both refer to the same storage and
    // neither owns it.
    if (!(src->vt & VT_BYREF)) {
        if (src->vt & VT_ARRAY) {
            tmp.parray = nullptr;
            if (src->parray) {
                HRESULT hr = SafeArrayCopy(src->parray, &tmp.parray);
                if (Failed(hr)) return hr;
            }
        } else if (src->vt == VT_BSTR) {
            tmp.bstrVal = src->bstrVal ? SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal)) : nullptr;
        } else if ((src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) && src->punkVal) {
            src->punkVal->AddRef();
        }
    }
    VariantClear(dest);
    *dest = tmp;
    return S_OK;
}

// A reference is followed one level and the referenced value is copied into dest as an owned
// by-value variant; a non-reference is a plain VariantCopy.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src) {
    if (!src) return E_POINTER;
    if (!(src->vt & VT_BYREF)) return VariantCopy(dest, src);
    if (!KnownVariantType(src->vt)) return DISP_E_BADVARTYPE;
    if (!src->byref) return E_POINTER;  // a reference to nothing
    // Stripping only VT_BYREF keeps VT_ARRAY, so a reference to an array lands in the branch below
    // with an array type.
    VARTYPE base = VARTYPE(src->vt & ~VT_BYREF);
    if (base == VT_VARIANT) {
        // One level only: a variant referring to another reference to a variant is refused.
        if (src->pvarVal->vt == (VT_BYREF | VT_VARIANT)) return E_INVALIDARG;
        return VariantCopyInd(dest, src->pvarVal);
    }
    // tmp borrows the referenced value without owning it, which is why it is passed to VariantCopy
    // and never cleared.
    VARIANT tmp;
    VariantInit(&tmp);
    tmp.vt = base;
    if (base & VT_ARRAY) {
        tmp.parray = *src->pparray;
    } else {
        switch (base) {
            case VT_I2:
                tmp.iVal = *src->piVal;
                break;
            case VT_BOOL:
                tmp.boolVal = *src->pboolVal;
                break;
            case VT_I4:
            case VT_ERROR:
                tmp.lVal = *src->plVal;
                break;
            case VT_R4:
                tmp.fltVal = *src->pfltVal;
                break;
            case VT_R8:
            case VT_DATE:
                tmp.dblVal = *src->pdblVal;
                break;
            case VT_CY:
                tmp.cyVal = *src->pcyVal;
                break;
            case VT_UI1:
                tmp.bVal = *src->pbVal;
                break;
            case VT_BSTR:
                tmp.bstrVal = *src->pbstrVal;
                break;
            case VT_DISPATCH:
            case VT_UNKNOWN:
                tmp.punkVal = *src->ppunkVal;
                break;
            default:
                return DISP_E_BADVARTYPE;
        }
    }
    return VariantCopy(dest, &tmp);  // copies the referenced value; tmp owns nothing
}

namespace {

// Only ASCII text parses; blanks and tabs around it are trimmed, "True" and "False" in any case
// give -1 and 0, and anything else must be a whole decimal number such as " +12.5 " giving 12.5.
bool ParseNumber(std::u16string_view text, double* out) {
    std::string s;
    for (char16_t c : text) {
        if (c > 0x7F) return false;
        s.push_back(char(c));
    }
    size_t b = s.find_first_not_of(" \t");
    size_t e = s.find_last_not_of(" \t");
    // Text that is empty or only blanks is not a number, not zero.
    if (b == std::string::npos) return false;
    s = s.substr(b, e - b + 1);
    std::string lower;
    for (char c : s) lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "true") {
        *out = -1;
        return true;
    }
    if (lower == "false") {
        *out = 0;
        return true;
    }
    const char* first = s.data();
    // from_chars takes no leading '+', so one is skipped here; the whole trimmed text must be
    // consumed, so "12abc" fails.
    if (*first == '+') ++first;
    auto [p, ec] = std::from_chars(first, s.data() + s.size(), *out);
    return ec == std::errc() && p == s.data() + s.size();
}

// to_chars without a precision writes the shortest form that reads back to the same double, e.g.
// 1.2345 stays "1.2345"; 64 bytes covers any double.
std::u16string FormatNumber(double v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    return Utf8ToUtf16(std::string_view(buf, size_t(p - buf)));
}

// The value of a numeric or text variant as a double, for the numeric conversions.
HRESULT NumericValue(const VARIANT& v, double* out) {
    switch (v.vt) {
        case VT_EMPTY:
            *out = 0;
            return S_OK;
        case VT_I2:
            *out = v.iVal;
            return S_OK;
        case VT_I4:
            *out = v.lVal;
            return S_OK;
        case VT_R4:
            *out = v.fltVal;
            return S_OK;
        case VT_R8:
        case VT_DATE:
            *out = v.dblVal;
            return S_OK;
        // Currency is a fixed-point integer with four decimals, so a cyVal of 12345 reads as
        // 1.2345.
        case VT_CY:
            *out = double(v.cyVal) / 10000.0;
            return S_OK;
        // True maps to -1, the same value ParseNumber gives for the text "True".
        case VT_BOOL:
            *out = v.boolVal ? -1 : 0;
            return S_OK;
        case VT_UI1:
            *out = v.bVal;
            return S_OK;
        case VT_BSTR:
            return ParseNumber(BstrView(v.bstrVal), out) ? S_OK : DISP_E_TYPEMISMATCH;
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

// An object's value is what a get or call of DISPID_VALUE returns; any failure of that call is
// reported as a type mismatch.
HRESULT DefaultValue(IDispatch* d, VARIANT* out) {
    if (!d) return DISP_E_TYPEMISMATCH;
    DISPPARAMS none;
    EXCEPINFO ei;
    HRESULT hr =
        d->Invoke(DISPID_VALUE, GUID_NULL, 0, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &none, out, &ei, nullptr);
    SysFreeString(ei.bstrSource);
    SysFreeString(ei.bstrDescription);
    SysFreeString(ei.bstrHelpFile);
    return Failed(hr) ? DISP_E_TYPEMISMATCH : S_OK;
}

}  // namespace

// The source is first dereferenced into an owned copy, so the conversions below never see a
// by-reference type.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* srcIn, uint16_t /*flags*/, VARTYPE vt) {
    if (!dest || !srcIn) return E_POINTER;
    VARIANT src;
    VariantInit(&src);
    HRESULT hr = VariantCopyInd(&src, srcIn);
    if (Failed(hr)) return hr;
    // The guard clears the owned copy on every return path below, including the early error
    // returns.
    struct Guard {
        VARIANT* v;
        ~Guard() { VariantClear(v); }
    } guard{&src};

    // A VT_VARIANT target or an unchanged type is a straight copy; every other case builds out and
    // assigns it to dest only after dest is cleared.
    if (vt == VT_VARIANT || vt == src.vt) return VariantCopy(dest, &src);
    // An object asked for anything but IUnknown is replaced by its default value, which is then
    // converted recursively; that value may be an object again.
    if (src.vt == VT_DISPATCH && vt != VT_UNKNOWN) {
        VARIANT inner;
        VariantInit(&inner);
        hr = DefaultValue(src.pdispVal, &inner);
        if (Failed(hr)) return hr;
        hr = VariantChangeType(dest, &inner, 0, vt);
        VariantClear(&inner);
        return hr;
    }
    VARIANT out;
    VariantInit(&out);
    out.vt = vt;
    // Empty gives the empty string and Boolean gives "True" or "False"; dates, Null, errors and
    // objects are refused.
    if (vt == VT_BSTR) {
        std::u16string text;
        switch (src.vt) {
            case VT_EMPTY:
                break;
            case VT_BOOL:
                text = src.boolVal ? u"True" : u"False";
                break;
            case VT_I2:
            case VT_I4:
            case VT_UI1:
            case VT_R4:
            case VT_R8:
            // NumericValue cannot fail for these types, so its result is not checked; a VT_CY of
            // 12345 becomes "1.2345".
            case VT_CY: {
                double d;
                NumericValue(src, &d);
                text = FormatNumber(d);
                break;
            }
            default:
                return DISP_E_TYPEMISMATCH;
        }
        out.bstrVal = MakeBstr(text);
        VariantClear(dest);
        *dest = out;
        return S_OK;
    }
    // Empty gives a null pointer; an object gets a new interface from QueryInterface, which
    // already holds the reference out now owns.
    if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
        if (src.vt == VT_EMPTY) {
            out.punkVal = nullptr;
        } else if (src.vt == VT_DISPATCH || src.vt == VT_UNKNOWN) {
            if (!src.punkVal)
                out.punkVal = nullptr;
            else {
                void* p = nullptr;
                hr = src.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &p);
                if (Failed(hr)) return DISP_E_TYPEMISMATCH;
                out.punkVal = static_cast<IUnknown*>(p);
            }
        } else {
            return DISP_E_TYPEMISMATCH;
        }
        VariantClear(dest);
        *dest = out;
        return S_OK;
    }
    // Every remaining target goes through a double, so text such as "42" converts to any numeric
    // type via ParseNumber.
    double d;
    hr = NumericValue(src, &d);
    if (Failed(hr)) return hr;
    auto whole = [&](double lo, double hi, double* r) {
        // Under round-half-to-even, 2.5 becomes 2 and 3.5 becomes 4.
        double n = std::nearbyint(d);  // the default rounding mode: halves to even
        // The negated form also rejects NaN, since every comparison with it is false.
        if (!(n >= lo && n <= hi)) return false;
        *r = n;
        return true;
    };
    double n;
    switch (vt) {
        case VT_I2:
            if (!whole(-32768, 32767, &n)) return DISP_E_OVERFLOW;
            out.iVal = int16_t(n);
            break;
        case VT_I4:
        case VT_ERROR:
            if (!whole(-2147483648.0, 2147483647.0, &n)) return DISP_E_OVERFLOW;
            out.lVal = int32_t(n);
            break;
        case VT_UI1:
            if (!whole(0, 255, &n)) return DISP_E_OVERFLOW;
            out.bVal = uint8_t(n);
            break;
        // Any nonzero value, including NaN, is True.
        case VT_BOOL:
            out.boolVal = d != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_R4:
            // Infinities and NaN pass unchanged; only a finite value beyond float's largest is an
            // overflow.
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
            out.fltVal = float(d);
            break;
        case VT_R8:
        case VT_DATE:
            out.dblVal = d;
            break;
        case VT_CY:
            // The bound keeps d*10000 below the int64 maximum; NaN fails the test. For example,
            // 1.23456 becomes 12345.6, rounded to 12346.
            if (!(std::fabs(d) < 922337203685477.0)) return DISP_E_OVERFLOW;
            out.cyVal = int64_t(std::nearbyint(d * 10000.0));
            break;
        default:
            return DISP_E_TYPEMISMATCH;
    }
    VariantClear(dest);
    *dest = out;
    return S_OK;
}

// ---- arrays ---------------------------------------------------------------------------

namespace {

// The flag is set on every array made here; the element type itself lives in the header before the
// record.
constexpr uint16_t FADF_HAVEVARTYPE = 0x80;
constexpr size_t kHeader = 16;  // the element type is kept just before the array record

// A size of 0 marks a type arrays cannot hold, which makes SafeArrayCreate refuse it.
uint32_t ElementSize(VARTYPE vt) {
    switch (vt) {
        case VT_UI1:
            return 1;
        case VT_I2:
        case VT_BOOL:
            return 2;
        case VT_I4:
        case VT_R4:
        case VT_ERROR:
            return 4;
        case VT_R8:
        case VT_CY:
        case VT_DATE:
            return 8;
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_UNKNOWN:
            return sizeof(void*);
        case VT_VARIANT:
            return sizeof(VARIANT);
        default:
            return 0;
    }
}

// The array pointer must be one made by SafeArrayCreate, since the type is read from the header
// bytes in front of it.
VARTYPE StoredType(const SAFEARRAY* a) {
    return *reinterpret_cast<const VARTYPE*>(reinterpret_cast<const char*>(a) - kHeader);
}

// A dimension with zero elements makes the whole count 0.
size_t ElementCount(const SAFEARRAY* a) {
    size_t n = 1;
    for (uint32_t i = 0; i < a->cDims; ++i) n *= a->rgsabound[i].cElements;
    return n;
}

// Only owning element types need releasing; the slot is left null so a repeated clear does
// nothing.
void ClearElement(VARTYPE vt, void* p) {
    switch (vt) {
        case VT_BSTR:
            SysFreeString(*static_cast<BSTR*>(p));
            *static_cast<BSTR*>(p) = nullptr;
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (auto* u = *static_cast<IUnknown**>(p)) u->Release();
            *static_cast<IUnknown**>(p) = nullptr;
            break;
        case VT_VARIANT:
            VariantClear(static_cast<VARIANT*>(p));
            break;
        default:
            break;
    }
}

// Copies one element into uninitialised storage. A variant element that cannot
// be copied answers its failure and leaves dest an Empty.
HRESULT CopyElement(VARTYPE vt, void* dest, const void* src, uint32_t size) {
    // Strings are duplicated and interfaces get an AddRef, so the copy owns its own references;
    // plain values are copied byte for byte.
    switch (vt) {
        case VT_BSTR: {
            BSTR s = *static_cast<BSTR const*>(src);
            *static_cast<BSTR*>(dest) = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
            break;
        }
        case VT_DISPATCH:
        case VT_UNKNOWN: {
            IUnknown* u = *static_cast<IUnknown* const*>(src);
            if (u) u->AddRef();
            *static_cast<IUnknown**>(dest) = u;
            break;
        }
        case VT_VARIANT:
            VariantInit(static_cast<VARIANT*>(dest));
            return VariantCopy(static_cast<VARIANT*>(dest), static_cast<const VARIANT*>(src));
        default:
            std::memcpy(dest, src, size);
    }
    return S_OK;
}

// With bounds given as {3,0},{2,1}, index {2,2} gives 2 from the first dimension and (2-1)*3 from
// the second, element 5.
HRESULT ElementPointer(SAFEARRAY* a, const int32_t* indices, void** out) {
    if (!a || !indices) return E_INVALIDARG;
    size_t offset = 0, stride = 1;
    // indices[0] is the leftmost dimension, stored last; the leftmost index varies fastest.
    for (uint32_t d = 0; d < a->cDims; ++d) {
        // The bounds are stored in reverse, so dimension d is read from the slot cDims-1-d.
        const SAFEARRAYBOUND& b = a->rgsabound[a->cDims - 1 - d];
        int64_t rel = int64_t(indices[d]) - b.lLbound;
        if (rel < 0 || rel >= int64_t(b.cElements)) return DISP_E_BADINDEX;
        // Each index is checked against its own dimension before use, so an out-of-range index
        // never produces a pointer.
        offset += size_t(rel) * stride;
        stride *= b.cElements;
    }
    *out = static_cast<char*>(a->pvData) + offset * a->cbElements;
    return S_OK;
}

}  // namespace

// One block holds the element type header and the record with its variable bound list; the element
// data is a separate zeroed allocation.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds) {
    uint32_t size = ElementSize(vt);
    if (!size || dims == 0 || !bounds) return nullptr;
    // SAFEARRAY already contains one bound, so only dims-1 more are added.
    size_t recordSize = sizeof(SAFEARRAY) + (dims - 1) * sizeof(SAFEARRAYBOUND);
    // calloc leaves the header and every unset record field zero, including the lock count.
    char* block = static_cast<char*>(std::calloc(1, kHeader + recordSize));
    if (!block) return nullptr;
    *reinterpret_cast<VARTYPE*>(block) = vt;
    auto* a = reinterpret_cast<SAFEARRAY*>(block + kHeader);
    a->cDims = uint16_t(dims);
    a->fFeatures = FADF_HAVEVARTYPE;
    a->cbElements = size;
    // Caller bounds are stored reversed: {3,0},{2,1} becomes rgsabound[0] = {2,1}, rgsabound[1] =
    // {3,0}.
    for (uint32_t i = 0; i < dims; ++i) a->rgsabound[dims - 1 - i] = bounds[i];
    size_t count = ElementCount(a);
    // An array with no elements still gets one element of storage, so pvData is non-null for every
    // created array.
    a->pvData = std::calloc(count ? count : 1, size);
    if (!a->pvData) {
        std::free(block);
        return nullptr;
    }
    return a;
}

// A one-dimensional array of elements items starting at lowerBound, e.g. (VT_I4, 1, 3) for indices
// 1 to 3.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t lowerBound, uint32_t elements) {
    SAFEARRAYBOUND b{elements, lowerBound};
    return SafeArrayCreate(vt, 1, &b);
}

HRESULT SafeArrayDestroy(SAFEARRAY* a) {
    if (!a) return S_OK;
    // A locked array is left entirely alone, elements included.
    if (a->cLocks) return DISP_E_ARRAYISLOCKED;
    VARTYPE vt = StoredType(a);
    size_t count = ElementCount(a);
    // Each element is released before the data block and the header-prefixed record are freed.
    for (size_t i = 0; i < count; ++i) ClearElement(vt, static_cast<char*>(a->pvData) + i * a->cbElements);
    std::free(a->pvData);
    std::free(reinterpret_cast<char*>(a) - kHeader);
    return S_OK;
}

// A null source gives S_OK with a null copy; otherwise out is set only when every element copied.
HRESULT SafeArrayCopy(SAFEARRAY* a, SAFEARRAY** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!a) return S_OK;
    VARTYPE vt = StoredType(a);
    std::vector<SAFEARRAYBOUND> bounds(a->cDims);
    // The stored bounds are un-reversed into caller order because SafeArrayCreate reverses them
    // again.
    for (uint32_t i = 0; i < a->cDims; ++i) bounds[i] = a->rgsabound[a->cDims - 1 - i];
    SAFEARRAY* c = SafeArrayCreate(vt, a->cDims, bounds.data());
    if (!c) return E_OUTOFMEMORY;
    size_t count = ElementCount(a);
    for (size_t i = 0; i < count; ++i) {
        // Both arrays share the same type and layout, so element i sits at the same byte offset in
        // each.
        HRESULT hr = CopyElement(vt, static_cast<char*>(c->pvData) + i * a->cbElements,
                                 static_cast<char*>(a->pvData) + i * a->cbElements, a->cbElements);
        if (Failed(hr)) {
            // An element that cannot be copied fails the whole copy: no array with a hole.
            SafeArrayDestroy(c);
            return hr;
        }
    }
    *out = c;
    return S_OK;
}

uint32_t SafeArrayGetDim(SAFEARRAY* a) { return a ? a->cDims : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* a, VARTYPE* vt) {
    if (!a || !vt) return E_INVALIDARG;
    *vt = StoredType(a);
    return S_OK;
}

// dim counts from 1 at the leftmost dimension, which is the last stored slot; with the bounds
// above, dim 1 gives lower bound 0.
HRESULT SafeArrayGetLBound(SAFEARRAY* a, uint32_t dim, int32_t* bound) {
    if (!a || !bound) return E_INVALIDARG;
    if (dim < 1 || dim > a->cDims) return DISP_E_BADINDEX;
    *bound = a->rgsabound[a->cDims - dim].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* a, uint32_t dim, int32_t* bound) {
    if (!a || !bound) return E_INVALIDARG;
    if (dim < 1 || dim > a->cDims) return DISP_E_BADINDEX;
    // The sum is done in 64 bits: lower bound 1 with 2 elements gives 2, and an empty dimension at
    // 0 gives -1.
    const SAFEARRAYBOUND& b = a->rgsabound[a->cDims - dim];
    *bound = int32_t(int64_t(b.lLbound) + int64_t(b.cElements) - 1);
    return S_OK;
}

// out receives an owned copy: a new string to free or an interface already AddRef'd; what out held
// before is overwritten, not released.
HRESULT SafeArrayGetElement(SAFEARRAY* a, const int32_t* indices, void* out) {
    if (!out) return E_INVALIDARG;
    void* p;
    HRESULT hr = ElementPointer(a, indices, &p);
    if (Failed(hr)) return hr;
    VARTYPE vt = StoredType(a);
    if (vt == VT_VARIANT) {
        // Into a copy first: an element that cannot be copied leaves out as it was.
        VARIANT copy;
        HRESULT copied = CopyElement(vt, &copy, p, a->cbElements);
        if (Failed(copied)) return copied;
        *static_cast<VARIANT*>(out) = copy;
        return S_OK;
    }
    return CopyElement(vt, out, p, a->cbElements);
}

// value points at the new element's storage, e.g. a BSTR* for string arrays; the old element is
// released and replaced by a copy.
HRESULT SafeArrayPutElement(SAFEARRAY* a, const int32_t* indices, const void* value) {
    if (!value) return E_INVALIDARG;
    void* p;
    HRESULT hr = ElementPointer(a, indices, &p);
    if (Failed(hr)) return hr;
    VARTYPE vt = StoredType(a);
    if (vt == VT_BSTR) {
        // value points at the string: the string itself given instead, or a pointer
        // to anything but a live string, is refused before it is read as one.
        if (IsLiveString(static_cast<const OLECHAR*>(value))) return E_INVALIDARG;
        BSTR s = *static_cast<BSTR const*>(value);
        if (s && !IsLiveString(s)) return E_INVALIDARG;
    }
    if (vt == VT_VARIANT) {
        // A value that cannot be copied leaves the element as it was.
        VARIANT copy;
        hr = CopyElement(vt, &copy, value, a->cbElements);
        if (Failed(hr)) return hr;
        ClearElement(vt, p);
        *static_cast<VARIANT*>(p) = copy;
        return S_OK;
    }
    // For non-variant types the old element is released first; a string copy that fails to
    // allocate leaves the slot null.
    ClearElement(vt, p);
    return CopyElement(vt, p, value, a->cbElements);
}

// ---- errors ---------------------------------------------------------------------------

HRESULT ErrorNumberToHresult(int32_t number) {
    // Negative numbers are treated as HRESULTs already and pass through unchanged.
    if (number < 0) return number;
    // Positive numbers go into the low 16 bits of 0x800A0000, so 13 becomes 0x800A000D.
    return HresultOf(0x800A0000u | (uint32_t(number) & 0xFFFFu));
}

int32_t HresultToErrorNumber(HRESULT hr) {
    // The inverse mapping: 0x800A000D gives 13, and any HRESULT outside that range is returned as
    // it stands.
    if ((uint32_t(hr) & 0xFFFF0000u) == 0x800A0000u) return int32_t(uint32_t(hr) & 0xFFFFu);
    return hr;
}

namespace {

// The reference count starts at 0; the object is in the live table from construction until the
// release that drops the count to zero.
class ErrorInfo final : public IErrorInfo {
public:
    ErrorInfo(std::u16string source, std::u16string description)
        : source_(std::move(source)), description_(std::move(description)) {
        TrackObject(this);
    }
    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IErrorInfo) {
            *out = static_cast<IErrorInfo*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The atomic count lets references be added and released from several threads.
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        uint32_t n = --refs_;
        if (!n) {
            // The object leaves the live table before it is deleted, so LongToObject cannot hand
            // out a pointer being destroyed.
            ForgetObject(this);
            delete this;
        }
        return n;
    }
    HRESULT GetGUID(GUID* out) override {
        *out = GUID_NULL;
        return S_OK;
    }
    // Each call returns a new string the caller must free.
    HRESULT GetSource(BSTR* out) override {
        *out = MakeBstr(source_);
        return S_OK;
    }
    HRESULT GetDescription(BSTR* out) override {
        *out = MakeBstr(description_);
        return S_OK;
    }
    HRESULT GetHelpFile(BSTR* out) override {
        *out = nullptr;
        return S_OK;
    }
    HRESULT GetHelpContext(uint32_t* out) override {
        *out = 0;
        return S_OK;
    }

private:
    std::atomic<uint32_t> refs_{0};
    std::u16string source_, description_;
};

// Each thread has its own current error object, so one thread's error never reaches another.
thread_local ComPtr<IErrorInfo> t_errorInfo;

}  // namespace

HRESULT SetErrorInfo(uint32_t, IErrorInfo* info) {
    t_errorInfo = ComPtr<IErrorInfo>(info);
    return S_OK;
}

// The current error is handed over with Detach; when there is none the answer is S_FALSE with a
// null pointer.
HRESULT GetErrorInfo(uint32_t, IErrorInfo** info) {
    if (!info) return E_POINTER;
    *info = t_errorInfo.Detach();
    return *info ? S_OK : S_FALSE;
}

// The AddRef before SetErrorInfo and the Release after it keep the count above zero while the
// object is handed over; the return value is the HRESULT for number.
HRESULT ReportError(int32_t number, std::u16string_view description, std::u16string_view source) {
    auto* e = new ErrorInfo(std::u16string(source), std::u16string(description));
    e->AddRef();
    SetErrorInfo(0, e);
    e->Release();
    return ErrorNumberToHresult(number);
}

std::u16string StandardErrorText(int32_t number) {
    switch (number) {
        case 5:
            return u"Invalid procedure call or argument";
        case 6:
            return u"Overflow";
        case 7:
            return u"Out of memory";
        case 9:
            return u"Subscript out of range";
        case 11:
            return u"Division by zero";
        case 13:
            return u"Type mismatch";
        case 53:
            return u"File not found";
        case 76:
            return u"Path not found";
        case 91:
            return u"Object variable or With block variable not set";
        case 380:
            return u"Invalid property value";
        case 383:
            return u"Property is read-only";
        case 394:
            return u"Property is write-only";
        case 429:
            return u"ActiveX component can't create object";
        case 438:
            return u"Object doesn't support this property or method";
        case 445:
            return u"Object doesn't support this action";
        // Numbers without a standard text give an empty string.
        default:
            return {};
    }
}

// ---- live objects ---------------------------------------------------------------------------

namespace {
// Two maps that mirror each other: every entry in byNumber has a matching tracked entry holding
// the same number.
struct LiveObjects {
    std::mutex mutex;
    std::unordered_map<IUnknown*, int32_t> tracked;  // 0 until a number is asked for
    std::unordered_map<int32_t, IUnknown*> byNumber;
    // Numbers start at 0x10000 and step by 8, so 0 never names an object and can mean "none".
    uint32_t next = 0x00010000;
};
// The table is never destroyed, so objects released during shutdown can still be forgotten.
LiveObjects& Live() {
    static LiveObjects* live = new LiveObjects;  // lives to the end of the process
    return *live;
}
}  // namespace

void TrackObject(IUnknown* object) {
    if (!object) return;
    auto& live = Live();
    std::lock_guard lock(live.mutex);
    // emplace keeps an existing entry, so tracking an object twice does not reset a number already
    // given.
    live.tracked.emplace(object, 0);
}

void ForgetObject(IUnknown* object) {
    auto& live = Live();
    std::lock_guard lock(live.mutex);
    auto it = live.tracked.find(object);
    if (it == live.tracked.end()) return;
    // Dropping the number too means a number held after the object is gone finds nothing.
    if (it->second) live.byNumber.erase(it->second);
    live.tracked.erase(it);
}

// The first object asked for gets 0x10000 and the next 0x10008; an untracked or null object gives
// 0, and the same object always gets the same number.
int32_t ObjectToLong(IUnknown* object) {
    if (!object) return 0;
    auto& live = Live();
    std::lock_guard lock(live.mutex);
    auto it = live.tracked.find(object);
    if (it == live.tracked.end()) return 0;
    if (it->second) return it->second;
    // Numbers are never reused: after the last one (about half a billion objects
    // later) no more are given out.
    if (live.next > 0x7FFFFFF0u) return 0;
    int32_t n = int32_t(live.next);
    live.next += 8;
    it->second = n;
    live.byNumber[n] = object;
    return n;
}

// The returned object has been AddRef'd and must be released by the caller; 0, unknown and
// forgotten numbers give null.
IUnknown* LongToObject(int32_t value) {
    if (!value) return nullptr;
    auto& live = Live();
    std::lock_guard lock(live.mutex);
    auto it = live.byNumber.find(value);
    if (it == live.byNumber.end()) return nullptr;
    it->second->AddRef();
    return it->second;
}

}  // namespace plotik
