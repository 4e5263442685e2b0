#pragma once
// The process-wide registry of form windows. Every window the layer treats as a form owns one
// FormRecord; the window carries the record's 1-based index in its property "Fc_lbID". Records
// are never removed: a freed record is reused by the next form, the lowest free index first.
// Records stay at fixed addresses while the registry grows, so a record found once stays valid.

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>

#include "platform/values.h"
#include "skin/form/form_properties.h"
#include "skin/form/method_thunk.h"
#include "skin/render/gdi_handles.h"

class SkinForm;
class SkinControl;


// A window docked to a form: moved, shown and hidden with it.
struct DockedWindowRecord {
    HWND window = nullptr;
    std::int32_t free = 0;       // 1 = the entry may be reused
    std::int32_t xOffset = 0;    // from the owner's window rectangle
    std::int32_t yOffset = 0;
};

// An 8-byte item of a control slot: a value and a thunk the slot owns.
struct ControlItem {
    std::int32_t value = 0;
    MethodThunk thunk = 0;
};

// One control slot of a form; the control id is its 1-based index in the form's list.
struct ControlRecord {
    std::int32_t free = 0;
    std::int32_t focusable = 0;
    std::int32_t type = 0;                 // ControlType
    std::int32_t containerId = 0;          // 0 = directly on the form
    std::int32_t id = 0;                   // 0 once the control is destroyed
    Surface surface;                       // the control's last painted picture
    std::int32_t hiddenByOwnProperty = 0;
    std::int32_t visible = 0;              // effectively visible
    std::int32_t disabled = 0;
    RECT rect{};                           // form client coordinates
    SkinControl* control = nullptr;
    std::int32_t containerInset = 0;
    std::int32_t containerCornerSize = 0;
    Array1<ControlItem> items;
};

// The seven per-control entry-point lists, indexed like the control list.
enum class ControlEntry : int { Redraw, EventLookup, Message, Timer, AnimationTimer, Hook, Filter };
inline constexpr int kControlEntryKinds = 7;

struct FormRecord {
    HWND window = nullptr;
    std::int32_t modal = 0;
    SkinForm* form = nullptr;
    std::int32_t free = 0;                 // 1 = may be taken by the next form
    std::int32_t mouseHolder = 0;          // id of the control holding the mouse, 0 = none
    Array1<std::unique_ptr<DockedWindowRecord>> dockedWindows;
    Array1<std::unique_ptr<ControlRecord>> controls;
    std::array<Array1<MethodThunk>, kControlEntryKinds> entryPoints;
    Array1<HWND> embeddedForms;
    MethodThunk windowProc = 0;            // the form's window procedure entry point

    Array1<MethodThunk>& Entries(ControlEntry kind) { return entryPoints[static_cast<int>(kind)]; }
    const Array1<MethodThunk>& Entries(ControlEntry kind) const { return entryPoints[static_cast<int>(kind)]; }

    // Empties every list (dropping what their elements own) without freeing any thunk.
    void ClearLists() noexcept;

    // The slot of control `id` while the control exists (in use and still its own); null for an
    // id outside the list and for a control that has gone.
    ControlRecord* LiveControl(long id) noexcept;
};

class FormRegistry {
public:
    FormRegistry() = default;
    FormRegistry(const FormRegistry&) = delete;
    FormRegistry& operator=(const FormRegistry&) = delete;

    long Size() const noexcept { return records_.Size(); }

    // The first record, in list order, whose free flag is set; 0 when there is none.
    int FindFreeFormRecord() const noexcept;

    // Takes the first free record, or appends one, marks it in use and empties its lists; answers
    // its index. Thunks found in the lists are not freed (the record's release freed them).
    // The caller stores the form's window-procedure thunk and the window's properties.
    int Claim();

    // The record of index n (1-based); an index outside the registry is fatal.
    FormRecord& Record(long index) { return *records_(index); }

    // The index a window carries in "Fc_lbID" when it lies within the registry, else 0.
    int IndexOfWindow(HWND window) const noexcept;
    // The record of a form window; null for a window that is no form of this registry.
    FormRecord* Find(HWND window) noexcept;

    // The record's release at its window's teardown: frees the seven per-control entry points and
    // the window-procedure entry point, empties the lists, clears the mouse holder, window and
    // modal flag and marks the record free. The record keeps its index.
    void Release(long index) noexcept;

private:
    Array1<std::unique_ptr<FormRecord>> records_;
};

// The registry of the process.
extern FormRegistry formRegistry;

// FindFreeFormRecord of the process's registry.
int FindFreeFormRecord();
