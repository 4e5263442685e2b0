#include "skin/form/form_compositor.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "skin/form/form_properties.h"
#include "skin/form/form_registry.h"
#include "skin/form/form_support.h"
#include "skin/render/gdi_handles.h"
#include "skin/render/geometry.h"
#include "skin/render/surface.h"
#include "skin/render/window_property.h"

namespace {

HDC SurfaceProperty(HWND window, const char* name) {
    return ReadWindowHandleProperty<HDC>(window, name);
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// The rectangle cut to the window; one lying outside becomes empty rather than inverted, since
// GDI would turn an inverted clip or copy rectangle around.
RECT ClampToWindow(RECT r, int width, int height) {
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, width);
    r.bottom = std::min<LONG>(r.bottom, height);
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

void ClipTo(HDC surface, const RECT& r) {
    IntersectClipRect(surface, r.left, r.top, r.right, r.bottom);
}

void RemoveClip(HDC surface) {
    SelectClipRgn(surface, nullptr);
}

// The surface's clip becomes its intersection with the region; a surface without a clip counts
// as wholly visible (ExtSelectClipRgn's RGN_AND on no clip is not answered alike everywhere).
void IntersectClipWithRegion(HDC surface, HRGN region) {
    const Region current(CreateRectRgn(0, 0, 0, 0));
    const bool hasClip = current && GetClipRgn(surface, current.get()) == 1;
    if (hasClip) {
        ExtSelectClipRgn(surface, region, RGN_AND);
    } else {
        SelectClipRgn(surface, region);
    }
}

void IntersectClipWithRoundRect(HDC surface, const RECT& r, int corner) {
    const Region region(corner < 1 ? CreateRectRgn(r.left, r.top, r.right, r.bottom)
                                   : CreateRoundRectRgn(r.left, r.top, r.right, r.bottom, corner, corner));
    if (region) IntersectClipWithRegion(surface, region.get());
}

// The window's parent, never its owner: GetParent answers a top-level window's owner, which does
// not lie beneath it.
HWND ParentWindow(HWND window) {
    if ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0) return nullptr;
    return GetParent(window);
}

// Gives the window a new kept copy (deleting the one it replaces); answers the copy, which the
// window owns.
HDC ReplaceComposedSurface(HWND window, Surface surface) {
    HDC kept = surface.get();
    StoreSurfaceProperty(window, kComposedSurfaceProperty, std::move(surface));
    return kept;
}

// The pixel size of a surface's bitmap; 0 x 0 for none.
SIZE SurfaceSize(HDC surface) {
    BITMAP bitmap{};
    if (surface == nullptr ||
        GetObjectA(GetCurrentObject(surface, OBJ_BITMAP), sizeof bitmap, &bitmap) != sizeof bitmap) {
        return SIZE{0, 0};
    }
    return SIZE{bitmap.bmWidth, bitmap.bmHeight < 0 ? -bitmap.bmHeight : bitmap.bmHeight};
}

ControlRecord* ControlAt(FormRecord& record, long id) {
    return record.controls(id).get();   // an id outside the list is fatal
}

}  // namespace

RECT VisibleRectInParent(HWND window, HWND ancestor) {
    if (!ancestor) ancestor = GetAncestor(window, GA_PARENT);
    RECT p{};
    RECT r{};
    GetWindowRect(ancestor, &p);
    GetWindowRect(window, &r);
    return RECT{r.left < p.left ? 0 : r.left - p.left, r.top < p.top ? 0 : r.top - p.top,
                std::min(p.right, r.right) - p.left, std::min(p.bottom, r.bottom) - p.top};
}

RECT WindowRectInParent(HWND window) {
    RECT p{};
    RECT r{};
    // GetParent: an owned window is placed relative to its owner, which is what a docked
    // window's offset means; a window without parent or owner keeps its screen rectangle.
    if (HWND parent = GetParent(window)) GetWindowRect(parent, &p);
    GetWindowRect(window, &r);
    return RECT{r.left - p.left, r.top - p.top, r.right - p.left, r.bottom - p.top};
}

void ComposeControlClip(HWND window, int controlId, HDC surface) {
    if (FormRecord* record = formRegistry.Find(window)) {
        const ControlRecord* control = ControlAt(*record, controlId);
        long container = control ? control->containerId : 0;
        // A container chain never holds more links than the list has slots; a broken chain that
        // loops stops there.
        for (long steps = record->controls.Size(); container >= 1 && steps > 0; --steps) {
            const ControlRecord* c = ControlAt(*record, container);
            if (!c) break;
            const int inset = c->containerInset;
            const RECT inner{c->rect.left + inset, c->rect.top + inset, c->rect.right - inset, c->rect.bottom - inset};
            IntersectClipWithRoundRect(surface, inner, c->containerCornerSize);
            container = c->containerId;
        }
    }
    const int inset = static_cast<int>(ReadWindowProperty(window, kFrameInsetProperty));
    if (inset > 0) {
        int corner = static_cast<int>(ReadWindowProperty(window, kFrameCornerProperty));
        if (corner > 2) corner -= 2;
        RECT client{};
        GetClientRect(window, &client);
        const RECT frame{inset, inset, client.right - inset + 1, client.bottom - inset + 1};
        const Region region(CreateRoundRectRgn(frame.left, frame.top, frame.right, frame.bottom, corner, corner));
        if (region) IntersectClipWithRegion(surface, region.get());
    }
}

void ComposeHostBackground(HWND embedded, HDC surface) {
    std::vector<HWND> ancestors;
    for (HWND a = ParentWindow(embedded); a; a = ParentWindow(a)) ancestors.push_back(a);
    std::reverse(ancestors.begin(), ancestors.end());   // outermost first
    HWND host = ReadWindowHandleProperty<HWND>(embedded, kHostWindowProperty);
    for (HWND ancestor : ancestors) {
        const RECT s = WindowRectRelativeTo(embedded, ancestor);
        const RECT v = VisibleRectInParent(embedded, ancestor);
        const int x = s.left < 0 ? -s.left : 0;
        const int y = s.top < 0 ? -s.top : 0;
        const int w = Width(v);
        const int h = Height(v);
        HDC background = SurfaceProperty(ancestor, kBackgroundLayerProperty);
        if (ancestor == host && ReadWindowProperty(host, kCrossFadeRunningProperty) == 1) {
            HDC previous = SurfaceProperty(host, kPreviousBackgroundProperty);
            int fade = static_cast<int>(ReadWindowProperty(host, kFadeAlphaProperty));
            if (fade == 0) fade = 255;
            if (previous) AlphaBlendRect(surface, x, y, w, h, previous, v.left, v.top, w, h, 255);
            if (background) AlphaBlendRect(surface, x, y, w, h, background, v.left, v.top, w, h, fade);
        } else if (background) {
            AlphaBlendRect(surface, x, y, w, h, background, v.left, v.top, w, h, 255);
        }
    }
}

namespace {

// The composition: into a new surface (inPlace false), or into the window's kept picture itself
// (inPlace true), which is made or remade whole at the window's size when it has none of that
// size. Answers the new surface (the caller's) or the kept one (the window's); `area` receives
// the rectangle rebuilt.
HDC Compose(HWND window, const ComposeRequest& request, bool inPlace, RECT* area = nullptr) {
    RECT windowRect{};
    GetWindowRect(window, &windowRect);
    const int width = Width(windowRect);
    const int height = Height(windowRect);
    const RECT whole{0, 0, width, height};
    FormRecord* record = formRegistry.Find(window);
    HDC background = SurfaceProperty(window, kBackgroundLayerProperty);
    Surface composed;
    HDC surface = nullptr;
    bool clear = true;   // the surface holds nothing yet
    // The area rebuilt: everything, or one rectangle over the kept picture.
    const bool byControl = request.controlId > 0 && !request.update;
    bool partial = request.controlId > 0 || request.update.has_value();
    if (inPlace) {
        surface = SurfaceProperty(window, kComposedSurfaceProperty);
        const SIZE size = SurfaceSize(surface);
        if (surface == nullptr || size.cx != width || size.cy != height) {
            // Nothing kept to build one rectangle on: the picture is built whole.
            surface = ReplaceComposedSurface(window, Surface(CreateDibDc(whole)));
            partial = false;
        } else {
            clear = false;
        }
    } else {
        composed.reset(CreateDibDc(whole));
        surface = composed.get();
    }

    // Only an area rebuilt in place leaves the kept picture as it was outside that area; any
    // other build changes it all (or replaces it), so the screen no longer shows it.
    if (!(inPlace && partial)) ForgetPresentedSurface(window);

    RECT u = whole;
    if (partial) {
        if (request.update) {
            u = *request.update;
        } else if (record) {
            const ControlRecord* control = ControlAt(*record, request.controlId);
            u = control ? control->rect : RECT{};
        } else {
            u = RECT{};
        }
        u = ClampToWindow(u, width, height);
        if (!inPlace) {
            ExcludeClipRect(surface, u.left, u.top, u.right, u.bottom);
            if (HDC kept = SurfaceProperty(window, kComposedSurfaceProperty)) {
                BitBlt(surface, 0, 0, width, height, kept, 0, 0, SRCCOPY);
            }
            RemoveClip(surface);
        }
        ClipTo(surface, u);
    }
    if (area != nullptr) *area = u;

    const bool embedded = ReadWindowProperty(window, kEmbeddedFormProperty) == 1;
    HWND host = ReadWindowHandleProperty<HWND>(window, kHostWindowProperty);
    const bool inLayeredHost = embedded && ReadWindowProperty(host, kLayeredFormProperty) == 1;
    // A whole opaque-alpha layer with nothing beneath is the picture's first coat: a plain copy
    // gives the very pixels a blend onto a clear surface gives, and needs no clear surface.
    const SIZE backgroundSize = SurfaceSize(background);
    const bool firstCoat = !partial && !embedded && request.underlay == nullptr && request.alpha == 255 &&
                           background != nullptr && backgroundSize.cx >= width && backgroundSize.cy >= height;
    // So is a whole underlay (a cross-fade's old background): each step of a fade then blends
    // only its new background into the picture.
    const SIZE underlaySize = SurfaceSize(request.underlay);
    const bool underlayCoat = !partial && !embedded && request.underlay != nullptr && underlaySize.cx >= width &&
                              underlaySize.cy >= height;
    if (!clear && !firstCoat && !underlayCoat) PatBlt(surface, 0, 0, width, height, BLACKNESS);

    // Beneath the background layer.
    if (embedded) {
        if (!inLayeredHost) ComposeHostBackground(window, surface);
    } else if (underlayCoat) {
        BitBlt(surface, 0, 0, width, height, request.underlay, 0, 0, SRCCOPY);
    } else if (request.underlay) {
        AlphaBlendRect(surface, u.left, u.top, Width(u), Height(u), request.underlay, u.left, u.top, Width(u),
                       Height(u), 255);
    }

    if (firstCoat) {
        BitBlt(surface, 0, 0, width, height, background, 0, 0, SRCCOPY);
    } else if (background) {
        AlphaBlendRect(surface, u.left, u.top, Width(u), Height(u), background, u.left, u.top, Width(u), Height(u),
                       request.alpha);
    }

    // Controls in list order, so later ones lie on top.
    if (record) {
        for (long id = 1; id <= record->controls.Size(); ++id) {
            const ControlRecord* control = ControlAt(*record, id);
            if (!control || !control->surface || control->visible != 1) continue;
            RECT r = control->rect;
            if (!partial) {
                int sourceX = 0;
                int sourceY = 0;
                if (r.left <= 0) {
                    sourceX = -r.left;
                    r.left = 0;
                }
                if (r.top <= 0) {
                    sourceY = -r.top;
                    r.top = 0;
                }
                r.right = std::min<LONG>(r.right, width);
                r.bottom = std::min<LONG>(r.bottom, height);
                ComposeControlClip(window, static_cast<int>(id), surface);
                AlphaBlendRect(surface, r.left, r.top, Width(r), Height(r), control->surface.get(), sourceX, sourceY, Width(r),
                               Height(r), 255);
            } else {
                ClipTo(surface, u);
                RECT overlap{};
                if (IntersectRects(r, u, overlap)) {
                    ComposeControlClip(window, static_cast<int>(id), surface);
                    AlphaBlendRect(surface, overlap.left, overlap.top, Width(overlap), Height(overlap), control->surface.get(),
                                   overlap.left - r.left, overlap.top - r.top, Width(overlap), Height(overlap), 255);
                }
            }
            RemoveClip(surface);
        }
    }
    RemoveClip(surface);
    if (partial) ClipTo(surface, u);

    // Embedded forms lie on top of a layered form's picture: a layered window shows no children.
    if (record && ReadWindowProperty(window, kLayeredFormProperty) == 1) {
        std::vector<HWND> drawn;
        for (HWND e : record->embeddedForms) {
            if (e == window || !IsWindowShown(e)) continue;
            // Once only, and only a window still embedded here: a re-attached form is listed twice,
            // and a handle the system gave to a new window must never be drawn.
            if (std::find(drawn.begin(), drawn.end(), e) != drawn.end() ||
                ReadWindowProperty(e, kEmbeddedFormProperty) != 1 ||
                ReadWindowHandleProperty<HWND>(e, kHostWindowProperty) != window)
                continue;
            drawn.push_back(e);
            const RECT m = VisibleRectInParent(e);
            const RECT p = WindowRectRelativeTo(e, window);
            const RECT q = WindowRectInParent(e);
            const int sourceX = q.left < 0 ? -q.left : 0;
            const int sourceY = q.top < 0 ? -q.top : 0;
            HDC picture = nullptr;
            if (!partial) {
                picture = ReplaceComposedSurface(e, Surface(ComposeWindowSurface(e)));
            } else {
                RECT overlap{};
                if (IntersectRects(p, u, overlap)) {
                    OffsetRect(&overlap, -p.left, -p.top);
                    ComposeRequest inner;
                    inner.update = overlap;
                    // Built where the host's own build is: in place, or into a new picture.
                    picture = inPlace ? Compose(e, inner, /*inPlace=*/true)
                                      : ReplaceComposedSurface(e, Surface(ComposeWindowSurface(e, inner)));
                } else {
                    picture = SurfaceProperty(e, kComposedSurfaceProperty);
                }
            }
            if (picture) {
                AlphaBlendRect(surface, p.left + sourceX, p.top + sourceY, Width(m), Height(m), picture, sourceX, sourceY,
                               Width(m), Height(m), 255);
            }
        }
    }
    RemoveClip(surface);

    if (inPlace) return surface;

    // The kept copy; an embedded form in a layered host has its copy stored by the host's build.
    if (!inLayeredHost) {
        if (byControl) {
            HDC kept = SurfaceProperty(window, kComposedSurfaceProperty);
            if (!kept) kept = ReplaceComposedSurface(window, Surface(CreateDibDc(whole)));
            BitBlt(kept, u.left, u.top, Width(u), Height(u), surface, u.left, u.top, SRCCOPY);
        } else {
            Surface copy(CreateDibDc(whole));
            BitBlt(copy.get(), 0, 0, width, height, surface, 0, 0, SRCCOPY);
            ReplaceComposedSurface(window, std::move(copy));
        }
    }
    return composed.release();
}

}  // namespace

HDC ComposeWindowSurface(HWND window, const ComposeRequest& request) {
    return Compose(window, request, /*inPlace=*/false);
}

HDC ComposeKeptSurface(HWND window, const ComposeRequest& request) {
    ComposeRequest whole = request;
    whole.controlId = 0;
    whole.update.reset();
    return Compose(window, whole, /*inPlace=*/true);
}

KeptArea ComposeKeptArea(HWND window, const ComposeRequest& request) {
    KeptArea kept;
    kept.surface = Compose(window, request, /*inPlace=*/true, &kept.area);
    return kept;
}
