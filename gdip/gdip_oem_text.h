#pragma once
// Texts that GDI+ hands back (family names, GUID texts) reach the program through the OEM code
// page, the way the layer has always read them.

#include "platform/values.h"

// Zero-terminated UTF-16 to text through the OEM code page (null gives empty text).
Text WideToOemText(const wchar_t* wide);
