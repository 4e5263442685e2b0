/*
 * Implements the state and behaviour shared by skinned windowless controls: position and size in
 * two coordinate frames, visibility, disabled state, caption, nine-slice skin image, child control
 * ids and a table of user-event subroutines. MakeMethodThunk binds the file-local entry functions
 * to the element, so a window procedure, timer, hook, redraw request or event query calls straight
 * into the matching member through the element's cell. The Left, Top, Width and Height setters
 * write one field through SetBounds and then call MoveResizeForm. ApplyVisible keeps the element,
 * its form record and its children's records in step, and reaches the children only through
 * ForwardToControl on the host window.
 */
#include "skin/form/skin_element.h"

#include <algorithm>

#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/render/gdiplus_startup.h"
#include "skin/render/window_property.h"

namespace {

// Storage slot of each UserEvent number (see the order of SkinElement::events_).
constexpr std::array<int, kUserEventCount> kEventSlot = {
    0,    // LeftDown
    1,    // LeftUp
    2,    // RightDown
    3,    // RightUp
    13,   // Click
    4,    // LeftDoubleClick
    5,    // RightDoubleClick
    6,    // event 7: a slot without a setter
    7,    // MouseEnter
    8,    // MouseLeave
    11,   // KeyDown
    12,   // KeyUp
    14,   // Resized
    15,   // Moved
    9,    // GotFocus
    10,   // LostFocus
    16,   // Destroyed
};

// The functions the entry points call: the element's cell first, then the callback's arguments.
LRESULT __stdcall MessageEntry(SkinElement** cell, HWND window, UINT message, WPARAM wParam,
                               LPARAM lParam) noexcept {
    // The thunk hands over the address of a cell holding the element pointer, so one dereference
    // reaches the element, and the result goes back to the caller in EAX.
    return (*cell)->HandleMessage(window, message, wParam, lParam);
}
std::int32_t __stdcall FilterEntry(SkinElement** cell, HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam) noexcept {
    return (*cell)->FilterMessage(window, message, wParam, lParam);
}
void __stdcall TimerEntry(SkinElement** cell, HWND window, UINT message, UINT_PTR timerId, DWORD time) noexcept {
    (*cell)->OnTimer(window, message, timerId, time);
}
void __stdcall AnimationTimerEntry(SkinElement** cell, HWND window, UINT message, UINT_PTR timerId,
                                   DWORD time) noexcept {
    (*cell)->OnAnimationTimer(window, message, timerId, time);
}
void __stdcall HookEntry(SkinElement** cell, std::int32_t value) noexcept {
    (*cell)->OnHook(value);
}
void __stdcall RedrawEntry(SkinElement** cell, std::int32_t mode, std::int32_t second, std::int32_t third) noexcept {
    (*cell)->Redraw(mode, second, third);
}
// Lets a subroutine ask the element for a handler address by event number; an out-of-range number
// answers 0.
CodeAddress __stdcall EventEntry(SkinElement** cell, std::int32_t event) noexcept {
    return (*cell)->GetEventSubroutine(event);
}

}  // namespace

// Only makes sure GDI+ has started; no field is set here.
void SkinElement::Init() {
    EnsureGdiplusStarted();
}

// Answers 1, which ForwardToControl's callers read as not consumed, so a message reaching this
// version goes on unhandled.
LRESULT SkinElement::HandleMessage(HWND, UINT, WPARAM, LPARAM) {
    return 1;
}

void SkinElement::Redraw(std::int32_t, std::int32_t, std::int32_t) {}
void SkinElement::OnTimer(HWND, UINT, UINT_PTR, DWORD) {}
void SkinElement::OnAnimationTimer(HWND, UINT, UINT_PTR, DWORD) {}
void SkinElement::OnHook(std::int32_t) {}

std::int32_t SkinElement::FilterMessage(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

// Maps the event number through kEventSlot: event 4 (Click) reads slot 13, and event 5
// (LeftDoubleClick) reads slot 4. A number outside 0..kUserEventCount-1 answers 0 instead of
// indexing past the table.
CodeAddress SkinElement::GetEventSubroutine(std::int32_t event) const noexcept {
    if (event < 0 || event >= kUserEventCount) return 0;
    return events_[static_cast<std::size_t>(kEventSlot[static_cast<std::size_t>(event)])];
}

// Unlike the getter, there is no range check, so the event must be a valid UserEvent.
void SkinElement::SetEvent(UserEvent event, CodeAddress subroutine) noexcept {
    events_[static_cast<std::size_t>(kEventSlot[static_cast<std::size_t>(event)])] = subroutine;
}

// Without a value, reads left from GetRect. With a value, sets only left through SetBounds,
// leaving the other fields unset so they keep their values, then calls MoveResizeForm and answers
// the value given.
int SkinElement::Left(std::optional<int> value) {
    if (!value) return GetRect().left;
    ElementBounds bounds;
    bounds.left = *value;
    SetBounds(bounds);
    MoveResizeForm();
    return *value;
}

int SkinElement::Top(std::optional<int> value) {
    if (!value) return GetRect().top;
    ElementBounds bounds;
    bounds.top = *value;
    SetBounds(bounds);
    MoveResizeForm();
    return *value;
}

// Reading answers right minus left of GetRect; for example, left 10 and width 50 give a rectangle
// from 10 to 60, so the answer is 50.
int SkinElement::Width(std::optional<int> value) {
    if (!value) {
        const RECT rect = GetRect();
        return rect.right - rect.left;
    }
    ElementBounds bounds;
    bounds.width = *value;
    SetBounds(bounds);
    MoveResizeForm();
    return *value;
}

int SkinElement::Height(std::optional<int> value) {
    if (!value) {
        const RECT rect = GetRect();
        return rect.bottom - rect.top;
    }
    ElementBounds bounds;
    bounds.height = *value;
    SetBounds(bounds);
    MoveResizeForm();
    return *value;
}

// Without a host window, this answers 0 and stores nothing. A given value is stored as it is, and
// the host stays enabled only when the value is 0; for example, 2 disables the host and later
// reads answer 2.
int SkinElement::Disabled(std::optional<int> value) {
    if (!host_) return 0;
    if (value) {
        disabled_ = *value;
        EnableWindow(host_, *value == 0);
    }
    return disabled_;
}

// The second argument is ignored. When the host carries the embedded-form property with value 1,
// the hidden property mirrors the setting (1 while hidden). SW_SHOWNA shows the host without
// activating it.
int SkinElement::Visible(std::optional<int> value, std::optional<int>) {
    if (!host_) return 0;
    if (value) {
        visible_ = *value;
        if (ReadWindowProperty(host_, kEmbeddedFormProperty) == 1) {
            WriteWindowProperty(host_, kEmbeddedHiddenProperty, *value == 0 ? 1 : 0);
        }
        ShowWindow(host_, *value != 0 ? SW_SHOWNA : SW_HIDE);
    }
    return visible_;
}

// The caption is stored even without a host. WM_SETTEXT is sent only when a host exists and
// windowText is absent or non-zero, and because it goes through SendMessageA the text is passed as
// ANSI.
Text SkinElement::Caption(std::optional<Text> caption, std::optional<int> windowText) {
    if (caption) {
        caption_ = *caption;
        if (windowText.value_or(1) != 0 && host_) {
            SendMessageA(host_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption_.c_str()));
        }
    }
    return caption_;
}

// An id of 0 answers 0, a missing visibility answers the stored visible_, and a form or own record
// that cannot be found answers 0, all without touching any record.
int SkinElement::ApplyVisible(std::optional<int> visibility, std::optional<int> redraw,
                              std::optional<int> fromContainer) {
    if (id_ == 0) return 0;
    if (!visibility) return visible_;
    FormRecord* form = formRegistry.Find(host_);
    if (!form) return 0;
    ControlRecord* own = form->controls(id_).get();
    if (!own) return 0;
    const int value = *visibility;
    if (fromContainer.value_or(0) != 0) {
        // A container passes its own visibility down; a control hidden by its own setting stays so.
        if (own->hiddenByOwnProperty != 0) {
            visible_ = 0;
            own->visible = 0;
            return 0;
        }
        visible_ = value;
    } else {
        // A direct setting records whether the control is hidden by its own choice, so a later
        // pass from a container keeps it hidden.
        visible_ = value;
        own->hiddenByOwnProperty = value == 0 ? 1 : 0;
    }
    own->visible = value;

    const std::vector<std::int32_t> children = childIds_;   // a child's handler may change the list
    for (std::int32_t child : children) {
        // A non-zero hiddenByOwnProperty can only reach this point after a direct call with 0. In
        // that case every child is told to hide and its record is marked invisible, whatever its
        // own setting.
        if (own->hiddenByOwnProperty == 0) {
            ForwardToControl(child, host_, WM_SHOWWINDOW, value != 0 ? 1 : 0, 0x10000);
        } else {
            if (ControlRecord* record = form->controls(child).get()) record->visible = 0;
            ForwardToControl(child, host_, WM_SHOWWINDOW, 0, 0x10000);
        }
    }

    // Only a control that is hidden while the form reports it as focused clears the form's focused
    // id.
    if (CallFormProc(host_, ToMessage(FormMessage::ReadFocusedId), 0, 0) == id_ && visible_ == 0) {
        CallFormProc(host_, ToMessage(FormMessage::WriteFocusedId), 0, 0);
        // The hidden control loses the focus like any other: what it took with it goes back now.
        ForwardToControl(id_, host_, WM_KILLFOCUS, 0, 0);
    }
    // The mode is Full when redraw is absent or 1; any other given value redraws with mode 0.
    Redraw(redraw.value_or(1) == 1 ? ToInt(RedrawMode::Full) : 0, 0, 0);
    return visible_;
}

// Both rectangles share width_ and height_; only the origin differs, with formX_ and formY_ here
// against left_ and top_ in GetRect.
RECT SkinElement::GetFormRect() const noexcept {
    return RECT{formX_, formY_, formX_ + width_, formY_ + height_};
}

RECT SkinElement::GetRect() const noexcept {
    return RECT{left_, top_, left_ + width_, top_ + height_};
}

// Each field given replaces the stored one, and each absent field keeps its value. The skin image
// is copied only from a different object, so passing the element's own skin_ does not assign it to
// itself.
void SkinElement::SetBounds(const ElementBounds& bounds) {
    formX_ = bounds.formX.value_or(formX_);
    formY_ = bounds.formY.value_or(formY_);
    left_ = bounds.left.value_or(left_);
    top_ = bounds.top.value_or(top_);
    width_ = bounds.width.value_or(width_);
    height_ = bounds.height.value_or(height_);
    skinMode_ = bounds.skinMode.value_or(skinMode_);
    if (bounds.skinImage != nullptr && bounds.skinImage != &skin_) skin_ = *bounds.skinImage;
    visible_ = bounds.visible.value_or(visible_);
    disabled_ = bounds.disabled.value_or(disabled_);
    spare_.first = bounds.spareFirst.value_or(spare_.first);
    spare_.second = bounds.spareSecond.value_or(spare_.second);
}

// Each call builds a new thunk bound to this element. The caller owns it and frees it with
// FreeThunk, and the element must outlive every call made through it.
MethodThunk SkinElement::MakeFilterThunk() {
    return MakeMethodThunk(this, &FilterEntry);
}
MethodThunk SkinElement::MakeMessageThunk() {
    return MakeMethodThunk(this, &MessageEntry);
}
MethodThunk SkinElement::MakeTimerThunk() {
    return MakeMethodThunk(this, &TimerEntry);
}
MethodThunk SkinElement::MakeAnimationTimerThunk() {
    return MakeMethodThunk(this, &AnimationTimerEntry);
}
MethodThunk SkinElement::MakeHookThunk() {
    return MakeMethodThunk(this, &HookEntry);
}
MethodThunk SkinElement::MakeRedrawThunk() {
    return MakeMethodThunk(this, &RedrawEntry);
}
MethodThunk SkinElement::MakeEventThunk() {
    return MakeMethodThunk(this, &EventEntry);
}

// Replaces out with a copy and answers the count, so a caller can iterate over the ids while the
// list changes.
int SkinElement::CopyChildIds(std::vector<std::int32_t>& out) const {
    out = childIds_;
    return static_cast<int>(out.size());
}

// Removes only the first occurrence; an id that is absent leaves the list unchanged.
void SkinElement::RemoveChildId(std::int32_t id) {
    const auto found = std::find(childIds_.begin(), childIds_.end(), id);
    if (found != childIds_.end()) childIds_.erase(found);
}

// Scans from the highest control number down to 1, so out lists matches from last to first. A
// match is any other record not marked free, visible, in the target's container, whose rectangle
// meets the target's. Out is cleared only once the form is found, so when there is no form it
// keeps its earlier contents.
int SkinElement::FindOverlappingControls(std::int32_t n, std::vector<std::int32_t>& out) const {
    FormRecord* form = formRegistry.Find(host_);
    if (!form) return 0;
    out.clear();
    const ControlRecord* target = form->controls(n).get();
    if (!target) return 0;
    const Region region(CreateRectRgnIndirect(&target->rect));
    for (long f = form->controls.Size(); f >= 1; --f) {
        if (f == n) continue;
        const ControlRecord* record = form->controls(f).get();
        if (record && record->free == 0 && record->visible != 0 && record->containerId == target->containerId &&
            RectInRegion(region.get(), &record->rect)) {
            out.push_back(static_cast<std::int32_t>(f));
        }
    }
    return static_cast<int>(out.size());
}

// The Destroyed subroutine is read before the fill and written back, so it survives a reset.
// spare_.second, disabled_ and auxValue_ are left as they are.
void SkinElement::Reset() {
    host_ = nullptr;
    childIds_.clear();
    state_ = 0;
    containerId_ = 0;
    id_ = 0;
    formX_ = formY_ = 0;
    left_ = top_ = 0;
    width_ = height_ = 0;
    spare_.first = 0;
    visible_ = 0;
    caption_.clear();
    skinMode_ = 0;
    skin_.Clear();
    const CodeAddress destroyed = GetEventSubroutine(static_cast<std::int32_t>(UserEvent::Destroyed));
    events_.fill(0);
    SetEvent(UserEvent::Destroyed, destroyed);
}

// Copies skin_ into out unless out is skin_ itself, then answers skinMode_.
int SkinElement::GetSkinImage(NineSliceImage& out) const {
    if (&out != &skin_) out = skin_;
    return skinMode_;
}

std::int32_t SkinElement::AuxValue(std::optional<std::int32_t> value) noexcept {
    if (value) auxValue_ = *value;
    return auxValue_;
}
