/*
 * Registers window classes through RegisterWindowClass and reads them back with GetClassInfoExA.
 * The tests check every field it fills, that a name already taken is refused, and that a missing
 * class icon leaves the class without one. Each test uses its own class name and unregisters it at
 * the end, and ClassIconScope sets the uiClassIcon global for one test only.
 */
#include "skin/render/window_class.h"

#include <gtest/gtest.h>

namespace {

// A procedure defined in this file, so the stored lpfnWndProc can be matched by its address.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Sets the class icon for one test and puts the previous one back.
class ClassIconScope {
public:
    // Saves the global before overwriting it; the destructor restores it even when an ASSERT ends
    // the test early.
    explicit ClassIconScope(HICON icon) : previous_(uiClassIcon) { uiClassIcon = icon; }
    ~ClassIconScope() { uiClassIcon = previous_; }

private:
    HICON previous_;
};

}  // namespace

TEST(RegisterWindowClass, FillsEveryFieldOfTheClass) {
    HICON icon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    ASSERT_NE(icon, nullptr);
    ClassIconScope scope(icon);
    const Text name = Text("hbfcWindow_") + "901";   // built at run time, as a form's class is
    ASSERT_EQ(RegisterWindowClass(name, PlainProc), 1);

    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "hbfcWindow_901", &cls));
    // 0xB is CS_VREDRAW (1) | CS_HREDRAW (2) | CS_DBLCLKS (8); checking both spellings makes the
    // raw value and the named flags agree.
    EXPECT_EQ(cls.style, 0xBu);
    EXPECT_EQ(cls.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));
    EXPECT_EQ(cls.lpfnWndProc, &PlainProc);
    EXPECT_EQ(cls.cbClsExtra, 0);
    EXPECT_EQ(cls.cbWndExtra, 0);
    EXPECT_EQ(cls.hIcon, icon);
    EXPECT_EQ(cls.hCursor, LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    // The background brush is compared as a raw value, not as a created brush handle.
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(cls.hbrBackground), 16u);
    ASSERT_NE(cls.lpszMenuName, nullptr);
    EXPECT_STREQ(cls.lpszMenuName, "");

    // The empty menu name gives a window of the class no menu.
    HWND window = CreateWindowExA(0, "hbfcWindow_901", "", WS_POPUP, 0, 0, 50, 40, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetMenu(window), nullptr);
    DestroyWindow(window);
    // Unregistering frees the name for later registrations in the same process.
    EXPECT_TRUE(UnregisterClassA("hbfcWindow_901", GetModuleHandleA(nullptr)));
}

TEST(RegisterWindowClass, ASecondRegistrationOfANameIsRefused) {
    ASSERT_EQ(RegisterWindowClass("hbfcWindow_902", PlainProc), 1);
    // A name already registered returns 0, even with a different procedure.
    EXPECT_EQ(RegisterWindowClass("hbfcWindow_902", DefWindowProcA), 0);
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "hbfcWindow_902", &cls));
    EXPECT_EQ(cls.lpfnWndProc, &PlainProc) << "the first registration stays";
    EXPECT_TRUE(UnregisterClassA("hbfcWindow_902", GetModuleHandleA(nullptr)));
    EXPECT_EQ(RegisterWindowClass("hbfcWindow_902", PlainProc), 1) << "free again once unregistered";
    EXPECT_TRUE(UnregisterClassA("hbfcWindow_902", GetModuleHandleA(nullptr)));
}

TEST(RegisterWindowClass, WithoutAClassIconTheClassHasNone) {
    ClassIconScope scope(nullptr);
    ASSERT_EQ(RegisterWindowClass("hbfcWindow_903", PlainProc), 1);
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "hbfcWindow_903", &cls));
    EXPECT_EQ(cls.hIcon, nullptr);
    EXPECT_TRUE(UnregisterClassA("hbfcWindow_903", GetModuleHandleA(nullptr)));
}
