#pragma once
// Start-up of the user-interface layer, run once by the program entry after the global objects
// exist and before the first window: GDI+ (unless the layer already started it), the class icon,
// the check-box glyph strip, an empty forwarded-message list, no working-set trim, the toolbar of
// forms' title buttons, and the drop-shadow window class "FCckyy". Nothing is reported; a part
// that fails leaves its global empty (no icon, an empty strip) and the layer goes on.

// Always answers 0. A second call is harmless: GDI+ is not started again, the icon already
// loaded is kept (classes registered with it still use it), the strip is cut anew and the class
// registration is refused by the system.
int InitUiLayer();
