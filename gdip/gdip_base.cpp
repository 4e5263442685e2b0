#include "gdip/gdip_base.h"

#include <cwchar>

std::atomic<int> gdipLastStatus{0};

namespace gdip_detail {
std::atomic<GdipCallRecorder> recorder{nullptr};
}

GdipCallRecorder SetGdipCallRecorder(GdipCallRecorder recorder) noexcept {
    return gdip_detail::recorder.exchange(recorder, std::memory_order_acq_rel);
}

Bytes AnsiToWide(const Text& text) {
    if (text.empty()) return {};
    const int units = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (units <= 0) return {};
    Bytes wide(static_cast<std::size_t>(units) * 2, 0);
    // The text's own bytes only: the last unit stays the zero terminator.
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                        reinterpret_cast<wchar_t*>(wide.data()), units);
    return wide;
}

Text WideToAnsi(const wchar_t* wide) {
    if (!wide) return {};
    // Texts read back from GDI+ (family names, GUID texts) go through the OEM code page, as the
    // layer has always read them; on the installer's code page 936 it is the ANSI one too.
    const int bytes = WideCharToMultiByte(CP_OEMCP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    Text text(static_cast<std::size_t>(bytes), ' ');
    WideCharToMultiByte(CP_OEMCP, 0, wide, -1, text.data(), bytes, nullptr, nullptr);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

int WideLength(const Bytes& wide) {
    const std::size_t units = wide.size() / 2;
    const wchar_t* chars = reinterpret_cast<const wchar_t*>(wide.data());
    std::size_t n = 0;
    while (n < units && chars[n] != 0) ++n;
    return static_cast<int>(n);
}

bool CountFits(long long count, std::size_t size) {
    if (count < 0 || static_cast<unsigned long long>(count) > size) {
        gdipLastStatus.store(kGdipInvalidParameter, std::memory_order_relaxed);
        return false;
    }
    return true;
}

void* GdipObject::Alloc(std::size_t bytes) {
    return GDIP_CALL_VALUE(GdipAlloc, bytes);
}

void GdipObject::Free(void* pointer) {
    GDIP_CALL_VALUE(GdipFree, pointer);
}

int GdiplusStartupWithVersion(ULONG_PTR& token, UINT32 version) {
    static BoundFunction<decltype(&Gdiplus::GdiplusStartup)> startup("gdiplus.dll", "GdiplusStartup");
    Gdiplus::GdiplusStartupInput input;  // no callback, nothing suppressed
    input.GdiplusVersion = version;
    return static_cast<int>(gdip_detail::Call<decltype(&Gdiplus::GdiplusStartup)>::Run<true>(
        startup, "GdiplusStartup", &token, &input, nullptr));
}
