// Settings of a live form: its event subroutines, position and size, title font, layout and
// presentation mode.

#include "skin/form/skin_form.h"

void SkinForm::SetTitleFont(const std::optional<Text>& face, std::optional<std::int32_t> colour,
                            std::optional<int> size, std::optional<int> style, std::optional<int> shadow,
                            std::optional<std::int32_t> shadowColour, std::optional<int>) {
    SetFormTitleFont(face.value_or(titleFace_), colour.value_or(titleColour_), size.value_or(titleSize_),
                     style.value_or(titleStyle_), shadow.value_or(titleShadow_),
                     shadowColour.value_or(titleShadowColour_));
}
