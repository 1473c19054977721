/*
 * Makes a label window answer screen readers as a push button for one command. A window subclass
 * catches the request for the client area's accessible object, wraps the system's standard object
 * in one of its own and hands that to the reader. The wrapper answers name, role, shortcut and
 * default action from the command, and passes position, state, focus and navigation on to the
 * standard object. A reader can keep the wrapper longer than the window lives, so its own answers
 * check the window first.
 */
#include "CommandAccessible.h"

#include "AccessibleObject.h"

#include <commctrl.h>
#include <oleacc.h>

#include <string>
#include <string_view>

namespace velmora::win32 {
namespace {

// The button has no child elements, so the object itself is the one valid target.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The table's names and keys are ASCII.
HRESULT Give(BSTR* out, std::string_view text) {
    *out = nullptr;
    // S_FALSE with a null string is how IAccessible says that there is no such text.
    if (text.empty())
        return S_FALSE;
    const std::wstring wide(text.begin(), text.end());
    *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

constexpr std::string_view kPress = "Press";

class CommandAccessible final : public AccessibleObject {
  public:
    // Starts with one reference, the caller's; `standard` is taken over.
    CommandAccessible(HWND label, core::Command command, IAccessible* standard)
        : label_(label), command_(command), standard_(standard) {}

    // What makes it a button.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        *name = nullptr;
        return Alive(child) ? Give(name, core::RowOf(command_).accessibleName) : Refused(child);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        // Set to empty first, so that a refusal still leaves the caller a valid VARIANT.
        VariantInit(role);
        if (!Alive(child))
            return Refused(child);
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_PUSHBUTTON;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        *shortcut = nullptr;
        return Alive(child) ? Give(shortcut, core::ShortcutText(core::KeyOf(command_)))
                            : Refused(child);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        *action = nullptr;
        return Alive(child) ? Give(action, kPress) : Refused(child);
    }
    // As a click: posted, so that a command that opens a dialog does not
    // hold the reader's call until the dialog is closed; refused while the
    // label is hidden or disabled, as a click cannot reach it then.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!Alive(child))
            return Refused(child);
        if (!IsWindowVisible(label_) || !IsWindowEnabled(label_))
            return DISP_E_MEMBERNOTFOUND;
        // The parent gets the same WM_COMMAND as from a mouse click: the label's id in the low
        // word, STN_CLICKED in the high word. S_OK means only that the message was queued, not
        // that the command ran.
        const auto id = static_cast<WORD>(GetDlgCtrlID(label_));
        return PostMessageW(GetParent(label_), WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                            reinterpret_cast<LPARAM>(label_))
                   ? S_OK
                   : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        *value = nullptr;
        return Alive(child) ? S_FALSE : Refused(child);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        *description = nullptr;
        return Alive(child) ? S_FALSE : Refused(child);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        *help = nullptr;
        return Alive(child) ? S_FALSE : Refused(child);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        *file = nullptr;
        *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** object) override {
        *object = nullptr;
        return E_INVALIDARG;
    }

    // Where it stands and whether it is shown: the system's.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        // The calls passed on skip the Alive check: the standard object judges the child and the
        // window itself.
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }

  private:
    // Gives back the reference that came with the constructor's pointer. Runs from Release when
    // the last reference goes.
    ~CommandAccessible() override { standard_->Release(); }

    // A reader may keep the object after the label is gone.
    bool Alive(const VARIANT& child) const { return IsSelf(child) && IsWindow(label_); }
    // Call only after Alive has failed: a request for the object itself can then have failed only
    // because the window is gone.
    HRESULT Refused(const VARIANT& child) const {
        return IsSelf(child) ? RPC_E_DISCONNECTED : E_INVALIDARG;
    }

    HWND label_;
    core::Command command_;
    IAccessible* standard_;
};

LRESULT CALLBACK ButtonProcedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR subclass, DWORD_PTR command) {
    switch (message) {
    case WM_GETOBJECT:
        // Object ids are 32-bit and OBJID_CLIENT is negative (-4). Cutting lParam to LONG makes
        // the comparison hold in a 64-bit process whether or not the upper half was sign-extended.
        if (static_cast<LONG>(lParam) == OBJID_CLIENT) {
            IAccessible* standard = nullptr;
            // Without a standard object to wrap, the message takes the default path and the label
            // answers as a plain label.
            if (FAILED(CreateStdAccessibleObject(label, OBJID_CLIENT, __uuidof(IAccessible),
                                                 reinterpret_cast<void**>(&standard))))
                break;
            auto* button =
                new CommandAccessible(label, static_cast<core::Command>(command), standard);
            // LresultFromObject takes a reference of its own for the reader, so the one from
            // construction is dropped straight after. If it fails, that Release destroys the
            // wrapper and with it the standard object, and the error code goes back as the result.
            const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, button);
            button->Release();
            return result;
        }
        break;
    case WM_NCDESTROY:
        // The subclass must come off before the window is gone, and this is the last message it
        // gets. The message still goes down the chain below, so that the label's own procedure can
        // clean up.
        RemoveWindowSubclass(label, ButtonProcedure, subclass);
        break;
    default:
        break;
    }
    return DefSubclassProc(label, message, wParam, lParam);
}

} // namespace

// The command travels as the subclass's reference data, so nothing needs to be allocated or freed
// per label. Calling this again for the same label replaces the command instead of adding a second
// layer, because procedure and id are the same; objects already handed out keep the old one. Call
// it on the thread that owns the label, as window subclassing does not work across threads.
bool MakeAccessibleButton(HWND label, core::Command command) {
    constexpr UINT_PTR kSubclass = 1;
    return SetWindowSubclass(label, ButtonProcedure, kSubclass, static_cast<DWORD_PTR>(command)) !=
           FALSE;
}

} // namespace velmora::win32
