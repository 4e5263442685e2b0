#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/method_thunk.h"
#include "skin/form/skin_form.h"
#include "tests/form/form_test_helpers.h"

namespace {

using namespace form_test;

// What reached the controls of one form: (control id, message).
using Heard = std::vector<std::pair<int, UINT>>;

struct ControlProbe {
    int id = 0;
    Heard* heard = nullptr;
};

LRESULT __stdcall ProbeControl(ControlProbe** cell, HWND, UINT message, WPARAM, LPARAM) noexcept {
    (*cell)->heard->emplace_back((*cell)->id, message);
    return 1;
}

// A form with four control slots: 1 focusable, 2 focusable and disabled, 3 not focusable,
// 4 focusable inside 2.
class FormFocus : public testing::Test {
protected:
    void SetUp() override {
        FormRecord& record = *formRegistry.Find(form_.window);
        for (int id = 1; id <= 4; ++id) {
            ControlRecord& slot = AppendControl(record, RECT{0, 0, 10, 10});
            slot.focusable = id != 3 ? 1 : 0;
            probes_.push_back(std::make_unique<ControlProbe>(ControlProbe{id, &heard_}));
            for (auto& list : record.entryPoints) list.Append(0);
            record.Entries(ControlEntry::Message)(id) = MakeMethodThunk(probes_.back().get(), &ProbeControl);
        }
        record.controls(2)->disabled = 1;
        record.controls(4)->containerId = 2;
    }

    // The form goes first: its teardown still reaches the probes.
    Heard heard_;
    std::vector<std::unique_ptr<ControlProbe>> probes_;
    FormWindow form_{FormCreateOptions{.x = 10, .y = 10, .width = 80, .height = 60}};
};

}  // namespace

TEST_F(FormFocus, TheFocusMovesWithAKillToTheOldAndASetToTheNewControl) {
    SkinForm& form = form_.form;
    EXPECT_EQ(form.FocusControl(1), 1);
    EXPECT_EQ(form.FocusedId(), 1);
    // A disabled control on the form can take it.
    EXPECT_EQ(CallFormProc(form_.window, ToMessage(ControlMessage::FocusControl), 2, 0), 1);
    EXPECT_EQ(form.FocusedId(), 2);
    // Focused again: WM_SETFOCUS again, without WM_KILLFOCUS.
    EXPECT_EQ(form.FocusControl(2), 1);
    EXPECT_EQ(heard_, (Heard{{1, WM_SETFOCUS}, {1, WM_KILLFOCUS}, {2, WM_SETFOCUS}, {2, WM_SETFOCUS}}));
}

TEST_F(FormFocus, RefusedControlsChangeNothing) {
    SkinForm& form = form_.form;
    ASSERT_EQ(form.FocusControl(1), 1);
    heard_.clear();
    struct Case {
        const char* name;
        int id;
    };
    const Case cases[] = {{"no id", 0}, {"beyond the list", 5}, {"not focusable", 3}, {"in a disabled container", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CallFormProc(form_.window, ToMessage(ControlMessage::FocusControl), static_cast<WPARAM>(c.id), 0), 0);
        EXPECT_EQ(form.FocusedId(), 1);
    }
    EXPECT_TRUE(heard_.empty());
}
