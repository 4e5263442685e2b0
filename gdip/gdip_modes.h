#pragma once
// GDI+ mode and flag values the drawing code passes as plain integers, named once.

namespace gdip_mode {

inline constexpr int kTextHintAntiAliasGridFit = 3;         // TextRenderingHintAntiAliasGridFit
inline constexpr int kSmoothingNone = 3;                    // SmoothingModeNone
inline constexpr int kSmoothingAntiAlias = 4;               // SmoothingModeAntiAlias
inline constexpr int kInterpolationNearestNeighbor = 5;     // InterpolationModeNearestNeighbor
inline constexpr int kInterpolationHighQualityBicubic = 7;  // InterpolationModeHighQualityBicubic
inline constexpr int kCompositingHighSpeed = 1;             // CompositingQualityHighSpeed
inline constexpr int kCompositingGammaCorrected = 3;        // CompositingQualityGammaCorrected
inline constexpr int kPixelOffsetNone = 3;                  // PixelOffsetModeNone
inline constexpr int kCombineReplace = 0;                   // CombineModeReplace
inline constexpr int kCombineExclude = 4;                   // CombineModeExclude
inline constexpr int kWrapTile = 0;                         // WrapModeTile
inline constexpr int kUnitPixel = 2;                        // UnitPixel
inline constexpr int kTrimmingEllipsisCharacter = 3;        // StringTrimmingEllipsisCharacter
inline constexpr int kNoWrapFlag = 0x1000;                  // StringFormatFlagsNoWrap
inline constexpr int kCombineIntersect = 1;                 // CombineModeIntersect
inline constexpr int kPixelOffsetDefault = 0;               // PixelOffsetModeDefault
inline constexpr int kPixelOffsetHighQuality = 2;           // PixelOffsetModeHighQuality
inline constexpr int kHotkeyPrefixShow = 1;                 // HotkeyPrefixShow
inline constexpr int kAlignNear = 0;                        // StringAlignmentNear
inline constexpr int kAlignCentre = 1;                      // StringAlignmentCenter
inline constexpr int kAlignFar = 2;                         // StringAlignmentFar
inline constexpr int kFontStyleUnderline = 4;               // FontStyleUnderline

}  // namespace gdip_mode
