// A control's life: creation, registration in its form's control list, the entry points the form
// keeps for it, and its teardown.

#include "skin/controls/skin_control.h"

#include <memory>

#include "skin/controls/control_rect_buffers.h"
#include "skin/controls/parent_thread.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"

namespace {

// The seven entry-point kinds in the order a registration fills them.
constexpr ControlEntry kEntryOrder[] = {ControlEntry::Redraw, ControlEntry::EventLookup, ControlEntry::Message,
                                        ControlEntry::Timer,  ControlEntry::AnimationTimer, ControlEntry::Hook,
                                        ControlEntry::Filter};

// A slot of the form's list that a control occupies; null for any other id.
ControlRecord* SlotInUse(FormRecord& form, long id) {
    if (id < 1 || id > form.controls.Size()) return nullptr;
    ControlRecord* slot = form.controls(id).get();
    return slot != nullptr && slot->free == 0 && slot->id == id ? slot : nullptr;
}

}  // namespace

SkinControl::SkinControl() {
    Init();
}

SkinControl::~SkinControl() {
    // The form's entry points are bound to this object: it leaves the form before it goes.
    if (GetId() >= 1) Destroy();
    ReleaseCursor();
}

bool SkinControl::IsFormWindow(HWND window) noexcept {
    return formRegistry.IndexOfWindow(window) >= 1;
}

FormRecord* SkinControl::Form() const noexcept {
    if (GetId() < 1) return nullptr;
    return formRegistry.Find(GetHostWindow());
}

ControlRecord* SkinControl::Slot() const noexcept {
    FormRecord* form = Form();
    if (form == nullptr || GetId() > form->controls.Size()) return nullptr;
    return form->controls(GetId()).get();
}

int SkinControl::Create(HWND parent, ControlType type, const ControlCreateOptions& options) {
    // Controls are made on the thread of their form window.
    if (IsOtherThreadsWindow(parent)) return OnParentThread(parent, 0, [&] { return Create(parent, type, options); });
    if (GetId() >= 1) return GetId();
    FormRecord* form = formRegistry.Find(parent);
    if (form == nullptr) return 0;

    // A container counts only when it names a control in use; checked before this control is
    // registered, so a control can never contain itself.
    std::int32_t container = options.containerId;
    if (SlotInUse(*form, container) == nullptr) container = 0;

    SetHostWindow(parent);
    AuxValue(0);
    int x = options.left;
    int y = options.top;
    if (container > 0) {
        if (auto rect = ReadRectReply(ForwardToControl(container, parent, ToMessage(ControlMessage::GetRect), 0, 0))) {
            x += rect->left;
            y += rect->top;
        }
    }
    const NineSliceImage noSkin;
    const NineSliceImage& skin = options.skin != nullptr ? *options.skin : noSkin;
    ElementBounds bounds;
    bounds.formX = x;
    bounds.formY = y;
    bounds.left = options.left;
    bounds.top = options.top;
    bounds.width = options.width;
    bounds.height = options.height;
    bounds.skinMode = skin.IsLoaded() ? 1 : 0;
    bounds.skinImage = &skin;
    bounds.visible = options.visible != 0 ? 1 : 0;
    bounds.disabled = options.disabled;
    bounds.spareFirst = options.containerInset;
    bounds.spareSecond = options.containerCornerSize;
    SkinElement::SetBounds(bounds);
    SetCaptionText(options.caption);
    SetBackground(options.backgroundColour, options.backgroundAlpha);

    const RECT formRect{x, y, x + options.width, y + options.height};
    const int id = Register(parent, type, formRect, container, options.focusable, options.containerInset,
                            options.containerCornerSize);
    if (id == 0) {
        SetHostWindow(nullptr);
        return 0;
    }
    ControlRecord& slot = *form->controls(id);
    slot.visible = options.visible != 0 ? 1 : 0;
    slot.disabled = options.disabled;
    focusable_ = options.focusable;
    if (options.visible == 0) {
        slot.hiddenByOwnProperty = 1;
    } else if (container > 0 && form->controls(container)->visible == 0) {
        // Hidden by its container; it shows together with the container.
        slot.visible = 0;
        SetVisibleFlag(0);
    }
    if (container > 0) ForwardToControl(container, parent, ToMessage(ControlMessage::ChildAdded), static_cast<WPARAM>(id), 0);
    savedFormProc_ = static_cast<CodeAddress>(ReadWindowProperty(parent, kFormProcProperty));
    return id;
}

int SkinControl::Register(HWND window, ControlType type, const RECT& formRect, std::int32_t containerId,
                          int focusable, int containerInset, int containerCornerSize) {
    FormRecord* form = formRegistry.Find(window);
    if (form == nullptr) return 0;
    const int id = RegisterControlRecord(window, type, formRect, containerId, focusable, containerInset,
                                         containerCornerSize);
    if (id == 0) return 0;
    SetContainerId(containerId);
    SetId(id);
    form->controls(id)->control = this;

    for (ControlEntry kind : kEntryOrder) {
        MethodThunk& entry = form->Entries(kind)(id);
        FreeThunk(entry);   // a slot's entries are freed at destruction; never leak one left over
        switch (kind) {
        case ControlEntry::Redraw: entry = MakeRedrawThunk(); break;
        case ControlEntry::EventLookup: entry = MakeEventThunk(); break;
        case ControlEntry::Message: entry = MakeMessageThunk(); break;
        case ControlEntry::Timer: entry = MakeTimerThunk(); break;
        case ControlEntry::AnimationTimer: entry = MakeAnimationTimerThunk(); break;
        case ControlEntry::Hook: entry = MakeHookThunk(); break;
        case ControlEntry::Filter: entry = MakeFilterThunk(); break;
        }
    }

    if (containerId >= 1 && form->controls(containerId)->type == ToInt(ControlType::Container)) {
        ForwardToControl(containerId, window, ToMessage(ControlMessage::ChildMoved), static_cast<WPARAM>(id),
                         PutRect(childRectBuffer, GetRect()));
    }
    return id;
}

int RegisterControlRecord(HWND window, ControlType type, const RECT& rect, std::int32_t containerId, int focusable,
                          int containerInset, int containerCornerSize) {
    FormRecord* form = formRegistry.Find(window);
    if (form == nullptr) return 0;
    long id = 0;
    for (long i = 1; i <= form->controls.Size(); ++i) {
        if (form->controls(i)->free != 0) {
            id = i;
            break;
        }
    }
    if (id == 0) {
        form->controls.Append(std::make_unique<ControlRecord>());
        id = form->controls.Size();
    }
    // All eight lists keep one length.
    for (auto& list : form->entryPoints) {
        while (list.Size() < form->controls.Size()) list.Append(0);
    }
    ControlRecord& slot = *form->controls(id);
    slot.surface.reset();   // a reused slot's surface went with its control
    slot.free = 0;
    slot.containerId = containerId;
    slot.id = static_cast<std::int32_t>(id);
    slot.visible = 1;
    slot.disabled = 0;
    slot.hiddenByOwnProperty = 0;
    slot.focusable = focusable;
    slot.type = ToInt(type);
    slot.rect = rect;
    slot.control = nullptr;
    slot.containerInset = containerInset;
    slot.containerCornerSize = containerCornerSize;
    slot.items.Clear();
    return static_cast<int>(id);
}

HDC SkinControl::CreateSurfaceDC() {
    // Surfaces are made on the window's thread.
    return OnWindowThread(static_cast<HDC>(nullptr),
                          [&] { return CreateDibDc(RECT{0, 0, SkinElement::Width(), SkinElement::Height()}); });
}

void SkinControl::Destroy() {
    OnWindowThread([&] {
        if (GetId() < 1) return;
        ForwardToControl(GetId(), GetHostWindow(), WM_DESTROY, 0, 0);
    });
}

void SkinControl::OnDestroy() {
    HWND host = GetHostWindow();
    if (host == nullptr) return;
    const std::int32_t id = GetId();
    const std::int32_t container = GetContainerId();

    ReleaseCursor();
    // Nothing of the form may still lead to this control. Its Destroyed event has been raised, so
    // it gives up the focus without hearing of it (hiding it below would tell it). It puts the
    // form's own procedure back as losing the focus does: else the window's unhandled messages
    // would go on reaching the focused-key procedure with no control focused.
    if (CallFormProc(host, ToMessage(FormMessage::ReadFocusedId), 0, 0) == id) {
        CallFormProc(host, ToMessage(FormMessage::WriteFocusedId), 0, 0);
        if (savedFormProc_ != 0) WriteWindowProperty(host, kFormProcProperty, static_cast<std::intptr_t>(savedFormProc_));
    }
    // A control on the form leaves the form's picture first.
    if (container < 1) Visible(0, 1);
    if (container > 0) ForwardToControl(container, host, ToMessage(ControlMessage::ChildRemoved), static_cast<WPARAM>(id), 0);
    std::vector<std::int32_t> children;
    CopyChildIds(children);
    for (std::int32_t child : children) ForwardToControl(child, host, WM_DESTROY, 0, 0);

    // Timers go before the entry points they call.
    KillAllTimers();
    animations_.clear();

    FormRecord* form = formRegistry.Find(host);
    ControlRecord* slot = form != nullptr && id >= 1 && id <= form->controls.Size() ? form->controls(id).get() : nullptr;
    if (slot != nullptr) {
        slot->surface.reset();
    }
    if (container > 0 && form != nullptr && container <= form->controls.Size() &&
        form->controls(container)->type == ToInt(ControlType::Container)) {
        ForwardToControl(container, host, ToMessage(ControlMessage::ChildDestroyed), static_cast<WPARAM>(id), 0);
    }
    if (slot != nullptr) {
        if (form->mouseHolder == id) form->mouseHolder = 0;
        slot->free = 1;
        slot->containerId = 0;
        slot->id = 0;
        slot->control = nullptr;
        for (ControlItem& item : slot->items) FreeThunk(item.thunk);
        slot->items.Clear();
    }
    callbackCache_.Release();
    if (form != nullptr && id >= 1) {
        // The message entry may be the one this call came through; a thunk may free itself.
        for (auto& list : form->entryPoints) {
            if (id > list.Size()) continue;
            FreeThunk(list(id));
            list(id) = 0;
        }
    }
    ResetSettings();
}

SkinControl* SkinControl::FromId(SkinControl*& variable, HWND window, int id) noexcept {
    // The form's control list belongs to the window's thread, where controls come and go.
    return OnParentThread(window, static_cast<SkinControl*>(nullptr), [&]() -> SkinControl* {
        FormRecord* form = formRegistry.Find(window);
        if (form == nullptr || id < 1 || id > form->controls.Size()) return nullptr;
        SkinControl* control = form->controls(id)->control;
        if (control == nullptr) return nullptr;
        SkinControl* previous = variable;
        variable = control;
        return previous;
    });
}

int SkinControl::Assign(SkinControl*& variable, SkinControl* object) noexcept {
    if (object == nullptr) return 0;
    variable = object;
    return 1;
}

MethodThunk SkinControl::EntryOf(int kind) {
    return OnWindowThread(MethodThunk{0}, [&]() -> MethodThunk {
        FormRecord* form = Form();
        if (form == nullptr) return 0;
        const Array1<MethodThunk>& list = form->entryPoints[static_cast<std::size_t>(kind)];
        return GetId() <= list.Size() ? list(GetId()) : 0;
    });
}

MethodThunk SkinControl::GetMessageThunk() {
    return EntryOf(static_cast<int>(ControlEntry::Message));
}
MethodThunk SkinControl::GetMessageFilter() {
    return EntryOf(static_cast<int>(ControlEntry::Filter));
}
MethodThunk SkinControl::GetTimerThunk() {
    return EntryOf(static_cast<int>(ControlEntry::Timer));
}
MethodThunk SkinControl::GetAnimationTimerThunk() {
    return EntryOf(static_cast<int>(ControlEntry::AnimationTimer));
}
MethodThunk SkinControl::GetHookThunk() {
    return EntryOf(static_cast<int>(ControlEntry::Hook));
}
MethodThunk SkinControl::GetRedrawThunk() {
    return EntryOf(static_cast<int>(ControlEntry::Redraw));
}

MethodThunk SkinControl::GetMethodCallback(std::int32_t n, std::int32_t argumentCount) {
    return OnWindowThread(MethodThunk{0}, [&] {
        return callbackCache_.Get(n, [&] { return MakeClassMethodThunk(n, argumentCount); });
    });
}

MethodThunk SkinControl::MakeClassMethodThunk(std::int32_t, std::int32_t) {
    return 0;
}

std::optional<std::int32_t> SkinControl::RaiseEvent(UserEvent event, std::initializer_list<std::int32_t> arguments) {
    const CodeAddress subroutine = GetEventSubroutine(ToInt(event));
    if (subroutine == 0) return std::nullopt;
    return CallSubroutine(subroutine, arguments);
}

void SkinControl::KillAllTimers() noexcept {
    if (animationTimer_ != 0) KillTimer(nullptr, animationTimer_);
    animationTimer_ = 0;
    for (UINT_PTR timer : classTimers_) KillTimer(nullptr, timer);
    classTimers_.clear();
}

void SkinControl::OnRedraw(RedrawMode mode, std::int32_t, std::int32_t) {
    // A control without a look of its own is transparent; it still leaves or joins the picture.
    if (BeginPaint(ToInt(mode)) != nullptr && mode != RedrawMode::Normal) Present();
}

std::optional<LRESULT> SkinControl::OnMessage(HWND, UINT, WPARAM, LPARAM) {
    return std::nullopt;
}

void SkinControl::OnTick(UINT_PTR, DWORD) {}
