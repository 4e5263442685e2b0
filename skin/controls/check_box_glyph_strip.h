#pragma once
// The check box's glyphs: the embedded 131x16 strip cut into its six 21x16 images at the layer's
// start-up. Empty (separator colour 0) until then; check boxes only read it.

#include "skin/controls/image_strip.h"

extern ImageStrip checkBoxGlyphStrip;
