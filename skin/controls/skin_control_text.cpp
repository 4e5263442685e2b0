// A control's text settings, background colour and alpha, its two free user fields, its
// initialiser and the reset at its destruction.

#include "skin/controls/skin_control.h"

#include "skin/form/text_measure.h"

// Applies the default face, size and glow with colour and style 0. SetFont's face check may then
// swap in the fallback face. Unlike ResetSettings, it leaves background, user fields and cursor
// untouched.
void SkinControl::Init() {
    SetFont(kDefaultControlFace, /*colour=*/0, kDefaultFontSize, /*style=*/0, /*glow=*/0, kDefaultGlowColour,
            kDefaultGlowSize);
    animations_.clear();
    callbackCache_.Release();
}

// Keeps face_ if it is installed. Otherwise it tries the fallback face and then the default face,
// which is not checked itself.
void SkinControl::ApplyFaceFallback() {
    if (FontExists(face_)) return;
    face_ = FontExists(kFallbackControlFace) ? kFallbackControlFace : kDefaultControlFace;
}

// Each absent argument keeps the current value. The face check runs after all fields are set, so
// it also covers an unchanged face.
void SkinControl::SetFont(const std::optional<Text>& face, std::optional<std::int32_t> colour,
                          std::optional<int> size, std::optional<int> style, std::optional<int> glow,
                          std::optional<std::int32_t> glowColour, std::optional<int> glowSize) {
    OnWindowThread([&] {
        if (face) face_ = *face;
        textColour_ = colour.value_or(textColour_);
        fontSize_ = size.value_or(fontSize_);
        fontStyle_ = style.value_or(fontStyle_);
        glow_ = glow.value_or(glow_);
        glowColour_ = glowColour.value_or(glowColour_);
        glowSize_ = glowSize.value_or(glowSize_);
        ApplyFaceFallback();
    });
}

// An absent glowSize becomes 2 rather than keeping the current size, and the result is the glow
// size now in force. For example, a control with glow size 5 called without glowSize ends at 2 and
// returns 2.
int SkinControl::SetFontEx(const std::optional<Text>& face, std::optional<std::int32_t> colour,
                           std::optional<int> size, std::optional<int> style, std::optional<int> glow,
                           std::optional<std::int32_t> glowColour, std::optional<int> glowSize) {
    return OnWindowThread(0, [&] {
        SetFont(face, colour, size, style, glow, glowColour, glowSize.value_or(2));
        return glowSize_;
    });
}

FontSettings SkinControl::GetFontSettings() {
    return OnWindowThread(FontSettings{}, [&] {
        return FontSettings{face_, fontSize_, fontStyle_, textColour_, glow_, glowColour_, glowSize_};
    });
}

// Does not repaint; it returns the alpha after the update. The SetBackground control message uses
// this path.
int SkinControl::SetBackground(std::optional<std::int32_t> colour, std::optional<int> alpha) {
    return OnWindowThread(0, [&] {
        backgroundColour_ = colour.value_or(backgroundColour_);
        backgroundAlpha_ = alpha.value_or(backgroundAlpha_);
        return backgroundAlpha_;
    });
}

// Without a colour it acts as a getter. With one it sets the colour, refreshes unless repaint is
// 0, and returns 0. Black (0) is a valid colour, so only an absent value reads.
std::int32_t SkinControl::BackColor(std::optional<std::int32_t> colour, std::optional<int> repaint) {
    return OnWindowThread(std::int32_t{0}, [&]() -> std::int32_t {
        if (!colour) return backgroundColour_;
        SetBackground(colour);
        if (repaint.value_or(1) != 0) Refresh();
        return 0;
    });
}

// Follows the same getter and setter rule as BackColor, for alpha.
int SkinControl::BackAlpha(std::optional<int> alpha, std::optional<int> repaint) {
    return OnWindowThread(0, [&] {
        if (!alpha) return backgroundAlpha_;
        SetBackground(std::nullopt, alpha);
        if (repaint.value_or(1) != 0) Refresh();
        return 0;
    });
}

int SkinControl::GetBackAlpha() {
    return OnWindowThread(0, [&] { return backgroundAlpha_; });
}

std::int32_t SkinControl::GetUserValue() {
    return OnWindowThread(std::int32_t{0}, [&] { return userValue_; });
}

void SkinControl::SetUserValue(std::int32_t value) {
    OnWindowThread([&] { userValue_ = value; });
}

void SkinControl::SetUserInt(std::int32_t value) {
    OnWindowThread([&] { userNumber_ = value; });
}

void SkinControl::ClearUserInt() {
    OnWindowThread([&] { userNumber_ = 0; });
}

std::int32_t SkinControl::GetUserInt() {
    return OnWindowThread(std::int32_t{0}, [&] { return userNumber_; });
}

std::int32_t SkinControl::ContainerId() {
    return OnWindowThread(std::int32_t{0}, [&] { return GetContainerId(); });
}

// Unlike Init, the face is set directly without the font-existence check. The base element's reset
// runs last.
void SkinControl::ResetSettings() {
    // Snapshots, entry points and the cursor were released before.
    animations_.clear();
    callbackCache_.Release();
    animationTimer_ = 0;
    userValue_ = 0;
    userNumber_ = 0;
    face_ = kDefaultControlFace;
    textColour_ = 0;
    fontSize_ = kDefaultFontSize;
    fontStyle_ = 0;
    glow_ = 0;
    glowColour_ = kDefaultGlowColour;
    glowSize_ = kDefaultGlowSize;
    backgroundColour_ = 0;
    backgroundAlpha_ = 0;
    // Zero here stops WM_KILLFOCUS from writing the form-procedure property.
    savedFormProc_ = 0;
    focusable_ = 0;
    cursor_ = nullptr;
    cursorFromFile_ = false;
    classTimers_.clear();
    SkinElement::Reset();
}
