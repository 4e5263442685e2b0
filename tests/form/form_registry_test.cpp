/*
 * Tests FormRegistry, the table of form records that windows find through a window property. Claim
 * hands out 1-based indexes, taking the lowest freed index before it grows the table. Release
 * frees every thunk a record holds, empties its lists, resets its fields and keeps the record in
 * place for reuse. Records keep their addresses while the table grows. Find and IndexOfWindow
 * accept only indexes of existing records. The free function FindFreeFormRecord gives the same
 * answer as the process-wide formRegistry.
 */
#include "skin/form/form_registry.h"

#include <gtest/gtest.h>

#include "skin/form/method_thunk.h"
#include "skin/render/window_property.h"

namespace {

// A do-nothing method of the cell-first shape that MakeMethodThunk binds, used only so that each
// record list holds a real thunk for Release to free.
std::int32_t __stdcall Nothing(int** /*cell*/, std::int32_t) noexcept {
    return 0;
}

// VirtualQuery reports MEM_FREE once a thunk's pages have been given back, which is how the tests
// see that Release freed them.
bool IsReleased(CodeAddress address) {
    MEMORY_BASIC_INFORMATION info{};
    VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof info);
    return info.State == MEM_FREE;
}

bool AllListsEmpty(const FormRecord& record) {
    for (const auto& list : record.entryPoints) {
        if (!list.Empty()) return false;
    }
    return record.dockedWindows.Empty() && record.controls.Empty() && record.embeddedForms.Empty();
}

// Fills a record's lists the way forms and controls do while the form lives.
void Populate(FormRecord& record, int* owner) {
    record.window = reinterpret_cast<HWND>(0x1234);
    record.modal = 1;
    record.mouseHolder = 2;
    record.dockedWindows.Append(std::make_unique<DockedWindowRecord>());
    record.controls.Append(std::make_unique<ControlRecord>());
    // Each entry-point list gets one thunk, so a Release that skipped any list would leave
    // committed pages behind and fail the IsReleased checks.
    for (auto& list : record.entryPoints) list.Append(MakeMethodThunk(owner, &Nothing));
    record.embeddedForms.Append(reinterpret_cast<HWND>(0x5678));
    record.windowProc = MakeMethodThunk(owner, &Nothing);
}

TEST(FormRegistry, EmptyRegistryHasNoFreeRecord) {
    FormRegistry registry;
    // Indexes start at 1, so 0 stands for "no free record"; an empty registry has none to offer.
    EXPECT_EQ(registry.FindFreeFormRecord(), 0);
    EXPECT_EQ(registry.Size(), 0);
}

TEST(FormRegistry, ClaimsGrowByOneAndReuseTheLowestFreeIndex) {
    FormRegistry registry;
    EXPECT_EQ(registry.Claim(), 1);
    EXPECT_EQ(registry.Claim(), 2);
    EXPECT_EQ(registry.Claim(), 3);
    EXPECT_EQ(registry.FindFreeFormRecord(), 0);

    int owner = 0;
    Populate(registry.Record(1), &owner);
    Populate(registry.Record(3), &owner);
    // Releasing 3 before 1 shows that FindFreeFormRecord picks the lowest free index, not the one
    // freed most recently.
    registry.Release(3);
    registry.Release(1);
    EXPECT_EQ(registry.FindFreeFormRecord(), 1);

    EXPECT_EQ(registry.Claim(), 1) << "the lowest free index first";
    EXPECT_EQ(registry.Record(1).free, 0);
    // The reused record starts empty because Release cleared the lists that Populate filled.
    EXPECT_TRUE(AllListsEmpty(registry.Record(1)));
    EXPECT_EQ(registry.Claim(), 3);
    EXPECT_EQ(registry.Claim(), 4) << "none free: the list grows";
    EXPECT_EQ(registry.Size(), 4);
}

TEST(FormRegistry, ReleaseFreesEveryEntryPointAndKeepsTheRecord) {
    FormRegistry registry;
    const int index = registry.Claim();
    int owner = 0;
    FormRecord& record = registry.Record(index);
    Populate(record, &owner);
    std::vector<MethodThunk> thunks{record.windowProc};
    // The thunks are copied before Release because Release empties the lists and zeroes
    // windowProc, after which they could no longer be found.
    for (const auto& list : record.entryPoints) thunks.push_back(list(1));

    registry.Release(index);

    for (MethodThunk thunk : thunks) EXPECT_TRUE(IsReleased(thunk));
    EXPECT_TRUE(AllListsEmpty(record));
    EXPECT_EQ(record.free, 1);
    EXPECT_EQ(record.window, nullptr);
    EXPECT_EQ(record.modal, 0);
    EXPECT_EQ(record.mouseHolder, 0);
    EXPECT_EQ(record.windowProc, 0u);
    // Size stays 1 because a released record is kept for reuse, not removed.
    EXPECT_EQ(registry.Size(), 1);
}

TEST(FormRegistry, RecordsStayAtTheirAddressesWhileTheRegistryGrows) {
    FormRegistry registry;
    FormRecord* first = &registry.Record(registry.Claim());
    // Two hundred claims force the storage to grow; record 1 must stay at the same address so that
    // references taken from Record remain valid.
    for (int i = 0; i < 200; ++i) registry.Claim();
    EXPECT_EQ(first, &registry.Record(1));
}

TEST(FormRegistry, LooksUpOnlyWindowsThatCarryAValidIndex) {
    FormRegistry registry;
    registry.Claim();
    registry.Claim();
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(registry.Find(window), nullptr) << "no property: no form";
    EXPECT_EQ(registry.IndexOfWindow(window), 0);
    // 0 and -1 are below the first index, and 3 and 1000 are past the two records claimed, so
    // every one of them must be refused.
    for (std::intptr_t bad : {0, -1, 3, 1000}) {
        WriteWindowProperty(window, kFormIndexProperty, bad);
        EXPECT_EQ(registry.Find(window), nullptr) << bad;
        EXPECT_EQ(registry.IndexOfWindow(window), 0) << bad;
    }
    WriteWindowProperty(window, kFormIndexProperty, 2);
    EXPECT_EQ(registry.IndexOfWindow(window), 2);
    EXPECT_EQ(registry.Find(window), &registry.Record(2));
    EXPECT_EQ(registry.Find(nullptr), nullptr);
    DestroyWindow(window);
}

TEST(FormRegistry, FreeRoutineAsksTheProcessRegistry) {
    // Uses the process-wide registry, so the claim is released at the end and the index becomes
    // the lowest free one again.
    const int index = formRegistry.Claim();
    EXPECT_EQ(FindFreeFormRecord(), formRegistry.FindFreeFormRecord());
    EXPECT_NE(FindFreeFormRecord(), index);
    formRegistry.Release(index);
    EXPECT_EQ(FindFreeFormRecord(), index);
}

}  // namespace
