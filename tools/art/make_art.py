#!/usr/bin/env python3
"""Draws the installer's artwork with ImageMagick and writes it to resources/art/.

Run from anywhere: tools/art/make_art.py. The output is committed, so the build never needs
ImageMagick; rerun this after changing a picture. Every picture is built at its exact pixel size;
strip separators and nine-slice markers are painted last, without anti-aliasing, so they stay
exact colours.
"""

import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "resources", "art")
TMP = tempfile.mkdtemp(prefix="vero-art-")

LATIN_BOLD = "DejaVu-Sans-Bold"
LATIN = "DejaVu-Sans"
CJK = "WenQuanYi-Micro-Hei"

ACCENT = "#22CADD"      # the progress bar's colour (0xDDCA22 as a Windows colour)
ACCENT_DEEP = "#1784D0"
SEPARATOR_DARK = "#7F007F"
MAGENTA = "#FF00FF"

# PNGs without time stamps, so a rerun gives the same bytes.
PNG_FLAGS = ["-strip", "-define", "png:exclude-chunks=date,time"]


def im(*args):
    subprocess.run(["convert", *[str(a) for a in args]], check=True)


def tmp(name):
    return os.path.join(TMP, name)


def out(name):
    return os.path.join(OUT, name)


def save_png(src, name, alpha=True):
    im(src, *PNG_FLAGS, ("PNG32:" if alpha else "PNG24:") + out(name))


def save_jpeg(src, name):
    im(src, "-strip", "-background", "#0E2C4E", "-alpha", "remove", "-quality", "93",
       "-sampling-factor", "1x1", "JPEG:" + out(name))


def join_strip(frames, separator, name, alpha=True):
    """Frames left to right with one separator column between neighbours."""
    args = []
    for i, frame in enumerate(frames):
        if i:
            h = int(subprocess.run(["identify", "-format", "%h", frame], check=True,
                                   capture_output=True, text=True).stdout)
            args += ["(", "-size", f"1x{h}", f"xc:{separator}", ")"]
        args.append(frame)
    im("-background", "none", *args, "+append", *PNG_FLAGS, ("PNG32:" if alpha else "PNG24:") + out(name))


# ----------------------------------------------------------------------------------------------
# Window background 746 x 468

def wave_path(y0, amp, period, phase, width, step=6):
    pts = []
    for x in range(-10, width + 20, step):
        env = math.sin(math.pi * max(0, min(1, x / width)))
        y = y0 + amp * env * math.sin(2 * math.pi * x / period + phase)
        pts.append(f"{x},{y:.2f}")
    return "polyline " + " ".join(pts)


def soft_light(name, w, h, colour, strength):
    """A colour whose opacity falls off smoothly from the centre of a w x h ellipse to nothing."""
    mask = tmp("mask_" + name)
    im("-size", f"{w}x{h}", "-define", f"gradient:radii={w // 2},{h // 2}", "radial-gradient:white-black",
       "-evaluate", "pow", "1.6",
       "-evaluate", "multiply", str(strength), mask)
    path = tmp(name)
    im("-size", f"{w}x{h}", f"xc:{colour}", mask, "-alpha", "off", "-compose", "CopyOpacity", "-composite", path)
    return path


def background():
    w, h = 746, 468
    base = tmp("bg_base.png")
    im("-size", f"{w}x{h}", "gradient:#0B1A34-#0E3D66", base)
    # Soft light from the upper right and a dimmer one low on the left.
    light = soft_light("bg_light.png", 900, 620, "#3FB8F0", 0.55)
    light2 = soft_light("bg_light2.png", 700, 420, "#22CADD", 0.22)
    waves = tmp("bg_waves.png")
    draw = []
    for i in range(7):
        a = 0.05 + 0.025 * i
        draw += ["-stroke", f"rgba(140,225,245,{a:.3f})", "-strokewidth", "1.4" if i % 2 else "1",
                 "-draw", wave_path(262 + i * 3.5, 30 - i * 3, 260 + i * 30, i * 0.7, w)]
    im("-size", f"{w}x{h}", "xc:none", "-fill", "none", *draw, waves)
    # Equaliser mark above the product name.
    bars = [10, 18, 30, 22, 38, 26, 16, 28, 12]
    bw, gap = 6, 5
    total = len(bars) * bw + (len(bars) - 1) * gap
    x0 = (w - total) / 2
    eq = []
    for i, bh in enumerate(bars):
        x = x0 + i * (bw + gap)
        eq += ["-draw", f"roundrectangle {x:.1f},{112 - bh:.1f} {x + bw - 1:.1f},112 3,3"]
    mark = tmp("bg_mark.png")
    im("-size", f"{w}x{h}", "xc:none",
       "-fill", ACCENT, *eq,
       "-font", LATIN_BOLD, "-pointsize", "64", "-kerning", "14", "-fill", "white",
       "-gravity", "north", "-annotate", "+7+124", "VERO",
       "-font", CJK, "-pointsize", "19", "-kerning", "4", "-fill", "#A9CCE6",
       "-annotate", "+0+206", "PCI 声卡驱动 · 一键安装",
       mark)
    glow = tmp("bg_mark_glow.png")
    im(mark, "-channel", "RGBA", "-blur", "0x9", "-channel", "A", "-evaluate", "multiply", "0.55", "+channel",
       glow)
    footer = tmp("bg_footer.png")
    im("-size", f"{w}x{h}", "xc:none",
       "-font", LATIN_BOLD, "-pointsize", "12", "-kerning", "3", "-fill", "rgba(255,255,255,0.85)",
       "-gravity", "northwest", "-annotate", "+40+13", "VERO",
       "-font", CJK, "-pointsize", "12", "-fill", "rgba(200,225,245,0.7)",
       "-annotate", "+92+12", "驱动安装程序",
       "-fill", ACCENT, "-draw", "roundrectangle 16,13 33,30 5,5",
       "-fill", "white", "-draw", "polygon 20,18 24.5,26 29,18 26.6,18 24.5,22.4 22.4,18",
       "-font", CJK, "-pointsize", "12", "-fill", "rgba(170,200,225,0.55)",
       "-gravity", "south", "-annotate", "+0+30", "7.1 声道  ·  高清音效  ·  一键完成",
       footer)
    # A thin highlight along the top edge gives the window a finished rim.
    rim = tmp("bg_rim.png")
    im("-size", f"{w}x{h}", "xc:none", "-stroke", "rgba(255,255,255,0.16)", "-draw", f"line 0,0.5 {w},0.5",
       "-stroke", "rgba(0,0,0,0.25)", "-draw", f"line 0,{h - 0.5} {w},{h - 0.5}", rim)
    final = tmp("background.png")
    im(base, light, "-geometry", "+180-330", "-composite",
       light2, "-geometry", "-330+210", "-composite",
       waves, "-composite", glow, "-composite", mark, "-composite", footer, "-composite", rim, "-composite",
       "-alpha", "off", final)
    save_png(final, "window_background.png", alpha=False)
    return final


# ----------------------------------------------------------------------------------------------
# Big buttons 253 x 62

def pill_button(name, top, bottom, text, text_colour="white", border="rgba(255,255,255,0.35)", shift=0,
                glow=None, dim=False):
    w, h = 253, 62
    face = tmp(f"{name}_face.png")
    im("-size", f"{w - 12}x{h - 14}", f"gradient:{top}-{bottom}", face)
    mask = tmp(f"{name}_mask.png")
    im("-size", f"{w}x{h}", "xc:none", "-fill", "white",
       "-draw", f"roundrectangle 6,{5 + shift} {w - 7},{h - 9 + shift} 24,24", mask)
    shaped = tmp(f"{name}_shaped.png")
    im("-size", f"{w}x{h}", "xc:none", face, "-geometry", f"+6+{5 + shift}", "-composite",
       mask, "-compose", "DstIn", "-composite", shaped)
    shadow = tmp(f"{name}_shadow.png")
    im("-size", f"{w}x{h}", "xc:none", "-fill", "rgba(0,0,0,0.45)" if not dim else "rgba(0,0,0,0.2)",
       "-draw", f"roundrectangle 8,{9 + shift} {w - 9},{h - 5} 24,24", "-blur", "0x3", shadow)
    layers = [shadow]
    if glow:
        halo = tmp(f"{name}_halo.png")
        im("-size", f"{w}x{h}", "xc:none", "-fill", glow,
           "-draw", f"roundrectangle 6,5 {w - 7},{h - 9} 24,24", "-blur", "0x4", halo)
        layers.append(halo)
    layers.append(shaped)
    # Glass highlight on the upper half and a crisp rim.
    hi = tmp(f"{name}_hi.png")
    im("-size", f"{w}x{h}", "xc:none", "-fill", "rgba(255,255,255,0.16)" if not dim else "rgba(255,255,255,0.08)",
       "-draw", f"roundrectangle 9,{7 + shift} {w - 10},{(h - 9) // 2 + 2 + shift} 20,20",
       "-fill", "none", "-stroke", border, "-strokewidth", "1",
       "-draw", f"roundrectangle 6.5,{5.5 + shift} {w - 7.5},{h - 9.5 + shift} 24,24", hi)
    layers.append(hi)
    label = tmp(f"{name}_label.png")
    im("-size", f"{w}x{h}", "xc:none", "-font", CJK, "-pointsize", "22", "-kerning", "6",
       "-fill", "rgba(0,40,70,0.35)" if not dim else "none", "-gravity", "center",
       "-annotate", f"+0{-3 + 1 + shift:+d}", text,
       "-fill", text_colour, "-annotate", f"+0{-3 + shift:+d}", text, label)
    layers.append(label)
    result = tmp(f"{name}.png")
    im(layers[0], *sum(([layer, "-composite"] for layer in layers[1:]), []), result)
    return result


def on_background(face, bg, name):
    """The face over the window background where the button sits, for the JPEG states."""
    result = tmp(f"{name}_flat.png")
    im(bg, "-crop", "253x62+246+320", "+repage", face, "-composite", result)
    return result


def buttons(bg):
    normal = pill_button("install_normal", "#31D6E8", ACCENT_DEEP, "立即安装")
    hover = pill_button("install_hover", "#5BE6F3", "#1E98E4", "立即安装", glow="rgba(60,220,245,0.7)",
                        border="rgba(255,255,255,0.6)")
    pressed = pill_button("install_pressed", "#1A9FC6", "#135E9E", "立即安装", shift=1,
                          border="rgba(255,255,255,0.2)", text_colour="#E4F6FC")
    disabled = pill_button("install_disabled", "#7C8C9A", "#56626E", "立即安装", text_colour="#C4CDD5",
                           border="rgba(255,255,255,0.15)", dim=True)
    save_png(normal, "install_normal.png")
    save_jpeg(on_background(hover, bg, "install_hover"), "install_hover.jpg")
    save_jpeg(on_background(pressed, bg, "install_pressed"), "install_pressed.jpg")
    save_jpeg(on_background(disabled, bg, "install_disabled"), "install_disabled.jpg")

    a = pill_button("finish_a", "#3EE0A0", "#0E9F73", "立即体验")
    b = pill_button("finish_b", "#66EDB8", "#12B583", "立即体验", glow="rgba(70,235,170,0.7)",
                    border="rgba(255,255,255,0.6)")
    c = pill_button("finish_c", "#12A977", "#0B6E52", "立即体验", shift=1, border="rgba(255,255,255,0.2)",
                    text_colour="#E2FBF0")
    save_png(a, "finish_a.png")
    save_png(b, "finish_b.png")
    save_png(c, "finish_c.png")


# ----------------------------------------------------------------------------------------------
# Title-button strips

def glyph(kind, cx, cy, colour):
    """ImageMagick draw arguments for a 10-pixel title glyph centred at (cx, cy)."""
    s = ["-fill", "none", "-stroke", colour, "-strokewidth", "1"]
    L, R, T, B = cx - 5, cx + 5, cy - 5, cy + 5
    if kind == "close":
        return s + ["-strokewidth", "1.3", "-draw", f"line {L},{T} {R},{B}", "-draw", f"line {L},{B} {R},{T}"]
    if kind == "min":
        return s + ["-draw", f"line {L},{cy + 0.5} {R},{cy + 0.5}"]
    if kind == "max":
        return s + ["-draw", f"rectangle {L + 0.5},{T + 0.5} {R - 0.5},{B - 0.5}"]
    if kind == "restore":
        return s + ["-draw", f"rectangle {L + 0.5},{T + 2.5} {R - 2.5},{B - 0.5}",
                    "-draw", f"polyline {L + 2.5},{T + 2} {L + 2.5},{T + 0.5} {R - 0.5},{T + 0.5} {R - 0.5},{B - 2.5} {R - 2},{B - 2.5}"]
    if kind == "menu":
        return s + ["-draw", f"line {L},{cy - 3.5} {R},{cy - 3.5}", "-draw", f"line {L},{cy + 0.5} {R},{cy + 0.5}",
                    "-draw", f"line {L},{cy + 4.5} {R},{cy + 4.5}"]
    if kind == "skin":
        return ["-fill", "none", "-stroke", colour, "-strokewidth", "1",
                "-draw", f"polygon {cx - 2},{T + 0.5} {cx - 5.5},{T + 2.5} {cx - 4.5},{T + 5} {cx - 3},{T + 4.5} "
                         f"{cx - 3},{B - 0.5} {cx + 3},{B - 0.5} {cx + 3},{T + 4.5} {cx + 4.5},{T + 5} "
                         f"{cx + 5.5},{T + 2.5} {cx + 2},{T + 0.5} {cx + 1},{T + 2} {cx - 1},{T + 2}"]
    if kind == "help":
        return ["-stroke", "none", "-fill", colour, "-font", LATIN_BOLD, "-pointsize", "12", "-gravity", "center",
                "-annotate", "+0+0", "?"]
    return []


def title_frame(name, kind, width, state, style):
    """One 20-pixel-high title button frame; style 0 is light-on-dark, style 1 dark-on-light."""
    h = 20
    cx, cy = width / 2, 10
    bg = []
    if style == 0:
        colour = {"normal": "rgba(255,255,255,0.85)", "hover": "white", "pressed": "rgba(255,255,255,0.9)",
                  "disabled": "rgba(255,255,255,0.32)"}[state]
        if state == "hover":
            fill = "rgba(232,17,35,0.92)" if kind == "close" else "rgba(255,255,255,0.18)"
        elif state == "pressed":
            fill = "rgba(176,12,26,0.95)" if kind == "close" else "rgba(0,0,0,0.28)"
        else:
            fill = None
    else:
        colour = {"normal": "#3C4650", "hover": "#1E252C", "pressed": "#10151A"}[state]
        if state == "hover":
            fill = "#E81123" if kind == "close" else "rgba(20,40,60,0.12)"
        elif state == "pressed":
            fill = "#B00C1A" if kind == "close" else "rgba(20,40,60,0.24)"
        else:
            fill = None
        if kind == "close" and state != "normal":
            colour = "white"
    if fill:
        bg = ["-fill", fill, "-stroke", "none", "-draw", f"roundrectangle 0,0 {width - 1},{h - 1} 3,3"]
    path = tmp(f"title{style}_{name}.png")
    im("-size", f"{width}x{h}", "xc:none", *bg, *glyph(kind, cx, cy, colour), path)
    return path


def blank_frame(name, width):
    path = tmp(f"blank_{name}.png")
    im("-size", f"{width}x20", "xc:none", path)
    return path


def title_strips():
    states = ["normal", "hover", "pressed", "disabled"]
    frames = []
    frames += [title_frame(f"help_{s}", "help", 28, s, 0) for s in states]        # 1..4, spare
    frames.append(blank_frame("s0_5", 28))                                          # 5, spare
    frames += [title_frame(f"skin_{s}", "skin", 28, s, 0) for s in states]        # 6..9
    frames.append(blank_frame("s0_10", 28))                                         # 10, spare
    frames += [title_frame(f"menu_{s}", "menu", 28, s, 0) for s in states]        # 11..14
    frames += [title_frame(f"min_{s}", "min", 28, s, 0) for s in states]          # 15..18
    frames += [title_frame(f"max_{s}", "max", 28, s, 0) for s in states]          # 19..22
    frames += [title_frame(f"restore_{s}", "restore", 28, s, 0) for s in states]  # 23..26
    frames += [title_frame(f"close_{s}", "close", 42, s, 0) for s in states]      # 27..30
    join_strip(frames, SEPARATOR_DARK, "title_buttons_0.png")

    states = ["normal", "hover", "pressed"]
    frames = []
    frames += [title_frame(f"close_{s}", "close", 39, s, 1) for s in states]      # 1..3
    frames += [title_frame(f"max_{s}", "max", 28, s, 1) for s in states]          # 4..6
    frames += [title_frame(f"restore_{s}", "restore", 28, s, 1) for s in states]  # 7..9
    frames += [title_frame(f"min_{s}", "min", 28, s, 1) for s in states]          # 10..12
    frames += [title_frame(f"menu_{s}", "menu", 28, s, 1) for s in states]        # 13..15
    frames += [title_frame(f"skin_{s}", "skin", 28, s, 1) for s in states]        # 16..18
    join_strip(frames, MAGENTA, "title_buttons_1.png")


# ----------------------------------------------------------------------------------------------
# Check box

def check_box_glyphs():
    box = "roundrectangle 3.5,1.5 16.5,14.5 2,2"
    g = []

    def frame(name, *draw):
        path = tmp(f"cb_{name}.png")
        im("-size", "21x16", "xc:none", *draw, path)
        g.append(path)

    green = "#1FAE5B"
    frame("large", "-fill", "none", "-stroke", "rgba(0,60,20,0.25)", "-strokewidth", "3.4",
          "-draw", "polyline 4.5,8.5 9,13 19,2.5",
          "-stroke", green, "-strokewidth", "2.6", "-draw", "polyline 4.5,7.5 9,12 19,1.5")
    frame("hover", "-fill", "rgb(230,234,237)", "-stroke", "rgb(131,146,157)", "-strokewidth", "1", "-draw", box)
    for n in ("mark_a", "mark_b"):
        frame(n, "-fill", "none", "-stroke", green, "-strokewidth", "2", "-draw", "polyline 6.5,8 9.2,10.8 14,5")
    frame("normal", "-fill", "rgba(226,231,235,0.75)", "-stroke", "rgba(120,132,142,0.75)", "-strokewidth", "1",
          "-draw", box)
    frame("disabled", "-fill", "rgb(208,216,221)", "-stroke", "rgb(131,146,157)", "-strokewidth", "1", "-draw", box)
    join_strip(g, MAGENTA, "check_box_glyphs.png")

    mark = tmp("check_mark.png")
    im("-size", "13x12", "xc:white", "-fill", "none", "-stroke", "#1C232A", "-strokewidth", "2",
       "-draw", "polyline 1.5,6 4.8,9.3 11.5,2.5", "-alpha", "off", mark)
    save_png(mark, "check_mark.png", alpha=False)


# ----------------------------------------------------------------------------------------------
# Message box: button skin and icons

def message_box_art():
    faces = []
    for name, top, bottom, border in (("normal", "#FFFFFF", "#E4ECF3", "#A7B7C6"),
                                      ("hover", "#F4FDFF", "#CDEFF6", "#35BFD6"),
                                      ("pressed", "#C9E6F2", "#E9F5FA", "#1E86C8")):
        grad = tmp(f"mb_grad_{name}.png")
        im("-size", "13x24", f"gradient:{top}-{bottom}", grad)
        path = tmp(f"mb_{name}.png")
        im("-size", "13x24", "xc:none", "-fill", "white", "-draw", "roundrectangle 0,0 12,23 3,3",
           grad, "-compose", "SrcIn", "-composite", "-compose", "Over",
           "-fill", "none", "-stroke", border, "-strokewidth", "1", "-draw", "roundrectangle 0.5,0.5 12.5,23.5 3,3",
           "+antialias", "-stroke", "none", "-fill", MAGENTA,
           "-draw", "rectangle 5,0 5,23", "-draw", "rectangle 7,0 7,23",
           "-draw", "rectangle 0,10 12,10", "-draw", "rectangle 0,13 12,13", path)
        faces.append(path)
    join_strip(faces, SEPARATOR_DARK, "message_box_button.png")

    icons = []
    for name, top, bottom, sign in (("question", "#FFB340", "#F07A10", "?"), ("info", "#4FB2FF", "#1A6FD8", "i"),
                                    ("warning", "#FF6B6B", "#D42A2A", "!"), ("clock", "#8FD3E8", "#2F8FB8", None)):
        disc = tmp(f"icon_disc_{name}.png")
        im("-size", "40x40", f"gradient:{top}-{bottom}", disc)
        path = tmp(f"icon_{name}.png")
        shape = ["-fill", "white", "-draw", "circle 23.5,27.5 23.5,8"]
        body = tmp(f"icon_body_{name}.png")
        im("-size", "47x57", "xc:none", *shape, disc, "-geometry", "+4+8", "-compose", "SrcIn", "-composite",
           body)
        shadow = tmp(f"icon_shadow_{name}.png")
        im("-size", "47x57", "xc:none", "-fill", "rgba(0,0,0,0.35)", "-draw", "circle 23.5,30 23.5,11",
           "-blur", "0x2.5", shadow)
        detail = ["-fill", "none", "-stroke", "rgba(255,255,255,0.55)", "-strokewidth", "1",
                  "-draw", "circle 23.5,27.5 23.5,8.5",
                  "-stroke", "none", "-fill", "rgba(255,255,255,0.22)", "-draw", "ellipse 23.5,17 14,7 0,360"]
        if sign:
            detail += ["-fill", "white", "-font", LATIN_BOLD, "-pointsize", "26", "-gravity", "center",
                       "-annotate", "+0+-1", sign]
        else:
            detail += ["-fill", "none", "-stroke", "white", "-strokewidth", "2.4",
                       "-draw", "line 23.5,27.5 23.5,16", "-draw", "line 23.5,27.5 31,31",
                       "-stroke", "none", "-fill", "white", "-draw", "circle 23.5,27.5 23.5,25.5"]
            for k in range(12):
                a = k * math.pi / 6
                x0, y0 = 23.5 + 14.5 * math.sin(a), 27.5 - 14.5 * math.cos(a)
                x1, y1 = 23.5 + 16.5 * math.sin(a), 27.5 - 16.5 * math.cos(a)
                detail += ["-stroke", "rgba(255,255,255,0.9)", "-strokewidth", "1.4",
                           "-draw", f"line {x0:.2f},{y0:.2f} {x1:.2f},{y1:.2f}"]
        im(shadow, body, "-composite", *detail, path)
        icons.append(path)
    join_strip(icons, MAGENTA, "message_box_icons.png")


# ----------------------------------------------------------------------------------------------
# Progress glow, the close animation's line and the program icon

def radial(name, w, h, inner, outer="rgba(255,255,255,0)", rx=None, ry=None):
    """An elliptic gradient that reaches `outer` at the ellipse's edge (and stays there outside)."""
    path = tmp(name)
    rx = rx or w // 2
    ry = ry or h // 2
    im("-size", f"{w}x{h}", "-define", f"gradient:radii={rx},{ry}", f"radial-gradient:{inner}-{outer}", path)
    return path


def glows():
    # 1: a soft round light; 2: a long light with a bright core; 3: a slanted streak.
    g1 = radial("glow1.png", 90, 24, "rgba(255,255,255,0.95)")
    save_png(g1, "progress_glow_1.png")
    g2 = radial("glow2.png", 161, 28, "rgba(255,255,255,0.8)")
    core = radial("glow2_core.png", 161, 28, "rgba(255,255,255,1)", rx=66, ry=4)
    im(g2, core, "-composite", g2)
    save_png(g2, "progress_glow_2.png")
    g3 = tmp("glow3.png")
    im("-size", "126x23", "xc:none", "-fill", "rgba(255,255,255,0.85)",
       "-draw", "polygon 40,0 70,0 86,23 56,23", "-blur", "0x6", g3)
    save_png(g3, "progress_glow_3.png")


def close_line():
    halo = radial("line_halo.png", 481, 7, "rgba(150,215,255,0.9)", "rgba(120,200,255,0)", ry=4)
    core = radial("line_core.png", 481, 7, "rgba(255,255,255,1)", rx=232, ry=2)
    line = tmp("line.png")
    im(halo, core, "-composite", line)
    save_png(line, "close_line.png")


def program_icon():
    big = tmp("icon_256.png")
    grad = tmp("icon_grad.png")
    im("-size", "256x256", f"gradient:#3ADCEB-#135FB4", grad)
    im("-size", "256x256", "xc:none", "-fill", "white", "-draw", "roundrectangle 8,8 247,247 56,56",
       grad, "-compose", "SrcIn", "-composite", "-compose", "Over",
       "-fill", "rgba(255,255,255,0.18)", "-draw", "roundrectangle 20,16 235,120 44,44",
       "-fill", "white", "-stroke", "none",
       "-draw", "polygon 58,66 104,66 128,150 152,66 198,66 150,196 106,196", big)
    sizes = []
    for s in (16, 32, 48):
        p = tmp(f"icon_{s}.png")
        im(big, "-filter", "Lanczos", "-resize", f"{s}x{s}", p)
        sizes.append(p)
    im(*sizes, out("vero.ico"))


def main():
    os.makedirs(OUT, exist_ok=True)
    bg = background()
    buttons(bg)
    title_strips()
    check_box_glyphs()
    message_box_art()
    glows()
    close_line()
    program_icon()
    print("artwork written to", OUT)


if __name__ == "__main__":
    sys.exit(main())
