#pragma once
// Window properties that carry a form's surfaces, frame and cross-fade state between the form,
// its compositor and its painting code. Each reads 0 until set (window_property.h); surfaces
// are memory surfaces (surface.h) owned by the form window that carries them.
// The registry index, the form mark and the embedded-form mark live beside their users
// (form_registry.h, form_support.h).

inline constexpr const char* kBackgroundLayerProperty = "Fcsx_bjcj";    // frame, background, title
inline constexpr const char* kComposedSurfaceProperty = "Fcsx_gycj";    // copy of the last composition
inline constexpr const char* kLayeredFormProperty = "FC_Jytm";          // 1 = layered form
inline constexpr const char* kHostWindowProperty = "Fc_Fjb";            // an embedded form's host
inline constexpr const char* kFrameInsetProperty = "CK_bkdkd";          // frame inset in pixels
inline constexpr const char* kFrameCornerProperty = "Ck_tmyjd";         // frame corner size
inline constexpr const char* kCrossFadeRunningProperty = "Fc_Bjjbz";    // 1 = background cross-fade runs
inline constexpr const char* kPreviousBackgroundProperty = "Fc_Jbcj";   // background fading out
inline constexpr const char* kFadeAlphaProperty = "Fc_Jbtmd";           // alpha of the new background
inline constexpr const char* kHostBackgroundProperty = "CK_Bjcj";      // on a notice host: its background
