/*
 * Wraps one GDI+ string format. Creation, either from flags and a language or from GDI+'s generic
 * formats, stores the handle GDI+ writes into an empty wrapper, and the remaining methods each
 * pass Handle() to one flat GDI+ call. Setters report the status as a bool, while scalar getters
 * ignore it and answer their initial zero value on failure. The tab-stop and character-range
 * methods move arrays across, reading a count before the buffer is sized.
 */
#include "gdip/gdip_string_format.h"

bool GdipStringFormat::Delete() {
    if (IsEmpty()) return false;
    const int status = GDIP_CALL(GdipDeleteStringFormat, Handle());
    SetNative(nullptr);
    return status == kGdipOk;
}

// The language is narrowed to LANGID, a 16-bit value, so 65537 arrives as 1.
bool GdipStringFormat::Create(int flags, int language) {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpStringFormat* out = Handle();
    const int status = GDIP_CALL(GdipCreateStringFormat, flags, static_cast<LANGID>(language), &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipStringFormat::CreateGenericDefault() {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpStringFormat* out = Handle();
    const int status = GDIP_CALL(GdipStringFormatGetGenericDefault, &out);
    SetNative(out);
    return status == kGdipOk;
}

bool GdipStringFormat::CreateGenericTypographic() {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    Gdiplus::GpStringFormat* out = Handle();
    const int status = GDIP_CALL(GdipStringFormatGetGenericTypographic, &out);
    SetNative(out);
    return status == kGdipOk;
}

// Fetches the generic typographic format into a local wrapper and clones it into this one, so this
// wrapper ends up with its own copy. Failure of either step answers false, and after a failed
// clone this wrapper holds whatever Clone stored.
bool GdipStringFormat::CreateGenericTypographicCopy() {
    GDIP_ASSERT_EMPTY_BEFORE_CREATE();
    GdipStringFormat generic;
    if (!generic.CreateGenericTypographic()) return false;
    return generic.Clone(*this);
}

bool GdipStringFormat::Clone(GdipStringFormat& target) const {
    Gdiplus::GpStringFormat* out = nullptr;
    const int status = GDIP_CALL(GdipCloneStringFormat, Handle(), &out);
    target.SetNative(out);
    return status == kGdipOk;
}

bool GdipStringFormat::SetFlags(int flags) { return GDIP_CALL(GdipSetStringFormatFlags, Handle(), flags) == kGdipOk; }

int GdipStringFormat::GetFlags() const {
    INT flags = 0;
    GDIP_CALL(GdipGetStringFormatFlags, Handle(), &flags);
    return flags;
}

bool GdipStringFormat::SetAlignment(int alignment) {
    return GDIP_CALL(GdipSetStringFormatAlign, Handle(), alignment) == kGdipOk;
}

int GdipStringFormat::GetAlignment() const {
    Gdiplus::StringAlignment alignment = Gdiplus::StringAlignment(0);
    GDIP_CALL(GdipGetStringFormatAlign, Handle(), &alignment);
    return static_cast<int>(alignment);
}

bool GdipStringFormat::SetLineAlignment(int alignment) {
    return GDIP_CALL(GdipSetStringFormatLineAlign, Handle(), alignment) == kGdipOk;
}

int GdipStringFormat::GetLineAlignment() const {
    Gdiplus::StringAlignment alignment = Gdiplus::StringAlignment(0);
    GDIP_CALL(GdipGetStringFormatLineAlign, Handle(), &alignment);
    return static_cast<int>(alignment);
}

bool GdipStringFormat::SetTrimming(int trimming) {
    return GDIP_CALL(GdipSetStringFormatTrimming, Handle(), trimming) == kGdipOk;
}

int GdipStringFormat::GetTrimming() const {
    Gdiplus::StringTrimming trimming = Gdiplus::StringTrimming(0);
    GDIP_CALL(GdipGetStringFormatTrimming, Handle(), &trimming);
    return static_cast<int>(trimming);
}

bool GdipStringFormat::SetHotkeyPrefix(int prefix) {
    return GDIP_CALL(GdipSetStringFormatHotkeyPrefix, Handle(), prefix) == kGdipOk;
}

int GdipStringFormat::GetHotkeyPrefix() const {
    INT prefix = 0;
    GDIP_CALL(GdipGetStringFormatHotkeyPrefix, Handle(), &prefix);
    return prefix;
}

bool GdipStringFormat::SetTabStops(float firstOffset, std::span<const float> tabStops) {
    return GDIP_CALL(GdipSetStringFormatTabStops, Handle(), firstOffset, static_cast<INT>(tabStops.size()),
                     DataOrNull(tabStops)) == kGdipOk;
}

// A failed count read answers 0 with both outputs untouched, and a negative count empties the
// vector; otherwise GDI+ fills firstOffset and the vector, and the count is answered.
int GdipStringFormat::GetTabStops(float& firstOffset, std::vector<float>& tabStops) const {
    INT count = 0;
    if (GDIP_CALL(GdipGetStringFormatTabStopCount, Handle(), &count) != kGdipOk) return 0;
    tabStops.assign(count > 0 ? static_cast<std::size_t>(count) : 0, 0.0f);
    // GDI+ answers InvalidParameter for a null buffer, even with no tab stops to write.
    float none = 0.0f;
    GDIP_CALL(GdipGetStringFormatTabStops, Handle(), count, &firstOffset, tabStops.empty() ? &none : tabStops.data());
    return count;
}

// The wrapper takes the method first but GDI+ wants the language first, so the arguments swap
// here.
bool GdipStringFormat::SetDigitSubstitution(int method, int language) {
    return GDIP_CALL(GdipSetStringFormatDigitSubstitution, Handle(), static_cast<LANGID>(language), method) == kGdipOk;
}

// Both references are in/out: their incoming values seed the locals, so when GDI+ writes nothing
// they come back as given, with the language narrowed to 16 bits.
bool GdipStringFormat::GetDigitSubstitution(int& method, int& language) const {
    LANGID lang = static_cast<LANGID>(language);
    Gdiplus::StringDigitSubstitute substitute = Gdiplus::StringDigitSubstitute(method);
    const int status = GDIP_CALL(GdipGetStringFormatDigitSubstitution, Handle(), &lang, &substitute);
    language = lang;
    method = static_cast<int>(substitute);
    return status == kGdipOk;
}

// Only the method is read; the language pointer is null.
bool GdipStringFormat::GetDigitSubstitution(int& method) const {
    Gdiplus::StringDigitSubstitute substitute = Gdiplus::StringDigitSubstitute(method);
    const int status = GDIP_CALL(GdipGetStringFormatDigitSubstitution, Handle(), nullptr, &substitute);
    method = static_cast<int>(substitute);
    return status == kGdipOk;
}

// The ranges are handed over in place as GDI+ CharacterRange records, so ::CharacterRange must
// have the same layout; an empty span passes null with a count of 0.
bool GdipStringFormat::SetMeasurableCharacterRanges(std::span<const ::CharacterRange> ranges) {
    return GDIP_CALL(GdipSetStringFormatMeasurableCharacterRanges, Handle(), static_cast<INT>(ranges.size()),
                     ranges.empty() ? nullptr : reinterpret_cast<const Gdiplus::CharacterRange*>(ranges.data())) ==
           kGdipOk;
}

// Answers 0 when the count cannot be read.
int GdipStringFormat::GetMeasurableCharacterRangeCount() const {
    INT count = 0;
    GDIP_CALL(GdipGetStringFormatMeasurableCharacterRangeCount, Handle(), &count);
    return count;
}
