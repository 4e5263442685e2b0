// Window commands of a form, its clipping aids and the queries and settings of its window.

#include "skin/form/skin_form.h"

void SkinForm::ApplyRoundRegion() {}
