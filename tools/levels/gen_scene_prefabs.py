#!/usr/bin/env python3
"""Scene templates of the level scene, generated into the build's assets.

Reads the cabinet layouts in art/levels/cabinets.txt and the shipped tables (assets/refdata) and
writes, below OUT (the build's assets folder):
  Prefab/Drawer/Drawer.json (+ Lock.animator.json)  the drawer template with every part the views use
  Prefab/Level/<Name>.json                          one level template per cabinet layout
  Prefab/Item/<Name>.json                           one item template per item kind
  Prefab/General/Jar.json, Prefab/General/floor.json
  Prefab/Fx/*.json, Prefab/Particle/MoneyFx.json, Prefab/UI/*.json
  Mesh/Scene/*.json, Material/Scene/*.json          the meshes and materials those use

Usage: gen_scene_prefabs.py SOURCE_ROOT OUT [--check]
--check only validates the layouts against the tables and prints nothing on success.
Geometry notes: a drawer's "Drawer" part is turned 90 degrees about x, so its local +y points into
the cabinet (the drawers slide along local y, layers stack along it) and local -z is up.
"""
import json
import math
import os
import sys

from drawer_panels import collector_counter, lock_counter, prop_icon

# ---- drawer geometry (natural frame: x right, u up, d depth into the cabinet) --------------------
CELL_W, CELL_H, CELL_D = 2.05, 0.66, 1.4
BOARD = 0.035
CLOSE_Y, OPEN_Y = -0.7, -1.76
TRAY_FRONT = 0.7          # tray-local depth of the tray's front panel (flush with the cell when closed)
TRAY_D = 1.3
COLLECTOR_W = 1.0         # a collector's drawer: half a drawer wide, one slot
SLOT_PITCH = 0.62
SLOT0_D = TRAY_FRONT + 0.27  # layer 0 anchors, tray-local depth
LAYER = 0.837
TOP_RECESS = 0.95         # the cell top starts this far back, so the layer behind the front row shows from above
ROW_STEP = 1.22          # each lower row stands this much (x scale) further forward
THEMES = 6

ITEM_MAX_WIDTH = 0.8 * SLOT_PITCH     # an item fills most of its slot and still clears its neighbours
ITEM_MAX_HEIGHT = CELL_H - 2 * BOARD - 0.1  # stands inside a shut drawer: the boards, the tray's floor, a gap
ITEM_MAX_DEPTH = 0.62                 # clears the layer behind (0.837 apart)
ITEM_PRESS_SIZE = [0.45, 0.5, 0.8]    # the item's press area (x, up, depth), as the item view sets it


def local(x, u, d):
    """Natural coordinates to the drawer part's local frame (x, depth, -up)."""
    return [round(x, 4), round(d, 4), round(-u, 4)]


def box(size_nat, centre_nat, color=None, radius=0.0):
    sx, su, sd = size_nat
    part = {"primitive": "roundedBox" if radius else "box", "size": [sx, sd, su],
            "position": local(*centre_nat)}
    if radius:
        part["radius"] = radius
        part["segments"] = 2
    if color:
        part["color"] = color
    return part


def upright(part, centre_nat):
    """A y-axis primitive standing upright in the drawer frame."""
    part = dict(part)
    part["position"] = local(*centre_nat)
    part["rotation"] = [-90, 0, 0]
    return part


def cell_mesh():
    w, h, d, b = CELL_W, CELL_H, CELL_D, BOARD
    return {"parts": [
        box((w, b, d), (0, b / 2, d / 2)),
        box((w, b, d - TOP_RECESS), (0, h - b / 2, TOP_RECESS + (d - TOP_RECESS) / 2)),
        box((b, h, d), (-w / 2 + b / 2, h / 2, d / 2)),
        box((b, h, d), (w / 2 - b / 2, h / 2, d / 2)),
        box((w, h, b), (0, h / 2, d - b / 2)),
    ]}


def tray_mesh(width):
    f, td, b = TRAY_FRONT, TRAY_D, 0.04
    w = width
    return {"parts": [
        box((w, b, td), (0, 0.06, f + td / 2)),
        box((w, 0.26, 0.06), (0, 0.15, f + 0.03), radius=0.02),
        box((w, 0.14, b), (0, 0.09, f + td - b / 2)),
        box((b, 0.14, td), (-w / 2 + b / 2, 0.09, f + td / 2)),
        box((b, 0.14, td), (w / 2 - b / 2, 0.09, f + td / 2)),
    ]}


# A handle covers a few pixels across: coarse tessellation looks the same and keeps the vertex
# work (on the main thread with a software rasterizer, once for the shadow map and once for the
# frame) small, as every drawer has one.
HANDLE_SHAPES = [
    lambda: {"primitive": "capsule", "radius": 0.03, "height": 0.36, "rotation": [0, 0, 90], "segments": 10, "rings": 4},
    lambda: {"primitive": "sphere", "radius": 0.06, "segments": 12, "rings": 8},
    lambda: {"primitive": "roundedBox", "size": [0.3, 0.06, 0.06], "radius": 0.025},
    lambda: {"primitive": "torus", "majorRadius": 0.06, "minorRadius": 0.018, "rotation": [90, 0, 0], "segments": 16, "sides": 8},
    lambda: {"primitive": "cylinder", "radius": 0.05, "height": 0.05, "rotation": [90, 0, 0], "segments": 12},
    lambda: {"primitive": "roundedBox", "size": [0.1, 0.1, 0.05], "radius": 0.03, "rotation": [0, 0, 45]},
]


def handle_mesh(i):
    # Built in the natural frame at the origin, turned into the drawer frame by the wrapper.
    return {"rotation": [-90, 0, 0], "parts": [HANDLE_SHAPES[i]()]}


def outline_mesh(width):
    f, td, t = TRAY_FRONT, TRAY_D, 0.05
    w = width + 0.08
    return {"parts": [
        box((w, t, t), (0, 0.3, f - 0.04)), box((w, t, t), (0, 0.3, f + td + 0.02)),
        box((t, t, td + 0.06), (-w / 2, 0.3, f + td / 2)), box((t, t, td + 0.06), (w / 2, 0.3, f + td / 2)),
    ]}


def chain_mesh(sign):
    links = []
    n = 9
    for i in range(n):
        t = (i + 0.5) / n
        x = -CELL_W / 2 + 0.1 + t * (CELL_W - 0.2)
        u = 0.08 + (t if sign > 0 else 1 - t) * (CELL_H - 0.16)
        links.append({"primitive": "torus", "majorRadius": 0.055, "minorRadius": 0.016, "segments": 16, "sides": 8,
                      "position": local(x, u, -0.05),
                      "rotation": [90, 0, 0] if i % 2 else [0, 0, 0], "color": "#8a8f98"})
    return {"parts": links}


def padlock_mesh():
    return {"rotation": [-90, 0, 0], "parts": [
        {"primitive": "roundedBox", "size": [0.26, 0.22, 0.1], "radius": 0.03, "color": "#e0b23c"},
        {"primitive": "torus", "majorRadius": 0.08, "minorRadius": 0.022, "position": [0, 0.13, 0],
         "rotation": [90, 0, 0], "color": "#b8bcc4"},
        {"primitive": "cylinder", "radius": 0.025, "height": 0.02, "position": [0, 0, -0.055],
         "rotation": [90, 0, 0], "color": "#5a4a1c"},
    ]}


def wall_mesh():
    return {"parts": [box((CELL_W - 0.1, CELL_H - 0.1, 0.04), (0, CELL_H / 2, CELL_D - 0.08))]}


def ticks_count():
    return 6


def particle(desc, name, pos=None, active=True):
    obj = {"name": name, "components": [dict({"type": "ParticleSystem"}, **desc)]}
    if pos is not None:
        obj["transform"] = {"position": pos}
    if not active:
        obj["active"] = False
    return obj


def burst(color, count=16, speed=(1.0, 2.2), size=(0.06, 0.14), life=(0.35, 0.6), gravity=0.3):
    return {"looping": False, "playOnAwake": False, "duration": 0.5, "bursts": [{"time": 0, "count": count}],
            "startSpeed": list(speed), "startSize": list(size), "startLifetime": list(life), "gravity": gravity,
            "shape": "sphere", "radius": 0.1, "startColor": color, "rateOverTime": 0, "space": "world",
            "blend": "additive", "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]]}


def mesh_obj(name, mesh, material, pos=None, rot=None, scale=None, active=True, tag=None, extra=None):
    o = {"name": name, "components": [{"type": "MeshFilter", "mesh": mesh},
                                      {"type": "MeshRenderer", "material": material}]}
    tr = {}
    if pos is not None:
        tr["position"] = pos
    if rot is not None:
        tr["rotation"] = rot
    if scale is not None:
        tr["scale"] = scale
    if tr:
        o["transform"] = tr
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    if extra:
        o["components"] += extra
    return o


def press_target(name, tag, size_nat, centre_nat, children=None, active=True):
    sx, su, sd = size_nat
    o = {"name": name, "tag": tag, "layer": "Event",
         "transform": {"position": local(*centre_nat)},
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [sx, sd, su]},
                        {"type": "BoxLockProxy"}, {"type": "EventTrigger"}]}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def pieces(kind, mesh, n):
    out = []
    for i in range(n):
        x = (i - (n - 1) / 2) * 0.26
        out.append(mesh_obj(f"{kind}{i}", mesh, "Material/Gold", pos=local(x, 0.25 + 0.06 * (i % 2), SLOT0_D),
                            rot=[-90, 0, 0], scale=[2.2, 2.2, 2.2]))
    return out


DRAWER_MAT = "Material/Drawer_Oak"
# Slot anchors are found by their bounds alone; off the camera's ray casts they never take the
# press meant for the item standing in them.
ANCHOR_LAYER = "Ignore Raycast"
# A slot's drop area (anchor-local: x, depth, down): its column, around where the item stands.
ANCHOR_CENTER = [0, 0, -0.3]
ANCHOR_SIZE = [SLOT_PITCH, 0.62, 0.9]


def drawer_template():
    tray_w = CELL_W - 0.12
    anchors = []
    for i in range(3):
        x = (i - 1) * SLOT_PITCH
        anchors.append({"name": f"Pos{i}", "layer": ANCHOR_LAYER,
                        "transform": {"position": local(x, 0.08, SLOT0_D)},
                        "components": [{"type": "BoxCollider", "isTrigger": True,
                                        "center": ANCHOR_CENTER, "size": ANCHOR_SIZE}]})
    handles = [mesh_obj(f"handle{i}", f"Mesh/Scene/Handle{i}", DRAWER_MAT, pos=local(0, 0.17, TRAY_FRONT - 0.06))
               for i in range(THEMES)]
    prop = press_target("PropUI", "Prop", (0.6, 0.5, 0.5), (0, 0.25, SLOT0_D), active=False, children=[
        mesh_obj("pedestal", "Mesh/Scene/PropPedestal", "Material/Gold", pos=[0, 0, 0.15]),
        prop_icon("icon_hammer")])
    drawer = {
        "name": "drawer", "transform": {"position": [0, CLOSE_Y, 0]},
        "components": [{"type": "MeshFilter", "mesh": "Mesh/Scene/Tray"},
                       {"type": "MeshRenderer", "material": DRAWER_MAT}],
        "children": handles + anchors + [
            mesh_obj("outline", "Mesh/Scene/Outline", "Material/Scene/Outline", active=False),
            press_target("Lock", "Lock", (CELL_W, CELL_H, 0.3), (0, CELL_H / 2, TRAY_FRONT + 0.1)),
            press_target("Coins", "Coin", (1.4, 0.5, 0.6), (0, 0.25, SLOT0_D), active=False,
                         children=pieces("Coin", "Mesh/Coin", 5)),
            press_target("Stars", "Star", (1.4, 0.5, 0.6), (0, 0.25, SLOT0_D), active=False,
                         children=pieces("Star", "Mesh/Star", 5)),
            prop,
            particle({"looping": True, "playOnAwake": False, "ringBuffer": True, "maxParticles": 24,
                      "rateOverTime": 12, "startLifetime": [0.6, 1.0], "startSpeed": [0.2, 0.6],
                      "startSize": [0.06, 0.16], "shape": "box", "boxSize": [1.2, 0.2, 0.4],
                      "startColor": [1, 0.9, 0.4, 1], "blend": "additive",
                      "colorOverLifetime": [[0, 1, 1, 1, 0], [0.3, 1, 1, 1, 1], [1, 1, 1, 1, 0]]},
                     "FX_Tip", pos=local(0, 0.35, SLOT0_D)),
        ]}
    drawer2 = {
        "name": "drawer2", "transform": {"position": [0, CLOSE_Y, 0]}, "active": False,
        "components": [{"type": "MeshFilter", "mesh": "Mesh/Scene/Tray2"},
                       {"type": "MeshRenderer", "material": DRAWER_MAT}],
        "children": [mesh_obj(f"handle{i}", f"Mesh/Scene/Handle{i}", DRAWER_MAT, pos=local(0, 0.17, TRAY_FRONT - 0.06))
                     for i in range(THEMES)] + [
            {"name": "Pos0", "layer": ANCHOR_LAYER, "transform": {"position": local(0, 0.08, SLOT0_D)},
             "components": [{"type": "BoxCollider", "isTrigger": True, "center": ANCHOR_CENTER,
                             "size": ANCHOR_SIZE}]},
            {"name": "SoloItemUI", "active": False,
             "children": collector_counter((0.15, TRAY_FRONT), ticks_count())},
        ]}
    lock = {
        "name": "Lock", "active": False,
        "components": [{"type": "Animator", "controller": "Prefab/Drawer/Lock"}],
        "children": [
            mesh_obj("chain1", "Mesh/Scene/Chain1", "Material/Item"),
            mesh_obj("chain2", "Mesh/Scene/Chain2", "Material/Item"),
            {"name": "lock1", "transform": {"position": local(0, CELL_H / 2, -0.12)}, "children": [
                mesh_obj("lock", "Mesh/Scene/Padlock", "Material/Item", extra=None) | {"children": [
                    lock_counter((0, -0.05))]}]},
            particle(burst([0.75, 0.78, 0.85, 1], 14), "FX_chainBroken1", pos=local(-0.4, CELL_H / 2, -0.12)),
            particle(burst([0.75, 0.78, 0.85, 1], 14), "FX_chainBroken2", pos=local(0.4, CELL_H / 2, -0.12)),
            particle(burst([1, 0.85, 0.3, 1], 28, speed=(1.5, 3.0)), "FX_Unlock", pos=local(0, CELL_H / 2, -0.15)),
        ]}
    cabinet = {
        "name": "Drawer", "transform": {"rotation": [90, 0, 0]},
        "components": [{"type": "MeshFilter", "mesh": "Mesh/Scene/Cell"},
                       {"type": "MeshRenderer", "material": DRAWER_MAT}],
        "children": [drawer, drawer2,
                     mesh_obj("wall", "Mesh/Scene/CellWall", DRAWER_MAT, active=False),
                     lock,
                     particle(burst([1, 1, 0.8, 1], 20), "FX_Disappear", pos=local(0, 0.45, SLOT0_D + OPEN_Y - CLOSE_Y))]}
    return {"name": "Drawer", "children": [cabinet, {"name": "GuidePos", "transform": {"position": [0, 0.3, -1.0]}}]}


def lock_animator():
    # The lock shakes and its hasp lifts when the second-to-last step is reached.
    return {"default": "Idle", "states": [
        {"name": "Idle"},
        {"name": "Use", "clip": {"length": 0.5, "tracks": [
            {"path": "lock1", "property": "rotation",
             "keys": [[0, 0, 0, 0], [0.1, 0, 0, 12], [0.2, 0, 0, -12], [0.3, 0, 0, 8], [0.4, 0, 0, -4], [0.5, 0, 0, 0]]}]}},
        {"name": "Done"}],
        "transitions": [{"from": "Idle", "to": "Use", "trigger": "Use"},
                        {"from": "Use", "to": "Done", "exitTime": 1.0}]}


# ---- cabinets ------------------------------------------------------------------------------------

def read_table(path):
    rows = []
    with open(path, encoding="utf-8-sig") as f:
        lines = [l.rstrip("\r\n") for l in f]
    header = lines[1].split("\t")
    for l in lines[2:]:
        if l.strip():
            rows.append(dict(zip(header, l.split("\t"))))
    return rows


def read_cabinets(path):
    cabinets = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.split("#", 1)[0].strip()
            if not text:
                continue
            name, _, layout = text.partition(" ")
            rows = [r.strip() for r in layout.split("/")]
            for r in rows:
                if not r or any(c not in "DOx" for c in r):
                    raise SystemExit(f"{path}:{number}: a row is D (drawer), O (collector) or x (decorative) cells: {r!r}")
            if name in cabinets:
                raise SystemExit(f"{path}:{number}: cabinet {name} is written twice")
            cabinets[name] = (rows, number)
    return cabinets


# ---- fitting each cabinet to the level camera ----------------------------------------------------
# The game's fixed camera as the floor view and the scene set it: its world position and the floor's
# height for each number of floors, the pitch of its rotation, and the screens it must fit: a phone
# in portrait (540 x 960, field of view 65) and a tablet (720 x 960, field of view 60: the scene
# shows larger there), both with the in-level window's combo bar 764 pixels down. The render tests
# (CabinetFramingTest) check the result against the real camera.
# The cameras of four and five floors stand further back than the cabinet's height alone would ask,
# and the cabinets come out larger (scale about 1), so the tall cabinet fills the room between the
# jar and the combo bar and its top row's slots stay large enough for a finger (MIN_DROP_WIDTH,
# MIN_ITEM_WIDTH); four floors keep the jar under the level number on the tablet too, five floors
# have no room for that. Six floors of three cells cannot be framed large enough: no shipped
# cabinet has them.
CAMERA_PITCH = 60.0
FLOORS = {2: ((0.0, 11.23, -8.9), 1.84), 4: ((0.0, 10.1, -11.3), 0.4),
          5: ((0.0, 11.1, -13.3), -0.5), 6: ((0.0, 9.5, -11.24), -0.62)}
SCREENS = [(540, 960, 65.0), (720, 960, 60.0)]   # width, height, vertical field of view
PLAY_BOTTOM = 746        # lowest screen row (pixels from the top) a drawer's front reaches: a collector's
                         # counter hangs a little below it, and the combo bar starts at 764
PLAY_SIDE = 6            # pixels kept free at either side
CABINET_TOP_MAX = 3.0    # the jar's shelf (y 3.0 to 3.06) and the drag plane (y 3.5) are above
SHELF_FRONT = (0.0, 3.0, -4.36)  # the lowest front edge of the jar's shelf: nothing it hides is in play
WALL_Z = -3.0            # the wall's face; every cell's back stays in front of it
DRAG_Z_MAX = -5.1        # a held item never goes further back than z -5; the top row's slots stay in reach
DRAG_PLANE_Y = 3.5
COLUMN_GAP = 0.04
# The smallest touch targets on the phone, in pixels: a slot's drop area across, and an item's
# press area (ITEM_PRESS_SIZE, the box the item view gives every item) across. The render tests
# measure every slot and item kind; this stops a cabinet too tall to frame that large at build time.
MIN_DROP_WIDTH = 40
MIN_ITEM_WIDTH = 32


def screen_point(p, camera, screen=SCREENS[0]):
    """Pixel (x from the left, y from the top) of world point p seen by the level camera."""
    width, height, field_of_view = screen
    t = math.radians(CAMERA_PITCH)
    v = [p[i] - camera[i] for i in range(3)]
    depth = -v[1] * math.sin(t) + v[2] * math.cos(t)
    up = v[1] * math.cos(t) + v[2] * math.sin(t)
    tan_half = math.tan(math.radians(field_of_view / 2))
    return (width / 2 * (1 + v[0] / depth / (tan_half * width / height)), height / 2 * (1 - up / depth / tan_half))


def bottom_row_y(rows, scale, floor):
    """The bottom row's base: the cabinet's top stays at CABINET_TOP_MAX, where the slots lie close
    under the drag plane and the slot hit test is exact enough; a plinth fills the room to the floor."""
    return max(floor, CABINET_TOP_MAX - len(rows) * CELL_H * scale)


def cell_positions(rows, scale, z_top, floor):
    """World position of every cell's root (front bottom centre), row by row: the bottom row stands
    on its plinth, each row above sits on the one below it, set back by ROW_STEP."""
    n = len(rows)
    base = bottom_row_y(rows, scale, floor)
    out = []
    for r, row in enumerate(rows):
        y = base + (n - 1 - r) * CELL_H * scale
        z = z_top - r * ROW_STEP * scale
        pitch = (CELL_W + COLUMN_GAP) * scale
        out.append([((c - (len(row) - 1) / 2) * pitch, y, z) for c in range(len(row))])
    return out


def top_row_z(scale, camera, floor, rows):
    """The top row's front: as far back as the wall and the reach of a dragged item allow while the
    jar and its shelf hide nothing of the top row's open layers."""
    front_slot = SLOT0_D + OPEN_Y          # the front layer's depth in front of the cell, open
    row_y = bottom_row_y(rows, scale, floor) + (len(rows) - 1) * CELL_H * scale
    behind = front_slot + LAYER + ITEM_MAX_DEPTH / 2
    shelf_row = screen_point(SHELF_FRONT, camera)[1]
    near, far = -30.0, WALL_Z - CELL_D * scale
    for _ in range(50):
        mid = (near + far) / 2
        top_back = (0.0, row_y + (0.08 + ITEM_MAX_HEIGHT) * scale, mid + behind * scale)
        near, far = (mid, far) if screen_point(top_back, camera)[1] > shelf_row + 2 else (near, mid)
    z = near
    anchor_y = row_y + 0.08 * scale
    # A finger over the top row's front slot holds the item where the view ray meets the drag plane.
    reach = camera[2] + (DRAG_Z_MAX - camera[2]) * (camera[1] - anchor_y) / (camera[1] - DRAG_PLANE_Y)
    return min(z, reach - front_slot * scale)


def cabinet_fits(rows, scale):
    camera, floor = FLOORS[len(rows)]
    cells = cell_positions(rows, scale, top_row_z(scale, camera, floor, rows), floor)
    tray_front = (TRAY_FRONT + OPEN_Y) * scale
    for r, row in enumerate(cells):
        for x, y, z in (row[0], row[-1]):
            side = math.copysign(CELL_W * scale / 2, x) if x else CELL_W * scale / 2
            corners = [(x + side, y + CELL_H * scale, z), (x - side, y, z + tray_front),
                       (x + side, y, z + tray_front), (x - side, y + CELL_H * scale, z)]
            if r == len(cells) - 1:
                corners += [(x + side, floor, z), (x - side, floor, z)]   # the plinth's front
            for p in corners:
                for screen in SCREENS:
                    sx, sy = screen_point(p, camera, screen)
                    if sx < PLAY_SIDE or sx > screen[0] - PLAY_SIDE or sy > PLAY_BOTTOM:
                        return False
    return True


def fit_cabinet(rows):
    """The largest scale at which the cabinet stands on its floor under the jar's shelf and shows
    whole between the side edges and the combo bar; returns (scale, the top row's front z)."""
    camera, floor = FLOORS[len(rows)]
    low, high = 0.2, (CABINET_TOP_MAX - floor) / (len(rows) * CELL_H)
    if cabinet_fits(rows, high):
        low = high
    for _ in range(40):
        mid = (low + high) / 2
        low, high = (mid, high) if cabinet_fits(rows, mid) else (low, mid)
    scale = math.floor(low * 1000) / 1000
    return scale, top_row_z(scale, camera, floor, rows)


def smallest_targets(rows):
    """(drop area, item press area) across in pixels on the phone, the smallest over every front
    slot of the cabinet's drawers and collectors, open: a slot's drop area is ANCHOR_SIZE around its
    anchor, ANCHOR_CENTER lower than where the item stands; the item's press area stands on it."""
    scale, z_top = fit_cabinet(rows)
    camera, floor = FLOORS[len(rows)]
    cells = cell_positions(rows, scale, z_top, floor)
    depth = (SLOT0_D + OPEN_Y) * scale
    drop_w, drop_d, drop_h = (v * scale for v in ANCHOR_SIZE)
    drop_u = (0.08 - ANCHOR_CENTER[2]) * scale
    smallest_drop = smallest_item = float("inf")
    for row, positions in zip(rows, cells):
        for cell, (x, y, z) in zip(row, positions):
            offsets = {"D": (-SLOT_PITCH, 0, SLOT_PITCH), "O": (0,)}.get(cell, ())
            for dx in offsets:
                centre = (x + dx * scale, y + drop_u, z + depth)
                def across(width, height, deep, lift=0.0):
                    xs = [screen_point((centre[0] + sx * width / 2, centre[1] + lift + sy * height / 2,
                                        centre[2] + sz * deep / 2), camera)[0]
                          for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
                    return max(xs) - min(xs)
                smallest_drop = min(smallest_drop, across(drop_w, drop_h, drop_d))
                press_w, press_h, press_d = (v * scale for v in ITEM_PRESS_SIZE)
                smallest_item = min(smallest_item, across(press_w, press_h, press_d, press_h / 2 - drop_u))
    return smallest_drop, smallest_item


def check_touch_targets(cabinets):
    problems = []
    for name, (rows, line) in sorted(cabinets.items(), key=lambda c: c[1][1]):
        if len(rows) not in FLOORS:
            problems.append(f"art/levels/cabinets.txt:{line}: {name} has {len(rows)} rows; the floor view "
                            f"places floor and camera for {', '.join(map(str, sorted(FLOORS)))}")
            continue
        drop, item = smallest_targets(rows)
        if drop < MIN_DROP_WIDTH or item < MIN_ITEM_WIDTH:
            problems.append(f"art/levels/cabinets.txt:{line}: {name} frames its slots {drop:.0f} px and its items' "
                            f"press areas {item:.0f} px wide on a 540 x 960 screen, under {MIN_DROP_WIDTH} and {MIN_ITEM_WIDTH}: "
                            f"give it fewer rows (five rows of three cells is the most that fits)")
    return problems


def level_template(name, rows):
    scale, z_top = fit_cabinet(rows)
    _, floor = FLOORS[len(rows)]
    children = []
    cells = cell_positions(rows, scale, z_top, floor)
    base = cells[-1][0][1]
    if base - floor > 0.005:
        # A plain plinth under the bottom row, a little narrower and set back; unthemed, so dark.
        x0, x1 = cells[-1][0][0], cells[-1][-1][0]
        width = x1 - x0 + (CELL_W - 0.1) * scale
        children.append(mesh_obj("Plinth", "Mesh/Scene/Plinth", "Material/Scene/Plinth",
                                 pos=[round((x0 + x1) / 2, 4), round(base, 4), round(cells[-1][0][2] + 0.06 * scale, 4)],
                                 scale=[round(width, 4), round(base - floor, 4), round((CELL_D - 0.1) * scale, 4)]))
    for row, positions in zip(rows, cells):
        for cell, (x, y, z) in zip(row, positions):
            kind = {"D": "DrawerShow", "O": "DrawerShowOne", "x": "Drawer"}[cell]
            children.append({"template": "Prefab/Drawer/Drawer", "name": kind,
                             "transform": {"position": [round(x, 4), round(y, 4), round(z, 4)],
                                           "scale": scale}})
    return {"name": name, "children": children}


def check_cabinets(src, cabinets):
    refdata = os.path.join(src, "assets", "refdata")
    prefabs = read_table(os.path.join(refdata, "levelprefabconfig.txt"))
    problems = []
    for row in prefabs:
        name, floors = row["Name"], int(row["FloorNum"])
        if row["PrefabPath"] != "Level":
            problems.append(f"levelprefabconfig ID {row['ID']}: scene templates live in folder Level")
        if name not in cabinets:
            problems.append(f"levelprefabconfig ID {row['ID']}: no cabinet {name} in art/levels/cabinets.txt")
            continue
        rows, line = cabinets[name]
        if len(rows) != floors:
            problems.append(f"art/levels/cabinets.txt:{line}: {name} has {len(rows)} rows, the table says {floors} floors")
        parts = name.split("_")
        if len(parts) == 3 and parts[1].isdigit() and parts[2].isdigit():
            d = sum(r.count("D") for r in rows)
            o = sum(r.count("O") for r in rows)
            if (d, o) != (int(parts[1]), int(parts[2])):
                problems.append(f"art/levels/cabinets.txt:{line}: {name} holds {d} drawers and {o} collectors")
    return problems


# ---- items ---------------------------------------------------------------------------------------

def rot_matrix(deg):
    x, y, z = (math.radians(a) for a in deg)
    def rx(a): return [[1, 0, 0], [0, math.cos(a), -math.sin(a)], [0, math.sin(a), math.cos(a)]]
    def ry(a): return [[math.cos(a), 0, math.sin(a)], [0, 1, 0], [-math.sin(a), 0, math.cos(a)]]
    def rz(a): return [[math.cos(a), -math.sin(a), 0], [math.sin(a), math.cos(a), 0], [0, 0, 1]]
    def mul(a, b): return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return mul(ry(y), mul(rx(x), rz(z)))  # z, then x, then y


def part_min_y(part, parent, sign=1):
    """Lowest y (highest with sign -1, negated) of a mesh description under the 3x4 transform
    `parent`; approximate for round shapes."""
    pos = part.get("position", [0, 0, 0])
    rot = rot_matrix(part.get("rotation", [0, 0, 0]))
    sc = part.get("scale", [1, 1, 1])
    if isinstance(sc, (int, float)):
        sc = [sc] * 3
    m = [[parent[i][0] * 0 for _ in range(4)] for i in range(3)]
    local_m = [[rot[i][j] * sc[j] for j in range(3)] + [pos[i]] for i in range(3)]
    for i in range(3):
        for j in range(4):
            m[i][j] = sum(parent[i][k] * local_m[k][j] for k in range(3)) + (parent[i][3] if j == 3 else 0)
    if "parts" in part:
        return min(part_min_y(p, m, sign) for p in part["parts"])
    kind = part.get("primitive", "box")
    if kind in ("box", "roundedBox"):
        s = part.get("size", [1, 1, 1]); h = [s[0] / 2, s[1] / 2, s[2] / 2]
    elif kind == "sphere":
        r = part.get("radius", 0.5); h = [r, r, r]
    elif kind in ("cylinder", "cone"):
        r = part.get("radius", 0.5); hh = part.get("height", 1.0) / 2; h = [r, hh, r]
    elif kind == "capsule":
        r = part.get("radius", 0.25); hh = part.get("height", 1.0) / 2; h = [r, hh, r]
    elif kind == "torus":
        t = part.get("minorRadius", 0.1); r = part.get("majorRadius", 0.4) + t; h = [r, t, r]
    else:
        h = [0.5, 0.5, 0.5]
    corners = [(sx * h[0], sy * h[1], sz * h[2]) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    return min(sign * (sum(m[1][k] * c[k] for k in range(3)) + m[1][3]) for c in corners)


def extent(desc, axis):
    """(lowest, highest) coordinate of a mesh description along axis 0 (x), 1 (y) or 2 (z)."""
    row = [[0, 0, 0, 0], [1 if k == axis else 0 for k in range(3)] + [0], [0, 0, 1, 0]]
    return part_min_y(desc, row), -part_min_y(desc, row, -1)


def item_template(src, name):
    mesh_path = os.path.join(src, "assets", "Mesh", "Item", name + ".json")
    lift, scale = 0.15, 1.0
    if os.path.exists(mesh_path):
        with open(mesh_path) as f:
            desc = json.load(f)
        (x0, x1), (low, high), (z0, z1) = (extent(desc, a) for a in range(3))
        # As large as the slot allows: wide kinds clear their neighbours, tall kinds stand inside a
        # shut drawer, deep kinds clear the layer behind.
        scale = min(ITEM_MAX_WIDTH / max(x1 - x0, 1e-3), ITEM_MAX_HEIGHT / max(high - low, 1e-3),
                    ITEM_MAX_DEPTH / max(z1 - z0, 1e-3))
        lift = -low * scale + 0.005
    return {"name": name, "layer": "Event", "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.25, 0], "size": ITEM_PRESS_SIZE}],
        "children": [mesh_obj("mesh", f"Mesh/Item/{name}", "Material/Item", pos=[0, round(lift, 4), 0],
                              scale=round(scale, 4))]}


# ---- furniture, effects, UI ----------------------------------------------------------------------

def jar_collision(radius=0.42, height=0.75, segments=16):
    verts, idx = [], []
    for i in range(segments):
        a = 2 * math.pi * i / segments
        verts += [[round(radius * math.cos(a), 4), 0.0, round(radius * math.sin(a), 4)],
                  [round(radius * math.cos(a), 4), height, round(radius * math.sin(a), 4)]]
    for i in range(segments):
        j = (i + 1) % segments
        a, b, c, d = 2 * i, 2 * i + 1, 2 * j, 2 * j + 1
        idx += [a, c, b, b, c, d]
    centre = len(verts)
    verts.append([0.0, 0.0, 0.0])
    for i in range(segments):
        j = (i + 1) % segments
        idx += [centre, 2 * j, 2 * i]
    return verts, idx


JAR_POSITION = (0.0, 3.06, -3.84)   # where the jar view places the jar
JAR_TO_WALL = 0.89                   # the wall's face (z -2.95) behind the jar


def jar_template():
    verts, idx = jar_collision()
    return {"name": "Jar", "children": [
        {"name": "jar", "components": [{"type": "MeshCollider", "vertices": verts, "indices": idx}],
         "children": [
             # A thick floor under the bottom, so fast pieces cannot pass through its triangles.
             {"name": "bottom", "transform": {"position": [0, -0.15, 0]},
              "components": [{"type": "BoxCollider", "size": [0.9, 0.3, 0.9]}]},
             mesh_obj("glass", "Mesh/Scene/JarGlass", "Material/Glass", pos=[0, 0.39, 0]),
             mesh_obj("base", "Mesh/Scene/JarBase", DRAWER_MAT, pos=[0, 0.02, 0]),
             mesh_obj("rim", "Mesh/Scene/JarRim", DRAWER_MAT, pos=[0, 0.78, 0])]},
        # The jar stands on a shelf on the wall, above every cabinet whatever its height.
        mesh_obj("shelf", "Mesh/Scene/JarShelf", DRAWER_MAT)]}


def jar_shelf_mesh():
    # Jar-local: the jar stands at the origin, the wall's face is JAR_TO_WALL behind it.
    front = SHELF_FRONT[2] - JAR_POSITION[2]
    depth = JAR_TO_WALL - front
    board = {"primitive": "roundedBox", "size": [1.3, 0.06, round(depth, 4)], "radius": 0.015, "segments": 2,
             "position": [0, -0.03, round(front + depth / 2, 4)]}
    brackets = [{"primitive": "box", "size": [0.05, 0.36, 0.5], "position": [x, -0.24, round(JAR_TO_WALL - 0.25, 4)]}
                for x in (-0.45, 0.45)]
    return {"parts": [board] + brackets}


def floor_template():
    # Origin on the floor surface in front of the cabinet; the wall stands behind the top row.
    # Floor and wall only receive shadows: nothing stands below or behind them to shadow, and as
    # casters each would fill the whole shadow map every time it is redrawn.
    wall = mesh_obj("Wall", "Mesh/Scene/Wall", "Material/Wall_Oak", pos=[-0.4271, 4.0, 4.35])
    wall["components"][1]["castShadows"] = False
    return {"name": "floor", "components": [{"type": "MeshFilter", "mesh": "Mesh/Scene/Floor"},
                                            {"type": "MeshRenderer", "material": "Material/Floor_Oak",
                                             "castShadows": False}],
            "children": [wall]}


def phys_piece(name, mesh, radius, currency):
    # The stars and coins in the jar cast no shadow: inside the glass it would hardly show, and
    # while they tumble and settle they would redraw the whole shadow map every frame.
    return {"name": name, "components": [
        {"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "material": "Material/Gold", "castShadows": False},
        {"type": "SphereCollider", "radius": radius},
        {"type": "RigidBody", "mass": 0.05, "isKinematic": True},
        {"type": "JarItem", "currencyType": currency}], "transform": {"scale": 1.0}}


def fx_templates():
    return {
        "Fx/FX_Disappear": {"name": "FX_Disappear", "components": [
            dict({"type": "ParticleSystem"}, **burst([1, 1, 1, 1], 18))]},
        "Fx/FX_JarItemDisappear": {"name": "FX_JarItemDisappear", "components": [
            dict({"type": "ParticleSystem"}, **dict(burst([1, 0.9, 0.3, 1], 10), playOnAwake=True))]},
        "Fx/FX_Magic": {"name": "FX_Magic", "components": [
            dict({"type": "ParticleSystem"}, **dict(burst([0.6, 0.5, 1, 1], 30, speed=(1.5, 3.5)), playOnAwake=True))]},
        "Fx/Key": mesh_obj("Key", "Mesh/Scene/Key", "Material/Gold", scale=1.6) | {"children": [
            particle({"looping": True, "playOnAwake": True, "rateOverTime": 30, "startLifetime": [0.2, 0.4],
                      "startSpeed": [0.05, 0.2], "startSize": [0.05, 0.1], "space": "world",
                      "startColor": [1, 0.85, 0.3, 1], "blend": "additive",
                      "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]]}, "trail")]},
        "Fx/PhyStar": phys_piece("PhyStar", "Mesh/Star", 0.06, "Star"),
        "Fx/PhyCoin": phys_piece("PhyCoin", "Mesh/Coin", 0.06, "Gold"),
        "Particle/MoneyFx": {"name": "MoneyFx", "components": [
            dict({"type": "ParticleSystem"}, **dict(burst([1, 0.85, 0.2, 1], 24), playOnAwake=True))]},
    }


def ui_templates():
    words = ["Great!", "Nice!", "Cool!", "Super!"]
    gold = {"name": "GoldEffect", "layer": "UI", "rect_transform": {"sizeDelta": [300, 90]},
            "components": [{"type": "CanvasGroup"}, {"type": "ShowEffectComponent"}],
            "children": [{"name": f"combo{i}", "layer": "UI", "rect_transform": {"sizeDelta": [300, 90]},
                          # A dark ring and a drop shadow keep the gold word readable on the
                          # lightest wall as on the darkest drawer.
                          "components": [{"type": "Text", "text": w, "fontSize": 58,
                                          "font": "Font/Quicksand-Bold", "color": "#ffd23f",
                                          "alignment": "MiddleCenter", "horizontalOverflow": "Overflow",
                                          "outlineColor": "#5a2d0c", "outlineWidth": 4,
                                          "shadowColor": "#00000070", "shadowOffset": [0, -6]},
                                         {"type": "LangProxy"}]}
                         for i, w in enumerate(words)]}
    prop = {"name": "PropUI", "layer": "UI", "rect_transform": {"sizeDelta": [110, 110]},
            "components": [{"type": "Image", "sprite": "Atlas/UI/icon_hammer", "raycastTarget": False}]}
    # The fingertip is the pivot, so the finger's position is the point it shows; the guides
    # show it at half this size.
    finger = {"name": "Finger_UI", "layer": "UI", "rect_transform": {"sizeDelta": [240, 250], "pivot": [0.34, 0.95]},
              "components": [{"type": "Image", "sprite": "Atlas/UI/finger", "raycastTarget": False}]}
    return {"UI/GoldEffect": gold, "UI/PropUI": prop, "UI/Finger_UI": finger}


def scene_meshes():
    meshes = {
        "Cell": cell_mesh(),
        "Tray": tray_mesh(CELL_W - 0.12),
        "Tray2": tray_mesh(COLLECTOR_W),
        "CellWall": wall_mesh(),
        "Outline": outline_mesh(CELL_W - 0.12),
        "Chain1": chain_mesh(1),
        "Chain2": chain_mesh(-1),
        "Padlock": padlock_mesh(),
        "PropPedestal": {"primitive": "cylinder", "radius": 0.18, "height": 0.06, "rotation": [-90, 0, 0]},
        "JarGlass": {"primitive": "cylinder", "radius": 0.44, "height": 0.76, "segments": 40},
        "JarBase": {"primitive": "cylinder", "radius": 0.47, "height": 0.05, "segments": 40},
        "JarRim": {"primitive": "torus", "majorRadius": 0.44, "minorRadius": 0.035, "segments": 40},
        "JarShelf": jar_shelf_mesh(),
        # Unit box hanging below and behind its origin; the level template sizes it.
        "Plinth": {"primitive": "box", "size": [1, 1, 1], "position": [0, -0.5, 0.5]},
        "Floor": {"primitive": "box", "size": [30, 0.1, 30], "position": [0, -0.05, 0]},
        "Wall": {"primitive": "box", "size": [30, 12, 0.1]},
        "Key": {"parts": [{"primitive": "torus", "majorRadius": 0.05, "minorRadius": 0.015, "rotation": [90, 0, 0],
                           "color": "#ffd23f"},
                          {"primitive": "box", "size": [0.14, 0.02, 0.02], "position": [0.11, 0, 0], "color": "#ffd23f"},
                          {"primitive": "box", "size": [0.02, 0.05, 0.02], "position": [0.16, -0.03, 0], "color": "#ffd23f"}]},
    }
    for i in range(THEMES):
        meshes[f"Handle{i}"] = handle_mesh(i)
    return meshes


def materials():
    return {"Outline": {"shader": "Unlit", "blend": "transparent", "_Color": "#ffe066cc"},
            "Plinth": {"shader": "Lit", "_Color": "#5a4636", "_Glossiness": 0.15}}


def write(out, rel, content, written):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(content, indent=1, ensure_ascii=False) + "\n"
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    written.append(rel)


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    src, out = argv[1], argv[2]
    cabinets = read_cabinets(os.path.join(src, "art", "levels", "cabinets.txt"))
    problems = check_cabinets(src, cabinets)
    if not problems:
        problems = check_touch_targets(cabinets)
    if problems:
        for p in problems:
            print(p, file=sys.stderr)
        return 1
    if "--check" in argv:
        return 0
    written = []
    write(out, "Prefab/Drawer/Drawer.json", drawer_template(), written)
    write(out, "Prefab/Drawer/Lock.animator.json", lock_animator(), written)
    for name, (rows, _) in sorted(cabinets.items()):
        write(out, f"Prefab/Level/{name}.json", level_template(name, rows), written)
    items = read_table(os.path.join(src, "assets", "refdata", "itemprefabconfig.txt"))
    for row in items:
        write(out, f"Prefab/{row['PrefabPath']}/{row['Name']}.json", item_template(src, row["Name"]), written)
    write(out, "Prefab/General/Jar.json", jar_template(), written)
    write(out, "Prefab/General/floor.json", floor_template(), written)
    for rel, t in list(fx_templates().items()) + list(ui_templates().items()):
        write(out, f"Prefab/{rel}.json", t, written)
    for name, m in scene_meshes().items():
        write(out, f"Mesh/Scene/{name}.json", m, written)
    for name, m in materials().items():
        write(out, f"Material/Scene/{name}.json", m, written)
    stamp = os.path.join(out, "Prefab", ".generated")
    with open(stamp, "w") as f:
        f.write("\n".join(written) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
