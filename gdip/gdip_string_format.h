#pragma once
// A GDI+ string format: alignment, trimming, flags, tab stops and measured ranges of a text in
// its layout box. A never-created format stands for GDI+'s default format.

#include <span>
#include <vector>

#include "gdip/gdip_base.h"

// A range of characters to measure: index of its first character, number of characters.
struct CharacterRange {
    int first = 0;
    int length = 0;
};
static_assert(sizeof(CharacterRange) == sizeof(Gdiplus::CharacterRange));

class GdipStringFormat : public GdipObject {
public:
    GDIP_WRAPPER_MOVES(GdipStringFormat, Delete)

    bool Delete();
    bool Create(int flags = 0, int language = 0);
    bool CreateGenericDefault();
    // GDI+'s generic typographic format itself: one object shared by the whole process.
    bool CreateGenericTypographic();
    // A format of its own with the generic typographic format's settings, for changing: changed
    // in place, the shared one would change every later text that uses it.
    bool CreateGenericTypographicCopy();
    bool Clone(GdipStringFormat& target) const;
    bool SetFlags(int flags);
    int GetFlags() const;
    // 0 near, 1 centre, 2 far.
    bool SetAlignment(int alignment);
    int GetAlignment() const;
    bool SetLineAlignment(int alignment);
    int GetLineAlignment() const;
    bool SetTrimming(int trimming);
    int GetTrimming() const;
    bool SetHotkeyPrefix(int prefix);
    int GetHotkeyPrefix() const;
    bool SetTabStops(float firstOffset, std::span<const float> tabStops);
    // Replaces `tabStops` by the format's tab stops and writes the first offset; answers their
    // number (0, arguments untouched, when the count cannot be read).
    int GetTabStops(float& firstOffset, std::vector<float>& tabStops) const;
    bool SetDigitSubstitution(int method, int language = 0);
    bool GetDigitSubstitution(int& method, int& language) const;
    bool GetDigitSubstitution(int& method) const;
    bool SetMeasurableCharacterRanges(std::span<const CharacterRange> ranges);
    int GetMeasurableCharacterRangeCount() const;

private:
    Gdiplus::GpStringFormat* Handle() const noexcept { return Typed<Gdiplus::GpStringFormat>(); }
};
