/*
 * Holds the single shared glyph strip that check boxes draw from.
 */
#include "skin/controls/check_box_glyph_strip.h"

ImageStrip checkBoxGlyphStrip;
