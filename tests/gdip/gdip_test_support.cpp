/*
 * Implements the test helpers: a call log that hooks the layer's flat-call recorder, a GDI memory
 * surface over a top-down 32-bit DIB section, and a GDI+ bitmap over a pixel buffer the test owns.
 * The log keeps its calls and substitutions in file-level storage guarded by one mutex, so a
 * second live log would share and clear the first one's calls. Constructing a log clears earlier
 * calls and installs Record; destroying it removes the recorder and drops substitutions, while the
 * recorded calls remain until the next log.
 */
#include "tests/gdip/gdip_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace {


std::mutex logMutex;
std::vector<RecordedCall> logCalls;
std::map<std::string, int> logSubstitutes;

// The recorder hook stores a copy of the call, then answers either kGdipCallThrough, letting the
// real call go ahead, or the status substituted for that name.
int Record(const char* name, std::span<const GdipArg> args) {
    std::lock_guard lock(logMutex);
    logCalls.push_back(RecordedCall{name, std::vector<GdipArg>(args.begin(), args.end())});
    const auto found = logSubstitutes.find(name);
    return found == logSubstitutes.end() ? kGdipCallThrough : found->second;
}

}  // namespace

GdipCallLog::GdipCallLog() {
    Clear();
    SetGdipCallRecorder(&Record);
}

GdipCallLog::~GdipCallLog() {
    // Unhooking first means calls made after the log dies are neither recorded nor substituted.
    SetGdipCallRecorder(nullptr);
    std::lock_guard lock(logMutex);
    logSubstitutes.clear();
}

void GdipCallLog::Substitute(const std::string& name, int status) {
    std::lock_guard lock(logMutex);
    logSubstitutes[name] = status;
}

// Returns a copy taken under the lock, so callers such as Names, Last and Count iterate without
// holding it.
std::vector<RecordedCall> GdipCallLog::Calls() const {
    std::lock_guard lock(logMutex);
    return logCalls;
}

std::vector<std::string> GdipCallLog::Names() const {
    std::vector<std::string> names;
    for (const RecordedCall& call : Calls()) names.push_back(call.name);
    return names;
}

RecordedCall GdipCallLog::Last(const std::string& name) const {
    const std::vector<RecordedCall> calls = Calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        if (it->name == name) return *it;
    }
    ADD_FAILURE() << "no call of " << name;
    // After reporting the failure, it returns a call with 16 default-constructed arguments, so a
    // test that indexes args below 16 does not read past the end.
    return RecordedCall{name, std::vector<GdipArg>(16)};
}

int GdipCallLog::Count(const std::string& name) const {
    int n = 0;
    for (const RecordedCall& call : Calls()) n += call.name == name;
    return n;
}

void GdipCallLog::Clear() {
    std::lock_guard lock(logMutex);
    logCalls.clear();
}

TestSurface::TestSurface(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row y starts at y * width in bits_.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    // The previous object is kept so the destructor can select it back before deleting the bitmap.
    old_ = SelectObject(dc_, bitmap_);
    Fill(0);
}

TestSurface::~TestSurface() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

std::uint32_t TestSurface::Pixel(int x, int y) const {
    // GdiFlush makes pending GDI drawing land in the bits before they are read.
    GdiFlush();
    return bits_[static_cast<std::size_t>(y) * width_ + x];
}

void TestSurface::Fill(std::uint32_t argb) {
    GdiFlush();
    for (int i = 0; i < width_ * height_; ++i) bits_[i] = argb;
}

TestBitmap::TestBitmap(int width, int height, std::uint32_t fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {
    Gdiplus::GpBitmap* bitmap = nullptr;
    // The bitmap is made over pixels_ with a stride of width * 4 bytes, so drawing writes straight
    // into the vector that Pixel reads.
    const int status = GDIP_CALL(GdipCreateBitmapFromScan0, width, height, width * 4, PixelFormat32bppARGB,
                                 reinterpret_cast<BYTE*>(pixels_.data()), &bitmap);
    EXPECT_EQ(status, kGdipOk);
    SetNative(bitmap);
}

TestBitmap::~TestBitmap() {
    if (!IsEmpty()) GDIP_CALL(GdipDisposeImage, static_cast<Gdiplus::GpImage*>(GetNative()));
}
