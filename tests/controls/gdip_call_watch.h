#pragma once
// Watching the flat GDI+ calls code makes, through the GDI+ layer's call recorder:
//  - the GDI+ objects made and released, counted by kind. GDI+ objects are no GDI handles: the GDI
//    counters never see them, so a painter that must keep nothing between calls is checked here.
//    A creation counts as made when it is called, so feed only what GDI+ can decode;
//  - the arguments of the flat functions named at construction, call by call, for what a test
//    cannot read back from pixels (Wine's GDI+ draws no ellipsis, for one).
//
// One watch at a time per process (it takes the layer's one recorder while it lives).

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <initializer_list>
#include <vector>

#include "gdip/gdip_base.h"

namespace control_test {

class GdipCallWatch {
public:
    explicit GdipCallWatch(std::initializer_list<const char*> argumentsOf = {}) {
        for (const char* name : argumentsOf) arguments_[name];
        active_ = this;
        SetGdipCallRecorder(&Record);
    }
    ~GdipCallWatch() {
        SetGdipCallRecorder(nullptr);
        active_ = nullptr;
    }
    GdipCallWatch(const GdipCallWatch&) = delete;
    GdipCallWatch& operator=(const GdipCallWatch&) = delete;

    // Objects of each kind made and not released while the count lived; kinds that balance are
    // left out, so an empty map means everything made was released.
    std::map<std::string, int> Unreleased() const {
        std::lock_guard lock(mutex_);
        std::map<std::string, int> open;
        for (const auto& [kind, balance] : balance_)
            if (balance != 0) open[kind] = balance;
        return open;
    }
    int Made(const std::string& kind) const {
        std::lock_guard lock(mutex_);
        const auto found = made_.find(kind);
        return found == made_.end() ? 0 : found->second;
    }
    // Calls of flat functions that look like creations of a kind this watch does not know.
    std::vector<std::string> UnknownMakers() const {
        std::lock_guard lock(mutex_);
        return unknown_;
    }
    // The numeric arguments of each call of a function named at construction, in call order.
    std::vector<std::vector<double>> Arguments(const std::string& name) const {
        std::lock_guard lock(mutex_);
        const auto found = arguments_.find(name);
        return found == arguments_.end() ? std::vector<std::vector<double>>{} : found->second;
    }

private:
    struct Kind {
        std::string_view prefix;   // the flat functions whose names start so
        const char* kind;
        int change;                // +1 makes one, -1 releases one
    };
    // First match wins: longer names that share a prefix come first.
    static constexpr Kind kKinds[] = {
        {"GdipCreateFromHDC", "graphics", 1},
        {"GdipCreateFromHWND", "graphics", 1},
        {"GdipGetImageGraphicsContext", "graphics", 1},
        {"GdipDeleteGraphics", "graphics", -1},
        {"GdipCreatePathGradient", "brush", 1},
        {"GdipCreatePath", "path", 1},
        {"GdipClonePath", "path", 1},
        {"GdipDeletePath", "path", -1},
        {"GdipCreatePen", "pen", 1},
        {"GdipClonePen", "pen", 1},
        {"GdipDeletePen", "pen", -1},
        {"GdipCreateSolidFill", "brush", 1},
        {"GdipCreateLineBrush", "brush", 1},
        {"GdipCreateTexture", "brush", 1},
        {"GdipCloneBrush", "brush", 1},
        {"GdipDeleteBrush", "brush", -1},
        {"GdipCreateFontFamily", "font family", 1},
        {"GdipCloneFontFamily", "font family", 1},
        {"GdipGetGenericFontFamily", "font family", 1},
        {"GdipDeleteFontFamily", "font family", -1},
        {"GdipCreateFont", "font", 1},
        {"GdipCloneFont", "font", 1},
        {"GdipDeleteFont", "font", -1},
        {"GdipCreateStringFormat", "string format", 1},
        {"GdipCloneStringFormat", "string format", 1},
        {"GdipStringFormatGetGeneric", "string format", 1},
        {"GdipDeleteStringFormat", "string format", -1},
        {"GdipCreateImageAttributes", "image attributes", 1},
        {"GdipCloneImageAttributes", "image attributes", 1},
        {"GdipDisposeImageAttributes", "image attributes", -1},
        {"GdipLoadImage", "image", 1},
        {"GdipCreateBitmapFrom", "image", 1},
        {"GdipCloneImage", "image", 1},
        {"GdipCloneBitmapArea", "image", 1},
        {"GdipDisposeImage", "image", -1},
        {"GdipCreateRegion", "region", 1},
        {"GdipCloneRegion", "region", 1},
        {"GdipDeleteRegion", "region", -1},
        {"GdipCreateMatrix", "matrix", 1},
        {"GdipCloneMatrix", "matrix", 1},
        {"GdipDeleteMatrix", "matrix", -1},
    };

    static int Record(const char* name, std::span<const GdipArg> args) {
        GdipCallWatch* self = active_;
        if (self == nullptr) return kGdipCallThrough;
        const std::string_view call(name);
        std::lock_guard lock(self->mutex_);
        if (const auto watched = self->arguments_.find(std::string(call)); watched != self->arguments_.end()) {
            std::vector<double> numbers;
            for (const GdipArg& arg : args) numbers.push_back(arg.number);
            watched->second.push_back(std::move(numbers));
        }
        for (const Kind& k : kKinds) {
            if (!call.starts_with(k.prefix)) continue;
            self->balance_[k.kind] += k.change;
            if (k.change > 0) ++self->made_[k.kind];
            return kGdipCallThrough;
        }
        // GDI handles made from images are no GDI+ objects.
        const bool gdiHandle = call.starts_with("GdipCreateH");
        if (!gdiHandle && (call.starts_with("GdipCreate") || call.starts_with("GdipClone")))
            self->unknown_.emplace_back(call);
        return kGdipCallThrough;
    }

    static inline GdipCallWatch* active_ = nullptr;
    mutable std::mutex mutex_;
    std::map<std::string, int> balance_;
    std::map<std::string, int> made_;
    std::vector<std::string> unknown_;
    std::map<std::string, std::vector<std::vector<double>>> arguments_;
};

}  // namespace control_test
