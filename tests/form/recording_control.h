#pragma once
// A windowless test control registered in a form's control list, and one sequence of what the
// form does, kept by the shared SequenceRecorder: messages delivered to the controls, user events
// raised and messages that reached an attached window's own procedure. Input tests compare it
// with tables of entries made by Got, Raised and Own.
//
// Entries of the sequence:
//   control message  number = the message, wParam = the control id, lParam = the message's lParam
//   user event       number = kEventBase + the UserEvent, wParam = the source (control id or form
//                    window), lParam = the rest of the event's list packed (Mouse, Pair)
//   own procedure    number = kOwnBase + the message, wParam = the message's wParam

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "skin/form/form_registry.h"
#include "skin/form/skin_element.h"
#include "skin/private_messages.h"
#include "tests/support/sequence_recorder.h"

namespace input_test {

inline SequenceRecorder recorder;

inline constexpr UINT kEventBase = 0x10000;
inline constexpr UINT kOwnBase = 0x20000;

// The rest of a mouse event's list [source, x, y, modifiers] in one value.
constexpr LPARAM Mouse(int x, int y, int modifiers) {
    return static_cast<LPARAM>((x & 0xFFF) | (y & 0xFFF) << 12 | (modifiers & 7) << 24);
}
// The rest of a Resized or Moved list [window, first, second].
constexpr LPARAM Pair(int first, int second) {
    return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(first, second)));
}

inline WPARAM Source(HWND window) {
    return static_cast<WPARAM>(reinterpret_cast<std::uintptr_t>(window));
}

// Control `id` got the message.
constexpr SequenceEntry Got(int id, UINT message) {
    return {message, kCheckWParam, static_cast<WPARAM>(id)};
}
// The event was raised for the source with the rest of its list; Click without one.
inline SequenceEntry Raised(UserEvent event, WPARAM source, LPARAM rest) {
    return {kEventBase + static_cast<UINT>(event), kCheckWParam | kCheckLParam, source, rest};
}
inline SequenceEntry Raised(UserEvent event, WPARAM source) {
    return {kEventBase + static_cast<UINT>(event), kCheckWParam, source};
}
// The attached window's own procedure got the message (with that wParam when given).
constexpr SequenceEntry Own(UINT message) {
    return {kOwnBase + message};
}
constexpr SequenceEntry Own(UINT message, WPARAM wParam) {
    return {kOwnBase + message, kCheckWParam, wParam};
}

// Nothing at all was recorded.
inline constexpr std::span<const SequenceEntry> kNothing{};

// A windowless control that records what reaches it and answers a chosen value (1, "go on",
// unless set otherwise for a message). Moves are kept out of the sequence unless asked for; a
// quiet control records nothing there. Everything stays in `received`.
class RecordingControl : public SkinElement {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) override {
        received.push_back({message, wParam, lParam});
        if (!quiet && (message != WM_MOUSEMOVE || recordMoves))
            recorder.Record(message, static_cast<WPARAM>(GetId()), lParam);
        const auto answer = answers.find(message);
        return answer != answers.end() ? answer->second : 1;
    }

    std::vector<Received> received;
    std::map<UINT, LRESULT> answers;
    bool recordMoves = false;
    bool quiet = false;
};

// Where and how a test control sits in its form.
struct ControlPlacement {
    RECT rect{};
    int focusable = 0;
    int visible = 1;
    int disabled = 0;
    int container = 0;
};

// Gives the form one more control slot reaching `control` (message and event-lookup entry points;
// the form's teardown frees them); answers the new id. The control must outlive the form window.
inline int RegisterControl(HWND window, RecordingControl& control, const ControlPlacement& placement) {
    FormRecord* record = formRegistry.Find(window);
    EXPECT_NE(record, nullptr);
    if (record == nullptr) return 0;
    auto slot = std::make_unique<ControlRecord>();
    const int id = static_cast<int>(record->controls.Size() + 1);
    slot->id = id;
    slot->rect = placement.rect;
    slot->focusable = placement.focusable;
    slot->visible = placement.visible;
    slot->hiddenByOwnProperty = placement.visible ? 0 : 1;
    slot->disabled = placement.disabled;
    slot->containerId = placement.container;
    record->controls.Append(std::move(slot));
    for (int kind = 0; kind < kControlEntryKinds; ++kind) {
        MethodThunk entry = 0;
        if (kind == static_cast<int>(ControlEntry::Message)) entry = control.MakeMessageThunk();
        if (kind == static_cast<int>(ControlEntry::EventLookup)) entry = control.MakeEventThunk();
        record->entryPoints[kind].Append(entry);
    }
    control.SetId(id);
    control.SetHostWindow(window);
    control.SetContainerId(placement.container);
    return id;
}

// Answers of the event subroutines, by UserEvent number (1 = go on).
inline std::array<std::int32_t, 17> eventAnswers = [] {
    std::array<std::int32_t, 17> answers{};
    answers.fill(1);
    return answers;
}();

inline std::int32_t RecordEvent(UserEvent event, std::int32_t source, LPARAM rest) {
    recorder.Record(kEventBase + static_cast<UINT>(event), static_cast<WPARAM>(static_cast<std::uint32_t>(source)),
                    rest);
    return eventAnswers[static_cast<std::size_t>(event)];
}

// Subroutines of each list length: mouse events take four integers, Click one, Resized, Moved
// and the key events three.
template <UserEvent E>
std::int32_t __stdcall MouseEvent(std::int32_t source, std::int32_t x, std::int32_t y, std::int32_t keys) {
    return RecordEvent(E, source, Mouse(x, y, keys));
}
template <UserEvent E>
std::int32_t __stdcall OneValueEvent(std::int32_t source) {
    return RecordEvent(E, source, 0);
}
template <UserEvent E>
std::int32_t __stdcall ThreeValueEvent(std::int32_t window, std::int32_t first, std::int32_t second) {
    return RecordEvent(E, window, Pair(first, second));
}

template <class Fn>
CodeAddress AddressOf(Fn* fn) {
    return reinterpret_cast<CodeAddress>(fn);
}

// Every mouse button event but LeftUp, and Click, of the element reach the sequence.
inline void RecordMouseEvents(SkinElement& element) {
    element.SetLeftDownHandler(AddressOf(&MouseEvent<UserEvent::LeftDown>));
    element.SetRightDownHandler(AddressOf(&MouseEvent<UserEvent::RightDown>));
    element.SetRightUpHandler(AddressOf(&MouseEvent<UserEvent::RightUp>));
    element.SetLeftDoubleClickHandler(AddressOf(&MouseEvent<UserEvent::LeftDoubleClick>));
    element.SetRightDoubleClickHandler(AddressOf(&MouseEvent<UserEvent::RightDoubleClick>));
    element.SetClickHandler(AddressOf(&OneValueEvent<UserEvent::Click>));
}

// A new sequence, every subroutine answering 1 again.
inline void StartSequence() {
    recorder.Clear();
    eventAnswers.fill(1);
}

inline LPARAM Point(int x, int y) {
    return MAKELPARAM(x, y);
}

// The thread's key state holds exactly the given modifier keys (Ctrl 1 | Shift 2 | Alt 4) and the
// mouse button when asked, as GetKeyState reads them while a message is handled; the previous
// state comes back with the object.
class HeldKeys {
public:
    explicit HeldKeys(int modifiers, bool leftButton = false) {
        GetKeyboardState(saved_.data());
        std::array<BYTE, 256> state = saved_;
        const auto set = [&](int key, bool down) { state[static_cast<std::size_t>(key)] = down ? 0x80 : 0; };
        set(VK_CONTROL, modifiers & 1);
        set(VK_SHIFT, modifiers & 2);
        set(VK_MENU, modifiers & 4);
        set(VK_LBUTTON, leftButton);
        SetKeyboardState(state.data());
    }
    ~HeldKeys() { SetKeyboardState(saved_.data()); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    std::array<BYTE, 256> saved_{};
};

}  // namespace input_test
