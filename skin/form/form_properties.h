#pragma once
// Every window property the form layer reads or writes, in one place. Each reads 0 until set
// (window_property.h); the layer never removes one, it writes 0 instead. Surfaces carried by a
// property are memory surfaces (surface.h) owned by the window that carries them: the form takes
// them out and stores them back through TakeSurfaceProperty and StoreSurfaceProperty
// (window_property.h). The drop shadow's own properties belong to its window and live with it
// (skin/render/drop_shadow.h); the two a form reads are named here after them.

#include "skin/render/drop_shadow.h"
#include "skin/render/window_property.h"

// On a form window: its place in the process registry and its marks.
inline constexpr const char* kFormIndexProperty = "Fc_lbID";           // 1-based registry index
inline constexpr const char* kIsFormProperty = kFormMarkProperty;      // "CK_Fcck", 1 = a form of the layer
inline constexpr const char* kEmbeddedFormProperty = "Fc_Cjwzj";       // 1 = an embedded form
inline constexpr const char* kEmbeddedHiddenProperty = "Fc_Ckmqyc";    // 1 = embedded, hidden by its setting
inline constexpr const char* kHostWindowProperty = "Fc_Fjb";           // an embedded form's host

// Written at set-up.
inline constexpr const char* kFormProcProperty = "Fc_hProc";           // procedure for unhandled messages
inline constexpr const char* kClassCursorProperty = "Ck_YGbzz";        // the class cursor at set-up
inline constexpr const char* kNoticeHostProperty = "Hw_lbID";          // a window that wants form notices
inline constexpr const char* kNoticeControlsProperty = "Hw_FuID";      // its controls hear of moves and sizes
inline constexpr const char* kFirstShowDoneProperty = "Fc_Ckscxswc";   // 1 once the form was first shown
inline constexpr const char* kShowPlayedProperty = "Ck_Txyzr";         // 1 once the show animation ran

// Surfaces, frame and cross-fade state shared by the form, its compositor and its painting code.
inline constexpr const char* kBackgroundLayerProperty = "Fcsx_bjcj";   // frame, background, title
inline constexpr const char* kComposedSurfaceProperty = "Fcsx_gycj";   // copy of the last composition
inline constexpr const char* kLayeredFormProperty = "FC_Jytm";         // 1 = layered form
inline constexpr const char* kFrameInsetProperty = "CK_bkdkd";         // frame inset in pixels
inline constexpr const char* kFrameCornerProperty = "Ck_tmyjd";        // frame corner size
inline constexpr const char* kCrossFadeRunningProperty = "Fc_Bjjbz";   // 1 = background cross-fade runs
inline constexpr const char* kPreviousBackgroundProperty = "Fc_Jbcj";  // background fading out
inline constexpr const char* kFadeAlphaProperty = "Fc_Jbtmd";          // alpha of the new background
inline constexpr const char* kHostBackgroundProperty = "CK_Bjcj";      // on a notice host: its background

// The drop shadow ("Yyck_yyWxck" on the form, "Yyck_yykd" on the shadow window).
inline constexpr const char* kShadowWindowProperty = kHostShadowWindowProperty;
inline constexpr const char* kShadowWidthProperty = kShadowBandWidthProperty;
