#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes sketch.svg, the 400 x 203 geometry sketch, from the few points below.

Oblique view: the road runs to the right, its width goes up and to the right along LATERAL.
Qt's SVG renderer draws no <marker>, so arrowheads are drawn as small triangles here.
Usage: res/make_sketch.py > res/sketch.svg
       res/make_sketch.py en > res/sketch_en.svg   (its two words in English)
"""
import math
import sys

POLE_FOOT = (60.0, 168.0)        # the pole at the plate's level
CAMERA = (76.0, 36.0)            # the lens, F
ROAD_END = (260.0, 168.0)        # L along the road
LATERAL = (0.759, -0.651)        # unit vector across the road
H_OFFSET = 64.0                  # h across the road, pixels
PLATE = (ROAD_END[0] + LATERAL[0] * H_OFFSET, ROAD_END[1] + LATERAL[1] * H_OFFSET)
FIELD_HALF = 55.0                # half of D opt, pixels


def add(p, q, k=1.0):
    return (p[0] + q[0] * k, p[1] + q[1] * k)


def fmt(p):
    return f"{p[0]:.1f} {p[1]:.1f}"


def arrowhead(tip, frm, colour="#1a1a1a", size=7.0, half=2.6):
    dx, dy = tip[0] - frm[0], tip[1] - frm[1]
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    base = (tip[0] - ux * size, tip[1] - uy * size)
    a = (base[0] - uy * half, base[1] + ux * half)
    b = (base[0] + uy * half, base[1] - ux * half)
    return f'<path d="M{fmt(tip)} L{fmt(a)} L{fmt(b)} Z" fill="{colour}"/>'


def dimension(p, q, colour="#1a1a1a", width=1.1):
    return (f'<path d="M{fmt(p)} L{fmt(q)}" stroke="{colour}" stroke-width="{width}"/>'
            + arrowhead(p, q, colour) + arrowhead(q, p, colour))


def angle_of(v):
    return math.atan2(v[1], v[0])


def arc(centre, r, a0, a1):
    """Arc from angle a0 to a1 (radians, screen coordinates), the short way."""
    p0 = (centre[0] + r * math.cos(a0), centre[1] + r * math.sin(a0))
    p1 = (centre[0] + r * math.cos(a1), centre[1] + r * math.sin(a1))
    sweep = 1 if (a1 - a0) % (2 * math.pi) < math.pi else 0
    return f'<path d="M{fmt(p0)} A{r} {r} 0 0 {sweep} {fmt(p1)}" stroke="#1a1a1a" stroke-width="1" fill="none"/>'


def main():
    english = sys.argv[1:] == ["en"]
    plate_level, d_opt = ("plate level", "opt") if english else ("уровень номера", "опт")
    out = []
    w = out.append
    w('<?xml version="1.0" encoding="UTF-8"?>')
    w('<!-- Geometry sketch' + (' in English' if english else '')
      + ', 400 x 203, written by make_sketch.py: the camera F on its pole at height H')
    w('     above the plate\'s level, the plate at ground distance L along the road and lateral offset h,')
    w('     the slant range R, the angles alpha and beta and the field width D opt. -->')
    w('<svg xmlns="http://www.w3.org/2000/svg" width="400" height="203" viewBox="0 0 400 203"'
      ' font-family="Liberation Sans" font-size="14">')
    w('<rect x="0" y="0" width="400" height="203" fill="#ffffff"/>')

    # road surface with its lane marking, below the plate's level
    w('<path d="M104 196 L400 196 L400 120 L196 120 Z" fill="#e4e8ee"/>')
    w('<path d="M150 158 L400 158" stroke="#ffffff" stroke-width="3" stroke-dasharray="14 10"/>')

    # the plate's level, from which H is measured
    w('<path d="M30 168 L390 168" stroke="#8a96a4" stroke-width="1" stroke-dasharray="5 4"/>')
    w('<text x="316" y="186" font-size="11" fill="#5c6a7a">' + plate_level + '</text>')

    # field of view at the plate's distance, and the plate's bearing from the pole
    near = add(PLATE, LATERAL, -FIELD_HALF)
    far = add(PLATE, LATERAL, FIELD_HALF)
    w(f'<path d="M{fmt(CAMERA)} L{fmt(near)} M{fmt(CAMERA)} L{fmt(far)}" stroke="#d23c3c"'
      ' stroke-width="1.1" stroke-dasharray="6 3" fill="none"/>')
    w(f'<path d="M{fmt(POLE_FOOT)} L{fmt(PLATE)}" stroke="#1a1a1a" stroke-width="0.8" stroke-dasharray="3 3"/>')

    # pole, bracket and camera
    w('<rect x="56" y="28" width="7" height="168" fill="#4d5a69"/>')
    w('<path d="M46 196 L74 196" stroke="#1a1a1a" stroke-width="2"/>')
    w('<path d="M60 34 L72 34" stroke="#4d5a69" stroke-width="4"/>')
    w('<rect x="66" y="22" width="30" height="16" rx="3" fill="#2f6db5" transform="rotate(20 66 22)"/>')
    w('<text x="80" y="17" font-weight="bold" font-style="italic">F</text>')

    # H
    w('<path d="M28 36 L54 36" stroke="#1a1a1a" stroke-width="0.8"/>')
    w(dimension((36, 36), (36, 168)))
    w('<text x="20" y="108" font-style="italic">H</text>')

    # L and h
    w(dimension(POLE_FOOT, ROAD_END))
    w('<text x="152" y="185" font-style="italic">L</text>')
    w(dimension(ROAD_END, PLATE))
    w('<text x="277" y="164" font-style="italic">h</text>')

    # R, drawn over the rest
    w(f'<path d="M{fmt(CAMERA)} L{fmt(PLATE)}" stroke="#1a6fd0" stroke-width="1.8"/>')
    w('<text x="176" y="70" font-style="italic" fill="#1a6fd0">R</text>')

    # beta (vertical) at the plate, between R and the plate's level; alpha (horizontal) at the pole,
    # between the road's direction and the plate's bearing
    to_pole = angle_of((POLE_FOOT[0] - PLATE[0], POLE_FOOT[1] - PLATE[1]))
    to_camera = angle_of((CAMERA[0] - PLATE[0], CAMERA[1] - PLATE[1]))
    w(arc(PLATE, 40, to_pole, to_camera))
    mid_a = angle_of((math.cos(to_pole) + math.cos(to_camera), math.sin(to_pole) + math.sin(to_camera)))
    w(f'<text x="{PLATE[0] + 54 * math.cos(mid_a) - 5:.0f}" y="{PLATE[1] + 54 * math.sin(mid_a) + 5:.0f}"'
      ' font-style="italic">β</text>')
    to_plate = angle_of((PLATE[0] - POLE_FOOT[0], PLATE[1] - POLE_FOOT[1]))
    w(arc(POLE_FOOT, 62, 0.0, to_plate))
    w(f'<text x="{POLE_FOOT[0] + 68:.0f}" y="{POLE_FOOT[1] - 2:.0f}" font-style="italic">α</text>')

    # the plate, standing across the road
    half = 15.0
    p0, p1 = add(PLATE, LATERAL, -half), add(PLATE, LATERAL, half)
    w(f'<path d="M{fmt(add(p0, (0, 6)))} L{fmt(add(p1, (0, 6)))} L{fmt(add(p1, (0, -7)))} L{fmt(add(p0, (0, -7)))} Z"'
      ' fill="#ffffff" stroke="#1a1a1a" stroke-width="1.5"/>')

    # D opt, set off beside the plate's line
    normal = (-LATERAL[1], LATERAL[0])
    d0, d1 = add(near, normal, 16), add(far, normal, 16)
    w(f'<path d="M{fmt(near)} L{fmt(add(near, normal, 20))} M{fmt(far)} L{fmt(add(far, normal, 20))}"'
      ' stroke="#2f9e44" stroke-width="0.8"/>')
    w(dimension(d0, d1, "#2f9e44"))
    w(f'<text x="{PLATE[0] + 27:.0f}" y="{PLATE[1] + 26:.0f}" fill="#2f9e44"><tspan font-style="italic">D</tspan> ' + d_opt + '</text>')
    w('</svg>')
    print("\n".join(out))


if __name__ == "__main__":
    main()
