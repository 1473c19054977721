// What a screen reader sees of a field. The fields paint the view for huge
// texts themselves, so the system knows nothing of their text: this object
// answers for them as the edit control's own object would (a text with a
// name, a value and a state), and leaves where the field stands, its parent
// and its neighbours to the system's object for any window.
#pragma once

#include "AccessibleObject.h"

#include <oleacc.h>
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace velmora::win32 {

// The field's side.
class AccessibleText {
  public:
    virtual ~AccessibleText() = default;
    virtual std::wstring AccessibleName() const = 0;
    // Nothing while the text must not leave the field.
    virtual std::optional<std::wstring> AccessibleValue() const = 0;
    // Says when the value is not the whole text; empty otherwise.
    virtual std::wstring AccessibleDescription() const = 0;
    // Replaces the text as the user's own edit would; false, changing
    // nothing, while the field is hidden or read-only.
    virtual bool SetAccessibleValue(std::wstring_view value) = 0;
    // STATE_SYSTEM_* flags.
    virtual long AccessibleState() const = 0;
};

class FieldAccessible final : public AccessibleObject {
  public:
    // Starts with one reference, the caller's.
    FieldAccessible(HWND window, AccessibleText& field);

    // The field is going: from now on every question fails, also from a
    // reader that still holds this object.
    void Detach();

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

  private:
    ~FieldAccessible() override;
    // The system's object for the window, made when first needed.
    IAccessible* Standard();
    // S_OK when a question about `child` can be answered.
    HRESULT Check(const VARIANT& child) const;

    HWND window_;
    AccessibleText* field_;
    IAccessible* standard_ = nullptr;
};

} // namespace velmora::win32
