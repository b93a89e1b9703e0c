"""The drawer's interface panels: world-space canvases on the padlock (steps left to unlock), on the
collector's front (count, fill bar and one dot per layer) and above the prop reward's pedestal
(the prop's icon). gen_scene_prefabs.py puts them into the drawer template; the drawer views find
their parts by path ("LockNumUI/locknum/Canvas/bg/Text", "SoloItemUI/item/Canvas/num/Text",
".../Canvas/fillbg/fill", ".../Canvas/fillbg/Num", "PropUI/prop/Canvas/icon").

Every panel turns its face to the level camera, which looks down VIEW_PITCH degrees, and sits a
little way along the view ray in front of the part it labels, so it reads upright on the screen
and the part's mesh never cuts through it. Looks follow the in-level window: Quicksand Bold,
white on the dark and red badges.
"""
import math

VIEW_PITCH = 60.0          # degrees the level camera looks down
PANEL_SCALE = 0.005        # world units per interface unit, before the level's own scale
FONT = "Font/Quicksand-Bold"

# Turning about x in the drawer frame (x, depth, -up): the canvas faces along +depth when turned
# -90 degrees, and leans back towards the camera by its pitch.
FACE_CAMERA = [round(VIEW_PITCH - 90.0, 4), 0, 0]


def _drawer_frame(x, u, d):
    """Natural coordinates (x right, u up, d into the cabinet) in the drawer's local frame."""
    return [round(x, 4), round(d, 4), round(-u, 4)]


def _in_front(x, u, d, reach):
    """A point `reach` towards the camera from (x, u, d) along the view ray, in the drawer frame."""
    t = math.radians(VIEW_PITCH)
    return _drawer_frame(x, u + reach * math.sin(t), d - reach * math.cos(t))


def _rect(name, size, pos=(0, 0), anchors=None, components=None, children=None):
    rect = {"sizeDelta": list(size), "anchoredPosition": list(pos)}
    if anchors:
        rect["anchorMin"], rect["anchorMax"] = list(anchors[0]), list(anchors[1])
    o = {"name": name, "rect_transform": rect}
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def _image(sprite=None, color=None, **fields):
    c = {"type": "Image", "raycastTarget": False}
    if sprite:
        c["sprite"] = "Atlas/UI/" + sprite
    if color:
        c["color"] = color
    c.update(fields)
    return c


def _text(text, size, color="#ffffff"):
    return {"type": "Text", "text": text, "font": FONT, "fontSize": size, "color": color,
            "alignment": "MiddleCenter", "raycastTarget": False}


def _canvas(size, children, scale=PANEL_SCALE):
    """A world-space canvas of `size` interface units facing the camera."""
    return {"name": "Canvas",
            "rect_transform": {"sizeDelta": list(size), "rotation": FACE_CAMERA, "scale": [scale] * 3},
            "components": [{"type": "Canvas", "renderMode": "WorldSpace"}],
            "children": children}


def lock_counter(body_front):
    """"LockNumUI" below the padlock: a red badge with the steps left. `body_front` is the natural
    (u, d) of the padlock body's front centre, relative to the padlock."""
    u, d = body_front
    badge = _rect("bg", (84, 84), components=[_image("badge_count")], children=[
        _rect("Text", (84, 84), components=[_text("4", 54)])])
    return {"name": "LockNumUI", "children": [
        {"name": "locknum", "transform": {"position": _in_front(0, u, d, 0.35)},
         "children": [_canvas((84, 84), [badge])]}]}


def collector_counter(front, ticks):
    """The children of "SoloItemUI": the count on a dark badge beside a fill bar with one dot per
    layer (`ticks` dots; the view shows maxCount of them and spreads them along the bar). `front`
    is the natural (u, d) of the collector front's centre, relative to the collector part."""
    u, d = front
    bar_w, bar_h = 140, 30
    dots = [_rect(f"tick{i}", (9, 9), anchors=(((i + 0.5) / ticks, 0.5), ((i + 0.5) / ticks, 0.5)),
                  components=[_image(color="#ffffffc0")]) for i in range(ticks)]
    stretch = ((0, 0), (1, 1))
    # A little larger than the other panels: it is read at a glance while playing.
    panel = _canvas((220, 64), scale=PANEL_SCALE * 1.2, children=[
        _rect("num", (60, 60), pos=(-78, 0), components=[_image("panel_dark", imageType="Sliced")],
              children=[_rect("Text", (60, 60), components=[_text("0", 42)])]),
        _rect("fillbg", (bar_w, bar_h), pos=(34, 0), components=[_image("bar_bg", imageType="Sliced")],
              children=[
                  _rect("fill", (-6, -6), anchors=stretch,
                        components=[_image("bar_fill", imageType="Filled", fillMethod="Horizontal",
                                           fillOrigin="Left", fillAmount=1)]),
                  _rect("Num", (-6, -6), anchors=stretch, children=dots)])])
    return [{"name": "item", "transform": {"position": _in_front(0, u, d, 0.45)}, "children": [panel]}]


def prop_icon(sprite):
    """The child "prop" of the prop reward: the prop's icon on a soft glow, standing over the
    pedestal and facing the camera. `sprite` is the icon shown until the view sets one."""
    return {"name": "prop", "transform": {"position": _in_front(0, 0.12, 0, 0.15)}, "children": [
        _canvas((124, 124), [
            _rect("bg", (124, 124), components=[_image("glow", color="#ffe08a")]),
            _rect("icon", (100, 100), components=[_image(sprite)])])]}
