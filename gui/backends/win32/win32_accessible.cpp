// The system's accessible object for a label, wrapped to add one state. The
// accessibility library is loaded the first time a screen reader asks, so a
// run without one loads nothing more at start-up.
#include "gui/backends/win32/win32_accessible.h"

// clang-format off
#include <ole2.h>
#include <oleacc.h>
// clang-format on

namespace gui::win32 {

namespace {

// Null if the module did not load or does not export the name, so a caller needs just one check on
// the pointer.
template <class Function>
Function Lookup(HMODULE module, const char* name) {
  // Through the generic function type, which any function pointer may be
  // cast from without a warning.
  return module == nullptr
             ? nullptr
             : reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// What Accessibility found. A null pointer or a false com means that part is not available, and
// OffscreenClientObject then builds no object.
struct Library {
  decltype(&CreateStdAccessibleObject) create_std = nullptr;
  decltype(&LresultFromObject) lresult = nullptr;
  bool com = false;
};

// Loaded from the system folder only, once, on the GUI thread.
const Library& Accessibility() {
  // A function's static is initialized once, so a failed load is not tried again either. The
  // modules are never freed, which keeps the pointers valid until the process ends.
  static const Library library = [] {
    Library found;
    HMODULE ole32 = LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    HMODULE oleacc = LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // SUCCEEDED also accepts S_FALSE, the answer when this thread already has COM in the same
    // mode. If it was started in the other mode the call fails, and com stays false.
    const auto co_initialize = Lookup<decltype(&CoInitializeEx)>(ole32, "CoInitializeEx");
    // Handing an object to another process marshals it, which needs COM on
    // this thread; it stays up until the process ends.
    found.com = co_initialize != nullptr && SUCCEEDED(co_initialize(nullptr, COINIT_APARTMENTTHREADED));
    found.create_std = Lookup<decltype(&CreateStdAccessibleObject)>(oleacc, "CreateStdAccessibleObject");
    found.lresult = Lookup<decltype(&LresultFromObject)>(oleacc, "LresultFromObject");
    return found;
  }();
  return library;
}

// Callers name either the object itself or, by number, one of its simple elements; the added state
// belongs to the object alone.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// COM objects end in their own Release, never by delete through a base:
// the interfaces have no virtual destructor and need none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Forwards everything to the system's object but its state, and answers for
// the window itself, so that WindowFromAccessibleObject still finds it.
class OffscreenClient final : public IAccessible, public IOleWindow {
 public:
  // Takes over the caller's reference to inner without adding one; the destructor releases it, so
  // the caller must not.
  OffscreenClient(IAccessible* inner, HWND hwnd, OutOfView out_of_view)
      : inner_(inner), hwnd_(hwnd), out_of_view_(out_of_view) {}
  OffscreenClient(const OffscreenClient&) = delete;
  OffscreenClient& operator=(const OffscreenClient&) = delete;
  OffscreenClient(OffscreenClient&&) = delete;
  OffscreenClient& operator=(OffscreenClient&&) = delete;

  // Both bases derive from IUnknown, so the request for IUnknown is answered through IAccessible
  // each time: COM compares those pointers to tell whether two interfaces belong to one object. An
  // interface not listed here is refused, even if the system's object has it.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDispatch)) ||
        IsEqualIID(riid, __uuidof(IAccessible))) {
      *object = static_cast<IAccessible*>(this);
    } else if (IsEqualIID(riid, __uuidof(IOleWindow))) {
      *object = static_cast<IOleWindow*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    // The pointer handed out carries a reference of its own, which the caller gives back through
    // Release.
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  // The new count is kept in a local, because after the delete the member can no longer be read.
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
      delete this;
    }
    return static_cast<ULONG>(left);
  }

  // IOleWindow
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override {
    if (hwnd == nullptr) {
      return E_POINTER;
    }
    *hwnd = hwnd_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL /*enter*/) override { return E_NOTIMPL; }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return inner_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return inner_->GetIDsOfNames(riid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* bad_argument) override {
    return inner_->Invoke(member, riid, locale, flags, params, result, exception, bad_argument);
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    // The system's object fills in the state first; the bit is added only to a successful integer
    // answer about the object itself. Visibility is asked anew at each query, so the answer
    // follows scrolling or moving. A read-only label, 0x40, becomes 0x10040 when out of view.
    const HRESULT result = inner_->get_accState(child, state);
    if (SUCCEEDED(result) && state != nullptr && state->vt == VT_I4 && IsSelf(child) && out_of_view_(hwnd_)) {
      state->lVal |= STATE_SYSTEM_OFFSCREEN;
    }
    return result;
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return inner_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return inner_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return inner_->get_accChild(child, object);
  }
  // The string comes from the system's object straight into the caller's pointer, and the caller
  // frees it; the same goes for the other texts below.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return inner_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return inner_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return inner_->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return inner_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return inner_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return inner_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return inner_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return inner_->get_accFocus(child); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return inner_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return inner_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return inner_->accSelect(flags, child);
  }
  // The place is passed on unchanged, even when get_accState calls the label offscreen.
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return inner_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return inner_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return inner_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return inner_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return inner_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return inner_->put_accValue(child, value);
  }

 private:
  // Only Release ends it.
  ~OffscreenClient() { inner_->Release(); }

  // One owned reference, never null, since OffscreenClientObject checks it before building the
  // wrapper.
  IAccessible* inner_;
  // Not owned: passed to out_of_view_ and handed out by GetWindow, never destroyed here.
  HWND hwnd_;
  // Called at each state query for as long as a client holds the object, so it must be able to
  // cope with a window that has gone in the meantime.
  OutOfView out_of_view_;
  // Starts with the creator's reference, which OffscreenClientObject gives up once the result
  // exists.
  LONG references_ = 1;
};

#pragma GCC diagnostic pop

}  // namespace

// Makes the answer to a WM_GETOBJECT message, whose wparam LresultFromObject needs. Returns 0 when
// any step fails, so the caller can tell that there is no object to hand out.
LRESULT OffscreenClientObject(HWND hwnd, WPARAM wparam, OutOfView out_of_view) {
  const Library& library = Accessibility();
  if (!library.com || library.create_std == nullptr || library.lresult == nullptr) {
    return 0;
  }
  IAccessible* inner = nullptr;
  // A success that leaves inner null is refused as well, since the wrapper calls through it
  // unchecked.
  if (FAILED(
          library.create_std(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&inner))) ||
      inner == nullptr) {
    return 0;
  }
  auto* client = new OffscreenClient(inner, hwnd, out_of_view);
  // The cast is needed to choose one of the two IUnknown bases; without it the conversion would be
  // ambiguous.
  const LRESULT result = library.lresult(__uuidof(IAccessible), wparam, static_cast<IAccessible*>(client));
  // If the call above failed and kept no reference, this takes the count from 1 to 0 and frees the
  // wrapper, and with it the reference to inner.
  client->Release();  // the result holds its own reference
  // An error comes back in the same value as a result, as a negative HRESULT, and is turned into 0
  // so that it is not sent on as an object.
  return FAILED(static_cast<HRESULT>(result)) ? 0 : result;
}

}  // namespace gui::win32
