#include "skin/render/load_dialog.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sits in front of the class procedure: records the drag request instead of letting a system
// move loop start (it would wait for a real mouse).
WNDPROC classProc = nullptr;
std::vector<WPARAM> dragRequests;
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCLBUTTONDOWN) {
        dragRequests.push_back(wParam);
        return 0;
    }
    return CallWindowProcA(classProc, window, message, wParam, lParam);
}

HWND MakeDialog() {
    HWND window = CreateWindowExA(0, kLoadDialogClass, "", WS_POPUP, 0, 0, 120, 80, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    classProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingProc)));
    return window;
}

// Says it runs, then sleeps for good. The test waits for that word before the window ends the
// thread: a thread ended while it still starts up can die holding the loader lock, and every
// later library load of the process would then wait forever.
DWORD WINAPI SleepForever(void* running) {
    SetEvent(static_cast<HANDLE>(running));
    Sleep(INFINITE);
    return 7;
}

class LoadDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(InitLoadDialogModule(), 0); }
};

}  // namespace

TEST_F(LoadDialogTest, ClassIsRegisteredWithItsFields) {
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), kLoadDialogClass, &cls));
    EXPECT_EQ(cls.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(cls.lpfnWndProc, &LoadDialogWindowProc);
    EXPECT_EQ(cls.cbClsExtra, 0);
    EXPECT_EQ(cls.cbWndExtra, 0);
    EXPECT_EQ(cls.hIcon, nullptr);
    EXPECT_EQ(cls.hIconSm, nullptr);
    EXPECT_EQ(cls.hCursor, LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(cls.hbrBackground), static_cast<UINT_PTR>(COLOR_BTNFACE + 1));
    EXPECT_EQ(cls.lpszMenuName, nullptr);
    // A second registration is refused by the system and changes nothing.
    RegisterLoadDialogClass();
    WNDCLASSEXA again{};
    again.cbSize = sizeof again;
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), kLoadDialogClass, &again));
    EXPECT_EQ(again.lpfnWndProc, &LoadDialogWindowProc);
}

TEST_F(LoadDialogTest, OnlyHitMoveOneStartsADrag) {
    for (const auto& [hitMove, drags] : {std::pair{0, false}, {1, true}, {2, false}}) {
        HWND window = MakeDialog();
        if (hitMove) SetPropA(window, "TesselHitMove", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(hitMove)));
        dragRequests.clear();
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ASSERT_EQ(dragRequests.size(), drags ? 1u : 0u) << hitMove;
        if (drags) {
            EXPECT_EQ(dragRequests[0], static_cast<WPARAM>(HTCAPTION));
        }
        DestroyWindow(window);
    }
}

TEST_F(LoadDialogTest, DestroyEndsTheThreadAndFreesTheImageBytes) {
    HWND window = MakeDialog();
    HANDLE running = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, SleepForever, running, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(running, 30000), WAIT_OBJECT_0);
    CloseHandle(running);
    HANDLE watched = nullptr;   // our own handle: the window closes the one it was given
    DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &watched, 0, FALSE, DUPLICATE_SAME_ACCESS);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
    SetPropA(window, "Tessel_Thread", thread);
    SetPropA(window, "Tessel_Stream", block);

    DestroyWindow(window);
    ASSERT_EQ(WaitForSingleObject(watched, 5000), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeThread(watched, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(watched);
    EXPECT_EQ(GlobalFlags(block), static_cast<UINT>(GMEM_INVALID_HANDLE));
}

TEST_F(LoadDialogTest, DestroyWithoutResourcesOnlyDestroys) {
    HWND window = MakeDialog();
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(IsWindow(window));
}
