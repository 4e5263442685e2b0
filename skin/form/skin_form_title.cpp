// The form's caption: title layout, title text and icon drawing.

#include "skin/form/skin_form.h"

int SkinForm::MeasureTitle() {
    return captionRect_.bottom;
}

void SkinForm::DrawTitle(GdipGraphics&, int) {}
