# Shared settings of the project's scripts; sourced, not run.
VERO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
VERO_BUILD="${VERO_BUILD:-$VERO_ROOT/build}"
export VERO_ROOT VERO_BUILD

# Wine: a private 32-bit prefix under the build folder, Chinese locale (code page 936),
# no crash dialogs, no debug output, no Mono/Gecko installers. VERO_WINEPREFIX names a copy of it
# to use instead (tools/run's throw-away one), which the scripts it starts keep.
export WINEPREFIX="${VERO_WINEPREFIX:-$VERO_BUILD/wineprefix}"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d${VERO_EXTRA_DLLOVERRIDES:+;$VERO_EXTRA_DLLOVERRIDES}"
# Every locale category follows LANG, so Wine's ANSI and OEM code pages are 936.
unset LC_ALL LC_CTYPE LC_MESSAGES LC_COLLATE LC_NUMERIC LC_TIME LC_MONETARY
export LANG=zh_CN.UTF-8

vero_configure_and_build() {
    local type="${1:-RelWithDebInfo}"
    # Configured every time (quick when cached), so newly added layer folders join the build.
    cmake -S "$VERO_ROOT" -B "$VERO_BUILD" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$VERO_ROOT/cmake/toolchain-i686-mingw.cmake" \
        -DCMAKE_BUILD_TYPE="$type" >/dev/null
    cmake --build "$VERO_BUILD" -- -j"$(nproc)"
}

# A 64-bit wineserver serves 32-bit Wine clients natively, which matters when they run emulated.
if [ -x /usr/lib/wine/wineserver64 ]; then export WINESERVER=/usr/lib/wine/wineserver64; fi
