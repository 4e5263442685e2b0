// The form's background settings: the background image, colour and alpha, the picture surface
// made from the image, the extra background layers, and the cross-fade from an old background
// to a new one over ten steps of window timer 768.
//
// Worker threads change a form's background too. Everything that touches the form's surfaces
// runs on the form window's thread: a call from elsewhere is carried there, or does nothing once
// the window is gone, so rebuilds and compositions of one form never overlap.

#include <algorithm>
#include <utility>

#include "platform/window_thread.h"
#include "skin/form/background_image.h"
#include "skin/form/form_compositor.h"
#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/form/skin_form.h"
#include "skin/render/image_surface.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"

namespace {

constexpr int kDefaultFadePeriod = 60;
constexpr int kFadeStart = 25;
constexpr int kFadeEnd = 250;

// The forms embedded in a plain form repaint with it: each is told to paint whole next time.
void RefreshEmbeddedForms(HWND window) {
    FormRecord* record = formRegistry.Find(window);
    if (record == nullptr) return;
    for (HWND embedded : record->embeddedForms) {
        SendMessageA(embedded, ToMessage(ControlMessage::Refresh), 0, 0);
        InvalidateRect(embedded, nullptr, FALSE);
    }
}

}  // namespace

void SkinForm::ReleaseBackgroundLayers() noexcept {
    backgroundLayers_.clear();
}

void SkinForm::SetBackgroundPicture(ByteView image) {
    SetBackgroundPicture(image, Surface{});
}

void SkinForm::SetBackgroundPicture(ByteView image, Surface decoded) {
    HWND window = window_;
    if (window != nullptr && !IsWindowThread(window)) {
        RunOnWindowThread(window, [&] { SetBackgroundPicture(image, std::move(decoded)); });
        return;
    }
    // The same bytes again keep the picture decoded from them.
    if (looks_.pictureSurface && std::ranges::equal(image, looks_.pictureSource)) return;
    looks_.pictureSurface.reset();
    looks_.pictureSource.clear();
    looks_.pictureWidth = 0;
    looks_.pictureHeight = 0;
    if (image.empty()) return;
    Surface surface = decoded ? std::move(decoded) : Surface(CreateBitmapDC(0, 0, image));
    // Bytes that do not decode give a surface holding only its 1-bit stock bitmap.
    BITMAP bitmap{};
    if (surface && GetObjectA(GetCurrentObject(surface.get(), OBJ_BITMAP), sizeof bitmap, &bitmap) == sizeof bitmap &&
        bitmap.bmBitsPixel == 32 && bitmap.bmWidth > 0 && bitmap.bmHeight > 0) {
        looks_.pictureSurface = std::move(surface);
        looks_.pictureSource.assign(image.begin(), image.end());
        looks_.pictureWidth = bitmap.bmWidth;
        looks_.pictureHeight = bitmap.bmHeight;
    }
}

void SkinForm::SetBackgroundImage(std::optional<std::int32_t> colour, std::optional<int> alpha,
                                  std::optional<ByteView> image, std::optional<int> layout, int crossFade,
                                  std::optional<int> period) {
    HWND window = window_;
    // Without a window there is nothing to paint, and a fade timer would have no window to reach.
    if (window == nullptr) return;
    if (!IsWindowThread(window)) {
        RunOnWindowThread(window, [&] { SetBackgroundImage(colour, alpha, image, layout, crossFade, period); });
        return;
    }

    RECT client{};
    GetClientRect(window, &client);
    if (colour) looks_.backgroundColour = *colour;
    if (alpha) looks_.backgroundAlpha = *alpha;
    // The image the form already shows, where no fade into the colour applies, changes nothing:
    // its markers, skin and picture stay as they are.
    const bool sameImage = image && std::ranges::equal(*image, looks_.frameImage) &&
                           (looks_.layered || looks_.frameHasMarkers || image->empty());
    if (image && !sameImage) {
        // A copy first: the bytes may be the form's own.
        Bytes bytes(image->begin(), image->end());
        // One decode serves the marker scan and the picture.
        DecodedBackground decoded = DecodeBackgroundImage(bytes);
        looks_.frameHasMarkers = decoded.hasMarkers;
        if (looks_.frameHasMarkers) looks_.frameSkin.Load(bytes);
        if (!looks_.layered && !bytes.empty() && !looks_.frameHasMarkers) {
            FadePlainPicture(bytes);
            decoded.picture.reset();   // the faded picture is another image
        }
        looks_.frameImage = std::move(bytes);
        SetBackgroundPicture(looks_.frameImage, std::move(decoded.picture));
    }
    if (layout) looks_.backgroundLayout = *layout;

    if (embedded_) {
        // An embedded form repaints on its next paint and never fades.
        state_.fullPaint = 1;
        if (owner_ != nullptr && ReadWindowProperty(owner_, kLayeredFormProperty) == 1) {
            PostMessageA(window, WM_PAINT, 0, 0);
        } else {
            InvalidateRect(window, nullptr, FALSE);
        }
        return;
    }

    if (crossFade == 0) {
        Redraw(1, 0);
        if (!looks_.layered) RefreshEmbeddedForms(window);
        return;
    }

    // The background as it stands fades out under the new one.
    const int fadePeriod = period.value_or(kDefaultFadePeriod);
    if (fade_.previous) {
        fade_.previous.reset();
        WriteWindowProperty(window, kPreviousBackgroundProperty, 0);
    }
    fade_.previous.reset(CreateDibDc(client));
    BitBlt(fade_.previous.get(), 0, 0, client.right, client.bottom,
           ReadWindowHandleProperty<HDC>(window, kBackgroundLayerProperty), 0, 0, SRCCOPY);
    Redraw(0, 0);
    StartCrossFade(fadePeriod);
}

void SkinForm::StartCrossFade(int period) {
    HWND window = window_;
    if (window == nullptr) return;
    WriteWindowProperty(window, kCrossFadeRunningProperty, 1);
    WriteWindowProperty(window, kPreviousBackgroundProperty, reinterpret_cast<std::intptr_t>(fade_.previous.get()));
    fade_.timer = SetTimer(window, kCrossFadeTimer, static_cast<UINT>(period < 0 ? 0 : period), nullptr);
    fade_.alpha = kFadeStart;
    WriteWindowProperty(window, kFadeAlphaProperty, kFadeStart);
}

void SkinForm::StepCrossFade(int alpha) {
    HWND window = window_;
    if (window == nullptr) return;
    RECT client{};
    GetClientRect(window, &client);
    ComposeRequest request;
    if (alpha >= kFadeEnd) {
        WriteWindowProperty(window, kCrossFadeRunningProperty, 0);
    } else {
        WriteWindowProperty(window, kFadeAlphaProperty, alpha);
        request.underlay = fade_.previous.get();
        request.alpha = alpha;
    }
    if (!embedded_) {
        PresentKept(window, request, client.right, client.bottom);
    } else {
        PresentComposed(window, Surface(ComposeWindowSurface(window, request)), client.right, client.bottom);
    }
    if (!looks_.layered) RefreshEmbeddedForms(window);
}

int SkinForm::AppendBackgroundLayer(BackgroundLayer layer, int x, int y, std::optional<int> width,
                                    std::optional<int> height, std::optional<int> alpha, int redraw) {
    layer.x = x;
    layer.y = y;
    layer.width = width ? *width : Width();
    layer.height = height ? *height : Height();
    layer.alpha = alpha.value_or(255);
    backgroundLayers_.push_back(std::move(layer));
    if (redraw != 0) Redraw(1, 0);
    return static_cast<int>(backgroundLayers_.size());
}

int SkinForm::AddBackgroundLayer(ByteView image, int x, int y, std::optional<int> width, std::optional<int> height,
                                 std::optional<int> alpha, int redraw) {
    HWND window = window_;
    if (window != nullptr && !IsWindowThread(window)) {
        int answer = 0;
        RunOnWindowThread(window, [&] { answer = AddBackgroundLayer(image, x, y, width, height, alpha, redraw); });
        return answer;
    }
    BackgroundLayer layer;
    layer.image.Load(image);
    return AppendBackgroundLayer(std::move(layer), x, y, width, height, alpha, redraw);
}

int SkinForm::AddBackgroundLayerImage(HDC surface, int surfaceWidth, int surfaceHeight, int x, int y,
                                      std::optional<int> width, std::optional<int> height, std::optional<int> alpha,
                                      int redraw) {
    HWND window = window_;
    if (window != nullptr && !IsWindowThread(window)) {
        int answer = 0;
        RunOnWindowThread(window, [&] {
            answer = AddBackgroundLayerImage(surface, surfaceWidth, surfaceHeight, x, y, width, height, alpha, redraw);
        });
        return answer;
    }
    BackgroundLayer layer;
    layer.kind = BackgroundLayerKind::Surface;
    layer.surface = surface;
    layer.surfaceWidth = surfaceWidth;
    layer.surfaceHeight = surfaceHeight;
    return AppendBackgroundLayer(std::move(layer), x, y, width, height, alpha, redraw);
}

int SkinForm::SetBackgroundLayer(std::optional<int> index, std::optional<int> x, std::optional<int> y,
                                 std::optional<int> width, std::optional<int> height, std::optional<int> redraw) {
    HWND window = window_;
    if (window != nullptr && !IsWindowThread(window)) {
        int answer = 0;
        RunOnWindowThread(window, [&] { answer = SetBackgroundLayer(index, x, y, width, height, redraw); });
        return answer;
    }
    const int n = index.value_or(1);
    if (n < 1 || n > static_cast<int>(backgroundLayers_.size())) return 0;
    BackgroundLayer& layer = backgroundLayers_[static_cast<std::size_t>(n - 1)];
    if (x) layer.x = *x;
    if (y) layer.y = *y;
    if (width) layer.width = *width;
    if (height) layer.height = *height;
    if (redraw.value_or(1) != 0) Redraw(1, 0);
    return 1;
}
