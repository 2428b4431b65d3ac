// PlotikBase's own declarations: its type table, identities, module count,
// the run-time object loader and the small shared routines.
#pragma once

#include <string>

#include <string_view>
#include <vector>

#include "PlotikBase.h"
#include "plotik/dispatch.h"
#include "plotik/server.h"
#include "plotik/typelib.h"
#include "plotik/window.h"

namespace plotikbase {

using namespace plotik;
using namespace plotik::server;

Module& TheModule();
const TypeLibrary& Library();

constexpr DISPID DISPID_ISubclass_Message = dispid::ISubclass_Message;

// Object creation, raising Error on failure; each answers one reference.
IDispatch* NewCommonDialog();
IDispatch* NewScrollBars();

// ---- the run-time object loader (once per thread) ------------------------------------

bool InIDE();
std::string AppBasePath();
std::string SystemFolderPath();
// The pure rules behind the two paths, for a library in `folder`.
std::string AppBasePathOf(const std::string& folder);
std::string SystemFolderPathOf(const std::string& folder, bool developmentMode);
ComPtr<IDispatch> GetInstanceFromDll(const std::string& dllPath, const std::string& className, bool flag);
ComPtr<IDispatch> GetFactory();
ComPtr<IDispatch> GetConstructor();
// The path with each component matched to an existing entry without regard to
// case (an exact match first); components that match nothing stay as given.
std::string ResolvePathIgnoringCase(const std::string& path);

// ---- small routines ------------------------------------------------------------------------

int16_t LoWordSigned(int32_t value);
int16_t HiWordSigned(int32_t value);
int16_t UnsignedToInteger(int32_t value);  // raises 6 outside 0 to 65535
int32_t IntegerToUnsigned(int16_t value);
int32_t PtrAdd(int32_t address, int32_t offset);
ComPtr<IUnknown> PtrToObject(int32_t pointer);  // raises 91 when nothing lives there
int32_t ProcedureAddress(int32_t address);
int32_t ScreenDpiY();
int32_t WinColor(int32_t colour, int32_t palette);
int32_t GetOwnerWindow();
int32_t GetAttributesLongPath(const std::u16string& path);  // raises 53
std::u16string LongPathForm(const std::u16string& path);

// ---- the subclass layer and dialog hooks (state once per thread) ------------------------------

// Hangs the subclass procedure on a window for this object under a key (empty:
// "ComCtls"). A window has one subclass per object, whatever the keys; a key
// installed twice for one object and window counts once, with the reference
// data of the later call.
bool ComCtlsSetSubclass(win::HWND hwnd, ISubclass* object, int32_t refData, std::string_view key);
void ComCtlsRemoveSubclass(win::HWND hwnd, ISubclass* object, std::string_view key);
// The same by the object's number: also for an object that is going and has no number any more.
void ComCtlsRemoveSubclassOf(win::HWND hwnd, int32_t objectNumber, std::string_view key);
win::LRESULT ComCtlsDefaultProc(win::HWND hwnd, win::UINT msg, win::WPARAM w, win::LPARAM l);
win::LRESULT ComCtlsSubclassProc(win::HWND hwnd, win::UINT msg, win::WPARAM w, win::LPARAM l, uintptr_t id,
                                 intptr_t refData);

win::LRESULT CdlOFN1CallbackProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
win::LRESULT CdlOFN1CallbackProcOldStyle(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
win::LRESULT CdlOFN2CallbackProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
win::LRESULT CdlOFN2CallbackProcOldStyle(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
win::LRESULT CdlCCCallbackProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
win::LRESULT CdlCFCallbackProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
win::LRESULT CdlPDCallbackProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
win::LRESULT CdlPSDCallbackProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
win::LRESULT CdlFindCallbackProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
win::LRESULT CdlReplaceCallbackProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
win::LRESULT CdlBFFCallbackProc(win::HWND hwnd, win::UINT msg, win::LPARAM l, win::LPARAM data);
}  // namespace plotikbase

namespace plotik::win {
class IPrintDialogCallback;
}

namespace plotikbase {
// A new callback object for the extended print dialog (count 0), null when no memory.
win::IPrintDialogCallback* CreatePrintDialogCallback(ISubclass* object);

// Modeless dialogs of the thread: keyboard navigation through a get-message hook
// that exists while at least one is registered. A handle counts once.
void AddModelessDialog(win::HWND hDlg);
void RemoveModelessDialog(win::HWND hDlg);
std::vector<win::HWND> ModelessDialogs();
win::LRESULT ModelessDialogHookProc(int nCode, win::WPARAM w, win::LPARAM l);
// The object hears of the dialog window's end (WM_NCDESTROY with reference data code).
void WatchDialogEnd(win::HWND dialog, ISubclass* object, int32_t code);
void UnwatchDialogEnd(win::HWND dialog, int32_t objectNumber);

}  // namespace plotikbase
