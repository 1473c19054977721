/*
 * Answers a screen reader's questions about a field that paints its own text. Questions of content
 * pass Check and go to the field; questions of place and neighbours go to the system's standard
 * object, which Standard makes on demand. Both ways depend on field_: Detach clears it and drops
 * the standard object, after which readers still holding this one get RPC_E_DISCONNECTED. Results
 * are cleared before the questions of content can fail, so a caller finds no stale pointer or
 * value in them.
 */
#include "FieldAccessible.h"

namespace velmora::win32 {

namespace {

// The field has no child elements, so CHILDID_SELF is the one valid identifier.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

void SetNumber(VARIANT* out, long value) {
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = value;
}

// A string for the reader, S_FALSE for none.
HRESULT Give(BSTR* out, const std::wstring& text) {
    *out = nullptr;
    // A null string with S_FALSE means there is no such property, which differs from an empty one;
    // get_accValue therefore does not use this helper.
    if (text.empty())
        return S_FALSE;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

} // namespace

FieldAccessible::FieldAccessible(HWND window, AccessibleText& field)
    : window_(window), field_(&field) {}

// After Detach the pointer is null, so the standard object is not released twice.
FieldAccessible::~FieldAccessible() {
    if (standard_ != nullptr)
        standard_->Release();
}

void FieldAccessible::Detach() {
    field_ = nullptr;
    if (standard_ != nullptr)
        standard_->Release();
    standard_ = nullptr;
}

IAccessible* FieldAccessible::Standard() {
    // Without a field none is made, so a late question cannot bring the object back after Detach.
    // If creation fails the pointer stays null and the next question tries again.
    if (standard_ == nullptr && field_ != nullptr)
        CreateStdAccessibleObject(window_, OBJID_CLIENT, __uuidof(IAccessible),
                                  reinterpret_cast<void**>(&standard_));
    return standard_;
}

// Must succeed before field_ is used. Disconnection is tested first, so a detached object reports
// that even for a wrong child.
HRESULT FieldAccessible::Check(const VARIANT& child) const {
    if (field_ == nullptr)
        return RPC_E_DISCONNECTED;
    return IsSelf(child) ? S_OK : E_INVALIDARG;
}

HRESULT FieldAccessible::get_accParent(IDispatch** parent) {
    *parent = nullptr;
    IAccessible* standard = Standard();
    // The standard object fills in the parent and its result is passed on unchanged.
    return standard != nullptr ? standard->get_accParent(parent) : RPC_E_DISCONNECTED;
}

HRESULT FieldAccessible::get_accChildCount(long* count) {
    *count = 0;
    // The count is 0 with S_OK: the text is one element without parts, and get_accChild
    // accordingly refuses every identifier.
    return field_ != nullptr ? S_OK : RPC_E_DISCONNECTED;
}

HRESULT FieldAccessible::get_accChild(VARIANT, IDispatch** object) {
    *object = nullptr;
    return field_ != nullptr ? E_INVALIDARG : RPC_E_DISCONNECTED;
}

HRESULT FieldAccessible::get_accName(VARIANT child, BSTR* name) {
    *name = nullptr;
    const HRESULT result = Check(child);
    return FAILED(result) ? result : Give(name, field_->AccessibleName());
}

HRESULT FieldAccessible::get_accValue(VARIANT child, BSTR* value) {
    *value = nullptr;
    if (const HRESULT result = Check(child); FAILED(result))
        return result;
    // No value means the text is being withheld, which is told apart from an empty text: that
    // gives a valid BSTR of length 0 and S_OK.
    const std::optional<std::wstring> text = field_->AccessibleValue();
    if (!text)
        return E_ACCESSDENIED; // as for a password field
    // An empty field has an empty value, not none.
    *value = SysAllocStringLen(text->data(), static_cast<UINT>(text->size()));
    return *value != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT FieldAccessible::get_accDescription(VARIANT child, BSTR* description) {
    *description = nullptr;
    const HRESULT result = Check(child);
    return FAILED(result) ? result : Give(description, field_->AccessibleDescription());
}

HRESULT FieldAccessible::get_accRole(VARIANT child, VARIANT* role) {
    VariantInit(role);
    if (const HRESULT result = Check(child); FAILED(result))
        return result;
    SetNumber(role, ROLE_SYSTEM_TEXT);
    return S_OK;
}

HRESULT FieldAccessible::get_accState(VARIANT child, VARIANT* state) {
    VariantInit(state);
    if (const HRESULT result = Check(child); FAILED(result))
        return result;
    SetNumber(state, field_->AccessibleState());
    return S_OK;
}

HRESULT FieldAccessible::get_accHelp(VARIANT child, BSTR* help) {
    *help = nullptr;
    const HRESULT result = Check(child);
    // S_FALSE with a null string says that the field offers no help, whereas a failure code would
    // say that the question was wrong.
    return FAILED(result) ? result : S_FALSE;
}

HRESULT FieldAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    *file = nullptr;
    *topic = 0;
    const HRESULT result = Check(child);
    return FAILED(result) ? result : S_FALSE;
}

HRESULT FieldAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    *shortcut = nullptr;
    const HRESULT result = Check(child);
    return FAILED(result) ? result : S_FALSE;
}

HRESULT FieldAccessible::get_accFocus(VARIANT* child) {
    VariantInit(child);
    if (field_ == nullptr)
        return RPC_E_DISCONNECTED;
    // GetFocus knows the focus of the calling thread only. Without the focus the answer is an
    // empty VARIANT and S_FALSE.
    if (GetFocus() != window_)
        return S_FALSE;
    SetNumber(child, CHILDID_SELF);
    return S_OK;
}

HRESULT FieldAccessible::get_accSelection(VARIANT* children) {
    VariantInit(children);
    // S_FALSE with an empty VARIANT: no child is selected, as there are none. Selected text is not
    // reported here.
    return field_ != nullptr ? S_FALSE : RPC_E_DISCONNECTED;
}

HRESULT FieldAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    *action = nullptr;
    const HRESULT result = Check(child);
    return FAILED(result) ? result : S_FALSE;
}

HRESULT FieldAccessible::accSelect(long flags, VARIANT child) {
    IAccessible* standard = Standard();
    // Forwarded without Check, as are location, navigation and hit test: the standard object
    // judges the child itself, and a null one covers the detached case.
    return standard != nullptr ? standard->accSelect(flags, child) : RPC_E_DISCONNECTED;
}

HRESULT FieldAccessible::accLocation(long* left, long* top, long* width, long* height,
                                     VARIANT child) {
    IAccessible* standard = Standard();
    return standard != nullptr ? standard->accLocation(left, top, width, height, child)
                               : RPC_E_DISCONNECTED;
}

HRESULT FieldAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    IAccessible* standard = Standard();
    return standard != nullptr ? standard->accNavigate(direction, start, end) : RPC_E_DISCONNECTED;
}

HRESULT FieldAccessible::accHitTest(long left, long top, VARIANT* child) {
    IAccessible* standard = Standard();
    return standard != nullptr ? standard->accHitTest(left, top, child) : RPC_E_DISCONNECTED;
}

HRESULT FieldAccessible::accDoDefaultAction(VARIANT child) {
    const HRESULT result = Check(child);
    // Matches get_accDefaultAction, which names no action.
    return FAILED(result) ? result : DISP_E_MEMBERNOTFOUND;
}

HRESULT FieldAccessible::put_accName(VARIANT, BSTR) {
    return E_NOTIMPL;
}

HRESULT FieldAccessible::put_accValue(VARIANT child, BSTR value) {
    if (const HRESULT result = Check(child); FAILED(result))
        return result;
    // A null BSTR counts as an empty string. The length comes from SysStringLen, so zeros inside
    // the text do not cut it short.
    const std::wstring_view text(value != nullptr ? value : L"",
                                 value != nullptr ? SysStringLen(value) : 0);
    // The field refuses while hidden or read-only, and the reader hears of it as denied access.
    return field_->SetAccessibleValue(text) ? S_OK : E_ACCESSDENIED;
}

} // namespace velmora::win32
