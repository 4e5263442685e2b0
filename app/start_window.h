#pragma once
#include <windows.h>

#include "platform/runtime_forms.h"
#include "skin/form/skin_form.h"

// The stored layout of the start-up window "窗口": 744x454 at 50,50, empty title, timer stopped.
WindowLayout StartWindowLayout();

// Makes the start-up window the installer's skinned form: layered, the installer's background
// picture on a 0xECECEC ground, a black rounded border, the flip show and the collapse close,
// close and minimize title buttons. Answers the window, 0 when the form refused it.
HWND AttachInstallerForm(SkinForm& form, HWND window);
