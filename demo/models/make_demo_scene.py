#!/usr/bin/env python3
"""Writes the demo's source models: demo_scene.obj, demo_world.obj (the same
floor and blocks standing six feet lower, where the demo's world has them:
the camera at the origin sees them from eye height), demo_ball.obj (a ball
of radius 1.5 around its origin), demo_scene.mtl and their four textures
(64 x 64 PNG), all into the folder given (default: this script's folder).
Only the standard library is used, and the output is the same on every run.
rebuild.sh converts the result for the client.

Units are feet, +Y is up, faces are counter-clockwise seen from outside
(the converter's defaults for OBJ). The camera of the demo looks along -Z,
so the objects stand at negative Z.
"""
import math
import random
import struct
import sys
import zlib
from pathlib import Path

TEXTURE_SIZE = 64


# ---- textures -------------------------------------------------------------

def write_png(path, pixels):
    """pixels: rows of (r, g, b) tuples, top row first."""
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    path.write_bytes(png)


def clamp(value):
    return max(0, min(255, int(value)))


def image(shade):
    """shade(x, y, noise) -> (r, g, b); noise is a fixed random value per pixel."""
    rng = random.Random(7)
    return [[tuple(clamp(c) for c in shade(x, y, rng.uniform(-1, 1)))
             for x in range(TEXTURE_SIZE)] for y in range(TEXTURE_SIZE)]


def grass(x, y, n):
    # Two greens in a 2 x 2 checker (the ground repeats it every 10 feet).
    light = ((x // 32) + (y // 32)) % 2
    return (60 + 14 * light + 12 * n, 120 + 20 * light + 18 * n, 45 + 10 * n)


def crate(x, y, n):
    edge = x < 5 or x > 58 or y < 5 or y > 58
    brace = abs(x - y) < 4 or abs(x + y - 63) < 4
    plank_gap = y % 16 == 0
    base = (150, 100, 55)
    if edge or brace:
        base = (110, 70, 35)
    if plank_gap and not (edge or brace):
        base = (80, 50, 25)
    return tuple(c + 12 * n for c in base)


def ball(x, y, n):
    # Six vertical segments; the sphere maps u once around.
    colours = [(220, 40, 40), (240, 240, 240), (40, 90, 220),
               (240, 240, 240), (240, 200, 40), (240, 240, 240)]
    return tuple(c + 4 * n for c in colours[x * len(colours) // TEXTURE_SIZE])


def stone(x, y, n):
    row = y // 16
    offset = 16 if row % 2 else 0
    mortar = y % 16 < 2 or (x + offset) % 32 < 2
    grey = 95 if mortar else 150 + 15 * ((((x + offset) // 32) + row) % 2)
    return (grey + 10 * n, grey + 10 * n, grey - 5 + 10 * n)


# ---- geometry -------------------------------------------------------------

def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


class ObjWriter:
    """Collects objects; each face is a list of (position, uv, normal).
    Equal positions, coordinates and normals are written once."""

    def __init__(self):
        self.lines = []
        self.tables = [{}, {}, {}]  # v, vt, vn: text -> 1-based index

    def begin(self, name, material):
        self.lines += [f"o {name}", f"usemtl {material}"]

    def ref(self, kind, text):
        table = self.tables[kind]
        if text not in table:
            table[text] = len(table) + 1
            self.lines.append(text)
        return table[text]

    def face(self, corners):
        # Every face must turn its front (counter-clockwise) the way its
        # normals point: the converter and the engine both rely on it.
        a, b, c = (p for p, _, _ in corners[:3])
        assert dot(cross(sub(b, a), sub(c, a)), corners[0][2]) > 0, corners
        refs = []
        for position, uv, normal in corners:
            refs.append("%d/%d/%d" % (self.ref(0, "v %.4f %.4f %.4f" % position),
                                      self.ref(1, "vt %.4f %.4f" % uv),
                                      self.ref(2, "vn %.4f %.4f %.4f" % normal)))
        self.lines.append("f " + " ".join(refs))

    def text(self, mtl_name):
        return "\n".join(["# Zy demo scene, written by make_demo_scene.py", f"mtllib {mtl_name}"] +
                         self.lines) + "\n"


def ground(obj, half, cells, tile, height=0.0):
    obj.begin("Ground", "ground")
    step = 2 * half / cells
    for i in range(cells):
        for j in range(cells):
            x0, z0 = -half + i * step, -half + j * step
            x1, z1 = x0 + step, z0 + step
            corners = [(x0, z1), (x1, z1), (x1, z0), (x0, z0)]
            obj.face([((x, height, z), (x / tile, -z / tile), (0.0, 1.0, 0.0)) for x, z in corners])


def box(obj, name, material, base, size, yaw_degrees):
    """A cube standing on `base` (x, y, z), turned about Y."""
    obj.begin(name, material)
    yaw = math.radians(yaw_degrees)
    cos, sin = math.cos(yaw), math.sin(yaw)

    def turn(v):
        return (v[0] * cos + v[2] * sin, v[1], -v[0] * sin + v[2] * cos)

    centre = (base[0], base[1] + size / 2, base[2])
    h = size / 2
    # (normal, u axis, v axis) with u x v = normal.
    sides = [((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0)),
             ((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1))]
    for normal, u, v in sides:
        corners = []
        for su, sv, uv in [(-1, -1, (0, 0)), (1, -1, (1, 0)), (1, 1, (1, 1)), (-1, 1, (0, 1))]:
            local = tuple(h * (n + su * a + sv * b) for n, a, b in zip(normal, u, v))
            position = tuple(c + p for c, p in zip(centre, turn(local)))
            corners.append((position, uv, turn(normal)))
        obj.face(corners)


def sphere(obj, name, material, centre, radius, slices, stacks):
    obj.begin(name, material)

    def corner(i, j):
        theta, phi = math.pi * j / stacks, 2 * math.pi * i / slices
        n = (math.sin(theta) * math.cos(phi), math.cos(theta), -math.sin(theta) * math.sin(phi))
        p = tuple(c + radius * k for c, k in zip(centre, n))
        return (p, (i / slices, 1 - j / stacks), n)

    for j in range(stacks):
        for i in range(slices):
            a, b, c, d = corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j)
            if j > 0:
                obj.face([a, b, d])  # the top row's would have no area
            if j < stacks - 1:
                obj.face([b, c, d])


def pillar(obj, name, material, base, radius, height, sides):
    obj.begin(name, material)
    top = base[1] + height

    def rim(i, y):
        angle = 2 * math.pi * i / sides
        n = (math.cos(angle), 0.0, -math.sin(angle))
        return (base[0] + radius * n[0], y, base[2] + radius * n[2]), n

    for i in range(sides):
        (p0, n0), (p1, n1) = rim(i, base[1]), rim(i + 1, base[1])
        (q0, _), (q1, _) = rim(i, top), rim(i + 1, top)
        u0, u1, v = 3 * i / sides, 3 * (i + 1) / sides, height / 4
        obj.face([(p0, (u0, 0), n0), (p1, (u1, 0), n1), (q1, (u1, v), n1), (q0, (u0, v), n0)])
    up = (0.0, 1.0, 0.0)
    cap = [rim(i, top)[0] for i in range(sides)]
    centre = (base[0], top, base[2])
    for i in range(sides):
        a, b = cap[i], cap[(i + 1) % sides]
        obj.face([(centre, (0.5, 0.5), up),
                  (a, (0.5 + 0.5 * (a[0] - base[0]) / radius, 0.5 - 0.5 * (a[2] - base[2]) / radius), up),
                  (b, (0.5 + 0.5 * (b[0] - base[0]) / radius, 0.5 - 0.5 * (b[2] - base[2]) / radius), up)])


MATERIALS = """# Zy demo scene materials, written by make_demo_scene.py
newmtl ground
Kd 1 1 1
Ks 0 0 0
map_Kd demo_ground.png

newmtl crate
Kd 1 1 1
Ks 0.1 0.1 0.1
Ns 8
map_Kd demo_crate.png

newmtl ball
Kd 1 1 1
Ks 0.6 0.6 0.6
Ns 40
map_Kd demo_ball.png

newmtl stone
Kd 0.9 0.9 0.9
Ks 0 0 0
map_Kd demo_stone.png
"""


# The demo's world: its floor six feet below the camera's start.
WORLD_FLOOR = -6.0


def scenery(obj, floor):
    """The ground and the blocks standing on it, the ground at height `floor`."""
    ground(obj, half=80.0, cells=8, tile=10.0, height=floor)
    box(obj, "CrateLarge", "crate", (-12.0, floor, -20.0), 6.0, 0.0)
    box(obj, "CrateSmall", "crate", (-12.0, floor + 6.0, -20.0), 3.0, 35.0)
    box(obj, "CrateTilted", "crate", (-3.0, floor, -26.0), 4.0, 25.0)
    pillar(obj, "Pillar", "stone", (17.0, floor, -30.0), 1.5, 12.0, sides=12)


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent
    folder.mkdir(parents=True, exist_ok=True)
    # The scenery an entity carries (its ground at the entity's height), and
    # the world (converted to a world file), whose ground is where the
    # demo wants it.
    for name, floor in [("demo_scene.obj", 0.0), ("demo_world.obj", WORLD_FLOOR)]:
        obj = ObjWriter()
        scenery(obj, floor)
        (folder / name).write_text(obj.text("demo_scene.mtl"))
    # The ball is a model of its own: the demo script makes entities of it
    # and moves them.
    ball_model = ObjWriter()
    sphere(ball_model, "Ball", "ball", (0.0, 0.0, 0.0), 1.5, slices=16, stacks=10)
    (folder / "demo_ball.obj").write_text(ball_model.text("demo_scene.mtl"))
    (folder / "demo_scene.mtl").write_text(MATERIALS)
    for name, shade in [("ground", grass), ("crate", crate), ("ball", ball), ("stone", stone)]:
        write_png(folder / f"demo_{name}.png", image(shade))


if __name__ == "__main__":
    main()
