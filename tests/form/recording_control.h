#pragma once
// A windowless test control registered in a form's control list, and one timeline of what the
// form does: messages delivered to the controls, user events raised and messages that reached an
// attached window's own procedure. Input tests compare that timeline with a table of steps.
//
// Steps read "2:LBUTTONDOWN" (control 2 got the message), "LeftDown[2,30,40,1]" (the event with
// its integer list; the form window reads W) and "own:NCLBUTTONDOWN" (the attached window's own
// procedure got it).

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "skin/form/form_registry.h"
#include "skin/form/skin_element.h"
#include "skin/private_messages.h"

namespace input_test {

using Steps = std::vector<std::string>;

inline Steps timeline;
// The window whose handle reads W in the steps.
inline HWND namedWindow = nullptr;

inline std::string MessageName(UINT message) {
    static const std::map<UINT, std::string> names = {
        {WM_MOUSEMOVE, "MOUSEMOVE"},       {WM_MOUSEHOVER, "MOUSEHOVER"},     {WM_MOUSELEAVE, "MOUSELEAVE"},
        {WM_LBUTTONDOWN, "LBUTTONDOWN"},   {WM_LBUTTONUP, "LBUTTONUP"},       {WM_LBUTTONDBLCLK, "LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "RBUTTONDOWN"},   {WM_RBUTTONUP, "RBUTTONUP"},       {WM_RBUTTONDBLCLK, "RBUTTONDBLCLK"},
        {WM_MOUSEWHEEL, "MOUSEWHEEL"},     {WM_SETFOCUS, "SETFOCUS"},         {WM_KILLFOCUS, "KILLFOCUS"},
        {WM_KEYDOWN, "KEYDOWN"},           {WM_KEYUP, "KEYUP"},               {WM_NCLBUTTONDOWN, "NCLBUTTONDOWN"},
        {WM_SYSCOMMAND, "SYSCOMMAND"},     {WM_SIZE, "SIZE"},                 {WM_MOVE, "MOVE"},
        {ToMessage(ControlMessage::ClickReleased), "CLICKRELEASED"},
        {ToMessage(ControlMessage::FormResized), "FORMRESIZED"},
        {ToMessage(ControlMessage::FormMoved), "FORMMOVED"},
    };
    const auto found = names.find(message);
    return found != names.end() ? found->second : std::to_string(message);
}

inline std::string ValueName(std::int32_t value) {
    if (namedWindow != nullptr && value == static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(namedWindow)))
        return "W";
    return std::to_string(value);
}

// A windowless control that adds what reaches it to the timeline and answers a chosen value
// (1, "go on", unless set otherwise for a message).
class RecordingControl : public SkinElement {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) override {
        received.push_back({message, wParam, lParam});
        if (recorded(message)) timeline.push_back(std::to_string(GetId()) + ":" + MessageName(message));
        const auto answer = answers.find(message);
        return answer != answers.end() ? answer->second : 1;
    }
    // Messages left out of the timeline (all kept in `received`).
    bool recorded(UINT message) const { return message != WM_MOUSEMOVE || recordMoves; }

    std::vector<Received> received;
    std::map<UINT, LRESULT> answers;
    bool recordMoves = false;
};

// Where and how a test control sits in its form.
struct ControlSpec {
    RECT rect{};
    int focusable = 0;
    int visible = 1;
    int disabled = 0;
    int container = 0;
};

// Gives the form one more control slot reaching `control` (message and event-lookup entry points;
// the form's teardown frees them); answers the new id. The control must outlive the form window.
inline int RegisterControl(HWND window, RecordingControl& control, const ControlSpec& spec) {
    FormRecord* record = formRegistry.Find(window);
    EXPECT_NE(record, nullptr);
    if (record == nullptr) return 0;
    auto slot = std::make_unique<ControlRecord>();
    const int id = static_cast<int>(record->controls.Size() + 1);
    slot->id = id;
    slot->rect = spec.rect;
    slot->focusable = spec.focusable;
    slot->visible = spec.visible;
    slot->hiddenByOwnProperty = spec.visible ? 0 : 1;
    slot->disabled = spec.disabled;
    slot->containerId = spec.container;
    record->controls.Append(std::move(slot));
    for (int kind = 0; kind < kControlEntryKinds; ++kind) {
        MethodThunk entry = 0;
        if (kind == static_cast<int>(ControlEntry::Message)) entry = control.MakeMessageThunk();
        if (kind == static_cast<int>(ControlEntry::EventLookup)) entry = control.MakeEventThunk();
        record->entryPoints[kind].Append(entry);
    }
    control.SetId(id);
    control.SetHostWindow(window);
    control.SetContainerId(spec.container);
    return id;
}

// Answers of the event subroutines, by UserEvent number (1 = go on).
inline std::array<std::int32_t, 17> eventAnswers = [] {
    std::array<std::int32_t, 17> answers{};
    answers.fill(1);
    return answers;
}();

inline const char* EventName(UserEvent event) {
    switch (event) {
    case UserEvent::LeftDown: return "LeftDown";
    case UserEvent::LeftUp: return "LeftUp";
    case UserEvent::RightDown: return "RightDown";
    case UserEvent::RightUp: return "RightUp";
    case UserEvent::Click: return "Click";
    case UserEvent::LeftDoubleClick: return "LeftDoubleClick";
    case UserEvent::RightDoubleClick: return "RightDoubleClick";
    case UserEvent::MouseEnter: return "MouseEnter";
    case UserEvent::MouseLeave: return "MouseLeave";
    case UserEvent::KeyDown: return "KeyDown";
    case UserEvent::KeyUp: return "KeyUp";
    case UserEvent::Resized: return "Resized";
    case UserEvent::Moved: return "Moved";
    case UserEvent::GotFocus: return "GotFocus";
    case UserEvent::LostFocus: return "LostFocus";
    case UserEvent::Destroyed: return "Destroyed";
    }
    return "?";
}

inline std::int32_t RecordEvent(UserEvent event, std::initializer_list<std::int32_t> values) {
    std::string step = EventName(event);
    step += "[";
    bool first = true;
    for (std::int32_t value : values) {
        if (!first) step += ",";
        step += ValueName(value);
        first = false;
    }
    timeline.push_back(step + "]");
    return eventAnswers[static_cast<std::size_t>(event)];
}

// Subroutines of each list length: mouse events take four integers, Click one, Resized and Moved
// three.
template <UserEvent E>
std::int32_t __stdcall MouseEvent(std::int32_t source, std::int32_t x, std::int32_t y, std::int32_t keys) {
    return RecordEvent(E, {source, x, y, keys});
}
template <UserEvent E>
std::int32_t __stdcall OneValueEvent(std::int32_t source) {
    return RecordEvent(E, {source});
}
template <UserEvent E>
std::int32_t __stdcall ThreeValueEvent(std::int32_t window, std::int32_t first, std::int32_t second) {
    return RecordEvent(E, {window, first, second});
}

template <class Fn>
CodeAddress AddressOf(Fn* fn) {
    return reinterpret_cast<CodeAddress>(fn);
}

// Every mouse button event and Click of the element reach the timeline.
inline void RecordMouseEvents(SkinElement& element) {
    element.SetLeftDownHandler(AddressOf(&MouseEvent<UserEvent::LeftDown>));
    element.SetRightDownHandler(AddressOf(&MouseEvent<UserEvent::RightDown>));
    element.SetRightUpHandler(AddressOf(&MouseEvent<UserEvent::RightUp>));
    element.SetLeftDoubleClickHandler(AddressOf(&MouseEvent<UserEvent::LeftDoubleClick>));
    element.SetRightDoubleClickHandler(AddressOf(&MouseEvent<UserEvent::RightDoubleClick>));
    element.SetClickHandler(AddressOf(&OneValueEvent<UserEvent::Click>));
}

// Starts a new timeline; the window's handle reads W in it.
inline void StartTimeline(HWND window) {
    timeline.clear();
    namedWindow = window;
    eventAnswers.fill(1);
}

inline LPARAM Point(int x, int y) {
    return MAKELPARAM(x, y);
}

// The thread's key state holds exactly the given modifier keys (Ctrl 1 | Shift 2 | Alt 4), as
// GetKeyState reads them while a message is handled; the previous state comes back with the object.
class HeldKeys {
public:
    explicit HeldKeys(int modifiers) {
        GetKeyboardState(saved_.data());
        std::array<BYTE, 256> state = saved_;
        const auto set = [&](int key, bool down) { state[static_cast<std::size_t>(key)] = down ? 0x80 : 0; };
        set(VK_CONTROL, modifiers & 1);
        set(VK_SHIFT, modifiers & 2);
        set(VK_MENU, modifiers & 4);
        SetKeyboardState(state.data());
    }
    ~HeldKeys() { SetKeyboardState(saved_.data()); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    std::array<BYTE, 256> saved_{};
};

}  // namespace input_test
