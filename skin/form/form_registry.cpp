/*
 * Keeps one FormRecord per form window in a growing list and finds a window's record through the
 * 1-based index the window carries in its "Fc_lbID" property. Claim reuses the lowest freed record
 * before appending a new one, and Release frees a record's thunks and marks it free. LiveControl
 * turns a control id into its slot only while that control still exists.
 */
#include "skin/form/form_registry.h"

#include "skin/render/window_property.h"

constinit FormRegistry formRegistry;

void FormRecord::ClearLists() noexcept {
    dockedWindows.Clear();
    controls.Clear();
    for (auto& list : entryPoints) list.Clear();
    embeddedForms.Clear();
}

ControlRecord* FormRecord::LiveControl(long id) noexcept {
    if (id < 1 || id > controls.Size()) return nullptr;
    ControlRecord* control = controls(id).get();
    // Destroying a control zeroes its id, so a slot whose id no longer matches its index answers
    // null. With three controls, ids 0 and 4 fail the range test first.
    if (control == nullptr || control->free != 0 || control->id != id) return nullptr;
    return control;
}

int FormRegistry::FindFreeFormRecord() const noexcept {
    for (long i = 1; i <= records_.Size(); ++i) {
        if (records_(i)->free != 0) return static_cast<int>(i);
    }
    return 0;
}

int FormRegistry::Claim() {
    int index = FindFreeFormRecord();
    if (index == 0) {
        records_.Append(std::make_unique<FormRecord>());
        index = static_cast<int>(records_.Size());
    }
    FormRecord& record = Record(index);
    record.free = 0;
    record.ClearLists();
    return index;
}

int FormRegistry::IndexOfWindow(HWND window) const noexcept {
    if (!window) return 0;
    const std::intptr_t index = ReadWindowProperty(window, kFormIndexProperty);
    // Only the range is checked: a freed record's index still resolves to that record, whatever
    // its free flag says.
    if (index < 1 || index > records_.Size()) return 0;
    return static_cast<int>(index);
}

FormRecord* FormRegistry::Find(HWND window) noexcept {
    const int index = IndexOfWindow(window);
    return index > 0 ? records_(index).get() : nullptr;
}

void FormRegistry::Release(long index) noexcept {
    FormRecord& record = Record(index);
    record.dockedWindows.Clear();
    record.controls.Clear();
    for (auto& list : record.entryPoints) {
        for (MethodThunk thunk : list) FreeThunk(thunk);
        list.Clear();
    }
    record.embeddedForms.Clear();
    record.mouseHolder = 0;
    record.free = 1;
    record.window = nullptr;
    // The thunk freed last may be the one through which this very call arrived; its design lets
    // the call return normally.
    FreeThunk(record.windowProc);
    record.windowProc = 0;
    record.modal = 0;
}

int FindFreeFormRecord() {
    return formRegistry.FindFreeFormRecord();
}
