#pragma once
#include <windows.h>

#include "platform/runtime_forms.h"
#include "skin/controls/skin_button.h"
#include "skin/form/skin_form.h"

// The stored layout of the start-up window "窗口": 744x454 at 50,50, empty title, timer stopped.
WindowLayout StartWindowLayout();

// Makes the start-up window the installer's skinned form: layered, the installer's background
// picture on a 0xECECEC ground, a black rounded border, the flip show and the collapse close,
// close and minimize title buttons. Answers the window, 0 when the form refused it.
HWND AttachInstallerForm(SkinForm& form, HWND window);

// The install button on the start-up window of width `windowWidth`, at the layout's button place
// with its normal, hover, pressed and disabled faces. Answers its control id, 0 when the window
// is no form.
int CreateInstallButton(SkinButton& button, HWND window, int windowWidth);
