/*
 * Tests SkinForm's utility operations: method callbacks fetched by operation number and argument
 * count, message forwarding to controls, size limits, form variables and the count of open modal
 * forms. Callbacks are thunks called through CallSubroutine with lists of 32-bit arguments, where
 * each optional argument goes as a value followed by a flag saying whether it was given. The form
 * caches one callback per operation and releases the cache when its window is destroyed. Some
 * helpers change the global form registry and the forwarded-message list directly, so they must
 * run after Create and undo their changes before the test ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/forwarded_messages.h"
#include "skin/form/skin_form.h"
#include "resources/embedded.h"
#include "skin/render/window_property.h"
#include "tests/form/form_test_helpers.h"
#include "tests/support/test_support.h"

namespace {

using namespace form_test;

// Numbers of the form's operations after the element's.
constexpr std::int32_t kOnTitleButton = 1;
constexpr std::int32_t kGetTitleBarRect = 78;
constexpr std::int32_t kMoveResize = 38;
constexpr std::int32_t kIsMaximized = 50;
constexpr std::int32_t kSetTopmost = 73;
constexpr std::int32_t kCountOpenModalForms = 81;
constexpr std::int32_t kAddBackgroundLayer = 66;
constexpr std::int32_t kSetBackgroundLayer = 68;

// Passes a pointer as one of the std::int32_t arguments that every thunk takes.
std::int32_t AsArgument(const void* pointer) {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(pointer));
}

// ---- Method callbacks ----

TEST(SkinFormMethodCallback, OneEntryPerMethodReachesTheFormsOwnOperation) {
    SkinForm form;
    HWND window = form.Create({.x = 10, .y = 10, .width = 100, .height = 60});
    ASSERT_NE(window, nullptr);

    // The second argument is how many arguments the thunk removes; the first request caches the
    // thunk under this operation.
    const MethodThunk move = form.GetMethodCallback(kMoveResize, 8);
    ASSERT_NE(move, 0u);
    EXPECT_EQ(form.GetMethodCallback(kMoveResize, 8), move);
    // Another argument count: the first entry still answers.
    EXPECT_EQ(form.GetMethodCallback(kMoveResize, 2), move);

    // x and y given, width and height omitted.
    EXPECT_NE(CallSubroutine(move, {70, 1, 80, 1, 0, 0, 0, 0}), 0);
    // Only x and y were given, so the form moves to (70, 80) and its width stays at the 100 it was
    // created with.
    const RECT rect = WindowRect(window);
    EXPECT_EQ(rect.left, 70);
    EXPECT_EQ(rect.top, 80);
    EXPECT_EQ(rect.right - rect.left, 100);

    const MethodThunk topmost = form.GetMethodCallback(kSetTopmost, 2);
    ASSERT_NE(topmost, 0u);
    // A value of 0 with a flag of 0 omits the argument; both calls answer 1, as the direct call
    // with its defaults does.
    EXPECT_EQ(CallSubroutine(topmost, {1, 1}), 1);
    EXPECT_EQ(CallSubroutine(topmost, {0, 0}), 1);
    EXPECT_EQ(form.SetTopmost(), 1);

    // Windows calls an entry with no arguments of its own just the same.
    const MethodThunk maximized = form.GetMethodCallback(kIsMaximized, 0);
    ASSERT_NE(maximized, 0u);
    // An empty span calls the zero-argument thunk, which reports 0 for a form that is not
    // maximized.
    EXPECT_EQ(CallSubroutine(maximized, std::span<const std::int32_t>{}), 0);

    const MethodThunk modal = form.GetMethodCallback(kCountOpenModalForms, 0);
    // -1 is the same answer CountOpenModalForms gives when no modal form is open.
    EXPECT_EQ(CallSubroutine(modal, std::span<const std::int32_t>{}), -1);

    // Four entries: move, topmost, maximized and modal count, in order of first request; asking
    // again for kMoveResize added none.
    const std::vector<MethodCallbackCache::Item> items = form.CallbackCache().Items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].method, kMoveResize);

    DestroyWindow(window);
    // Teardown releases every cached entry.
    EXPECT_TRUE(form.CallbackCache().Items().empty());
    // The thunk values were copied before teardown, so they can still be checked once the cache is
    // empty.
    for (const auto& item : items) EXPECT_TRUE(IsThunkReleased(item.thunk));
}

TEST(SkinFormMethodCallback, ByteArraysTravelByReferenceToTheLayerOperations) {
    SkinForm form;
    HWND window = form.Create({.x = 10, .y = 10, .width = 100, .height = 60, .visible = 0});
    ASSERT_NE(window, nullptr);
    const Bytes image(embedded::installFaceNormal.begin(), embedded::installFaceNormal.end());

    const MethodThunk add = form.GetMethodCallback(kAddBackgroundLayer, 10);
    ASSERT_NE(add, 0u);
    // Width, height and alpha omitted, no redraw.
    EXPECT_EQ(CallSubroutine(add, {AsArgument(&image), 5, 6, 0, 0, 0, 0, 0, 0, 0}), 1);
    EXPECT_EQ(CallSubroutine(add, {AsArgument(&image), 7, 8, 30, 1, 20, 1, 128, 1, 0}), 2);
    ASSERT_EQ(form.BackgroundLayers().size(), 2u);
    EXPECT_EQ(form.BackgroundLayers()[0].width, 100);
    EXPECT_EQ(form.BackgroundLayers()[1].alpha, 128);
    EXPECT_TRUE(form.BackgroundLayers()[1].image.IsLoaded());

    const MethodThunk set = form.GetMethodCallback(kSetBackgroundLayer, 12);
    ASSERT_NE(set, 0u);
    // With two layers, layer 3 does not exist and the call answers 0; layer 2 is the second entry,
    // whose x becomes 40 while its y keeps the 8 it was added with.
    EXPECT_EQ(CallSubroutine(set, {3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), 0);
    EXPECT_EQ(CallSubroutine(set, {2, 1, 40, 1, 0, 0, 0, 0, 0, 0, 0, 1}), 1);
    EXPECT_EQ(form.BackgroundLayers()[1].x, 40);
    EXPECT_EQ(form.BackgroundLayers()[1].y, 8);
    DestroyWindow(window);
}

TEST(SkinFormMethodCallback, AttachAndPixelReadOutsAsCallbacks) {
    constexpr std::int32_t kAttachWindow = 6;
    constexpr std::int32_t kGetPixelAt = 82;
    SkinForm form;
    // The callback can be fetched before the form has a window, though it can only answer -1 then.
    const MethodThunk pixel = form.GetMethodCallback(kGetPixelAt, 2);
    ASSERT_NE(pixel, 0u);
    // No window, no registry index.
    EXPECT_EQ(CallSubroutine(pixel, {1, 1}), -1);

    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 20, 20, 60, 40, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    const MethodThunk attach = form.GetMethodCallback(kAttachWindow, 2);
    ASSERT_NE(attach, 0u);
    // The options omitted: every default.
    EXPECT_EQ(CallSubroutine(attach, {AsArgument(window), 0}), AsArgument(window));
    EXPECT_EQ(form.Window(), window);
    EXPECT_EQ(ReadWindowProperty(window, kLayeredFormProperty), 1);
    DestroyWindow(window);
}

TEST(SkinFormMethodCallback, OperationsWithoutAnEntryAndMismatchedCountsAnswerZeroAndAreKept) {
    SkinForm form;
    // An operation answering a rectangle has no entry point.
    EXPECT_EQ(form.GetMethodCallback(kGetTitleBarRect, 0), 0u);
    // A thunk removing the wrong number of arguments would unbalance its callers.
    EXPECT_EQ(form.GetMethodCallback(kSetTopmost, 1), 0u);
    // The one-argument request above cached 0 under kSetTopmost, and the cache answers by
    // operation alone, so the correct count also gets 0 here.
    EXPECT_EQ(form.GetMethodCallback(kSetTopmost, 2), 0u);
    EXPECT_EQ(form.GetMethodCallback(0, 0), 0u);
    EXPECT_EQ(form.GetMethodCallback(99, 0), 0u);
    const auto& items = form.CallbackCache().Items();
    // Every request adds an entry, including the four that failed, and each failed entry holds a 0
    // thunk.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].method, kGetTitleBarRect);
    EXPECT_EQ(items[0].thunk, 0u);
    // The title buttons' callback takes the toolbar id and the item index.
    EXPECT_EQ(form.GetMethodCallback(kOnTitleButton, 1), 0u);
    // A fresh form is used because `form` already cached 0 for this operation.
    EXPECT_NE(SkinForm().GetMethodCallback(kOnTitleButton, 2), 0u);
}

// ---- Default forwarding ----

class RecordingControl : public SkinElement {
public:
    // Records each delivered message with its wParam so a test can see which control got it.
    LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM) override {
        received.push_back({message, wParam});
        return 0;
    }
    std::vector<std::pair<UINT, WPARAM>> received;
};

// Gives the form control slots 1..n, each reaching its recording control.
void RegisterControls(HWND window, std::vector<RecordingControl>& controls) {
    // Precondition: the window was made by a form's Create and is in the registry; Find's result
    // is dereferenced unchecked.
    FormRecord& record = *formRegistry.Find(window);
    for (RecordingControl& control : controls) {
        auto slot = std::make_unique<ControlRecord>();
        // Ids start at 1 and follow on from any controls already registered, so three controls on
        // a new form get ids 1, 2 and 3.
        slot->id = static_cast<std::int32_t>(record.controls.Size() + 1);
        record.controls.Append(std::move(slot));
        // Each entry kind gets one value per control so that every kind's list stays the same
        // length as the control list; only the Message kind gets a real thunk and the others get
        // 0.
        for (int kind = 0; kind < kControlEntryKinds; ++kind) {
            record.entryPoints[kind].Append(kind == static_cast<int>(ControlEntry::Message) ? control.MakeMessageThunk()
                                                                                            : 0);
        }
    }
}

// Adds a message to the forwarded list for the life of the object.
class ForwardedMessage {
public:
    // Lists the message for the lifetime of this object, and the destructor removes every copy of
    // it, so no later test sees it listed.
    explicit ForwardedMessage(UINT message) : message_(message) { forwardedMessages.push_back(message); }
    ~ForwardedMessage() { std::erase(forwardedMessages, message_); }

private:
    UINT message_;
};

TEST(SkinFormForwardDefault, ListedMessagesGoToTheMouseHolderElseTheFocusedElseTheHoveredControl) {
    SkinForm form;
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    std::vector<RecordingControl> controls(3);
    RegisterControls(window, controls);
    FormRecord& record = *formRegistry.Find(window);
    constexpr UINT kMessage = WM_USER + 321;

    // Nothing is listed: nothing is delivered.
    record.mouseHolder = 1;
    SendMessageA(window, kMessage, 11, 0);
    for (const auto& control : controls) EXPECT_TRUE(control.received.empty());

    ForwardedMessage listed(kMessage);
    // The mouse holder wins even though nothing else is set, so control 1 gets wParam 12.
    SendMessageA(window, kMessage, 12, 0);                   // the control holding the mouse
    record.mouseHolder = 0;
    // The form message sets the focused id to 2 and a wParam of 0 clears it again; the hovered id
    // is set separately.
    SendMessageA(window, ToMessage(FormMessage::WriteFocusedId), 2, 0);
    form.SetHoveredId(3);
    SendMessageA(window, kMessage, 13, 0);                   // the focused control
    SendMessageA(window, ToMessage(FormMessage::WriteFocusedId), 0, 0);
    // With no mouse holder and no focus, the hovered control 3 gets the message, and once hover is
    // cleared message 15 reaches no one.
    SendMessageA(window, kMessage, 14, 0);                   // the hovered control
    form.SetHoveredId(0);
    SendMessageA(window, kMessage, 15, 0);                   // nobody

    using Received = std::vector<std::pair<UINT, WPARAM>>;
    // Each control got exactly one message, which shows that 11 and 15 reached no control.
    EXPECT_EQ(controls[0].received, (Received{{kMessage, 12}}));
    EXPECT_EQ(controls[1].received, (Received{{kMessage, 13}}));
    EXPECT_EQ(controls[2].received, (Received{{kMessage, 14}}));
    DestroyWindow(window);
}

// ---- Size limits ----

TEST(SkinFormSizeLimits, OmittedMaximaComeFromTheWorkArea) {
    SkinForm form;
    HWND window = form.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    const RECT work = WorkArea();

    // Only the minima are given, so both maxima and the maximized size take the work area's width
    // and height.
    form.SetSizeLimits(200, 100);
    MINMAXINFO info{};
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 200);
    EXPECT_EQ(info.ptMinTrackSize.y, 100);
    EXPECT_EQ(info.ptMaxTrackSize.x, work.right - work.left);
    EXPECT_EQ(info.ptMaxTrackSize.y, work.bottom - work.top);
    EXPECT_EQ(info.ptMaxSize.x, work.right - work.left);
    EXPECT_EQ(info.ptMaxSize.y, work.bottom - work.top);

    form.SetSizeLimits(150, 120, 500, std::nullopt);
    // The struct is reset so that values from the first query cannot make the second one pass.
    info = MINMAXINFO{};
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 150);
    // The given maximum width of 500 also caps the maximized width, while the omitted height still
    // comes from the work area.
    EXPECT_EQ(info.ptMaxTrackSize.x, 500);
    EXPECT_EQ(info.ptMaxSize.x, 500);
    EXPECT_EQ(info.ptMaxSize.y, work.bottom - work.top);

    DestroyWindow(window);
}

// ---- Title bar, form variables, modal count ----

TEST(SkinFormUtility, FromWindowAndAssignPointAVariableWithoutCopying) {
    SkinForm first;
    SkinForm second;
    HWND window = second.Create({.visible = 0});
    ASSERT_NE(window, nullptr);

    SkinForm* variable = &first;
    // FromWindow writes the found form into the variable and also returns it.
    EXPECT_EQ(SkinForm::FromWindow(variable, window), &first);
    EXPECT_EQ(variable, &second);

    // A window that is no form: 0, the variable unchanged.
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(SkinForm::FromWindow(variable, plain), nullptr);
    EXPECT_EQ(variable, &second);
    DestroyWindow(plain);

    // A window that still carries the index of a form that is gone: no live form.
    const int index = second.GetId();
    DestroyWindow(window);
    HWND stale = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(stale, nullptr);
    WriteWindowProperty(stale, kFormIndexProperty, index);
    EXPECT_EQ(SkinForm::FromWindow(variable, stale), nullptr);
    EXPECT_EQ(variable, &second);
    DestroyWindow(stale);

    // Assign answers 1 and stores the new form, but for nullptr it answers 0 and leaves the
    // variable as it was.
    EXPECT_EQ(SkinForm::Assign(variable, &first), 1);
    EXPECT_EQ(variable, &first);
    EXPECT_EQ(SkinForm::Assign(variable, nullptr), 0);
    EXPECT_EQ(variable, &first);
}

TEST(SkinFormUtility, NoOpenModalFormCountsMinusOne) {
    EXPECT_EQ(SkinForm::CountOpenModalForms(), -1);
    SkinForm plain;
    HWND window = plain.Create({.visible = 0});
    ASSERT_NE(window, nullptr);
    // A form created without the modal option is not counted.
    EXPECT_EQ(SkinForm::CountOpenModalForms(), -1);
    DestroyWindow(window);
}

// A modal form's own timer: records the count of open modal forms, then closes the form.
SkinForm* modalForm = nullptr;
int modalCount = 0;
int modalTicks = 0;
int modalCloseQueries = 0;

// The timer is set on the thread with no window, so it runs inside the loop that a modal Create
// keeps pumping.
void CALLBACK ModalTick(HWND, UINT, UINT_PTR timer, DWORD) {
    ++modalTicks;
    if (modalTicks == 1) {
        // This is read while the modal loop runs, when exactly one modal form is open.
        modalCount = SkinForm::CountOpenModalForms();
        modalForm->Close();
    }
    // A loop that never ends would hang the run: the window goes after five seconds whatever happens.
    if (modalTicks == 250 && modalForm->Window() != nullptr) DestroyWindow(modalForm->Window());
    // 250 ticks at 20 ms is the five-second limit; the timer stops once both close queries have
    // run.
    if (modalCloseQueries >= 2 || modalTicks >= 250) KillTimer(nullptr, timer);
}

// Returning 2 refuses the first close, and the nested Close makes the form query a second time,
// when 1 lets the form close.
std::int32_t __stdcall ModalCloseQuery(std::int32_t) {
    ++modalCloseQueries;
    if (modalCloseQueries == 1) {
        // Refused once; the form asks again.
        modalForm->Close();
        return 2;
    }
    return 1;
}

TEST(SkinFormUtility, CloseOnAModalFormEndsItsLoopThroughTheCloseQuery) {
    SkinForm form;
    modalForm = &form;
    modalCount = 0;
    modalTicks = 0;
    modalCloseQueries = 0;
    form.SetCloseQueryHandler(reinterpret_cast<CodeAddress>(&ModalCloseQuery));
    // Create with modal set returns only after the form is gone, which is why the window is no
    // longer valid afterwards, so the timer has to exist beforehand to act from inside the loop.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &ModalTick);
    ASSERT_NE(timer, 0u);
    HWND window = form.Create({.width = 120, .height = 80, .modal = 1});
    KillTimer(nullptr, timer);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(modalCount, 1);
    EXPECT_EQ(modalCloseQueries, 2);
    // Once the loop has ended, the count goes back to -1, meaning no modal form is open.
    EXPECT_EQ(SkinForm::CountOpenModalForms(), -1);
    modalForm = nullptr;
}

}  // namespace
