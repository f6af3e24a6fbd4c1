"""The two maps: road networks, the yard, destinations, fuel, water and scenery."""
import math
import random

from roadnet import LANE_WIDTH, ROAD_Y, Network, cubic, cubic_length, norm, right_of, sub
from scenery import Occupancy

SCHEMA = 1


def v3(x, z, y=0.0): return [round(x, 2), round(y, 2), round(z, 2)]


def camera(name, at, look, lighting="day"):
    return {"name": name, "position": [round(c, 2) for c in at], "lookAt": [round(c, 2) for c in look],
            "lighting": lighting}


LIGHTING = {
    "day": {"sunDirection": [-0.35, -0.8, 0.45], "sunColour": "#fff4e0", "sunIntensity": 1.1,
            "ambientColour": "#8fa6c0", "skyColour": "#86b6e8", "fog": {"colour": "#c5d6e6", "start": 600, "end": 2600}},
    "dusk": {"sunDirection": [0.85, -0.18, 0.3], "sunColour": "#ff9a55", "sunIntensity": 0.7,
             "ambientColour": "#53506e", "skyColour": "#e07a4f", "fog": {"colour": "#9a6f70", "start": 220, "end": 1700}},
}


# Crop and meadow tints, gentle next to the grass: (kind, colour).
FIELDS = [("field", "#a39556"), ("field", "#8f7f4c"), ("field", "#6f5c40"), ("field", "#7f9448"),
          ("field", "#b0a55a"), ("meadow", "#5f7d41"), ("meadow", "#7a8d50"), ("field", "#9c8a50")]
WOOD_MIXES = [("pine", "pine", "birch"), ("oak", "oak", "bush", "birch"), ("pine", "oak", "poplar"),
              ("birch", "bush", "oak")]


class MapBuilder:
    def __init__(self, map_id, name, size, wraps, seed):
        self.id, self.name, self.size, self.wraps = map_id, name, size, wraps
        self.net = Network()
        self.rng = random.Random(seed)
        self.occ = Occupancy()
        self.paved, self.water, self.buildings, self.destinations = [], [], [], []
        self.fuel, self.signs, self.lights, self.trees, self.cameras = [], [], [], [], []
        self.yard = None
        self.patches = []

    # ---- areas ------------------------------------------------------------------------------------------
    def lot(self, name, x, z, w, d, yaw=0.0, kind="concrete"):
        self.paved.append({"name": name, "center": v3(x, z, ROAD_Y), "size": [w, d], "yaw": yaw, "kind": kind})
        self.occ.add_box(x, z, w / 2 + 3, d / 2 + 3, yaw)

    def patch(self, kind, x, z, w, d, yaw, colour):
        self.patches.append({"kind": kind, "center": [round(x, 1), round(z, 1)], "size": [round(w, 1), round(d, 1)],
                             "yaw": round(yaw, 1), "colour": colour})

    def fields(self, count, x0, z0, x1, z1, palette, hedge_kinds=("oak", "bush", "poplar")):
        """Rectangular crop fields and meadows in open country, some edged by a hedgerow of trees."""
        for _ in range(count * 6):
            if count <= 0:
                break
            w, d = self.rng.uniform(90, 260), self.rng.uniform(70, 190)
            x, z = self.rng.uniform(x0, x1), self.rng.uniform(z0, z1)
            yaw = self.rng.choice([0.0, 0.0, 90.0, self.rng.uniform(-25, 25)])
            if not self.occ.clear(x, z, min(w, d) * 0.45):
                continue
            kind, colour = self.rng.choice(palette)
            self.patch(kind, x, z, w, d, yaw, colour)
            count -= 1
            if self.rng.random() < 0.55:
                c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
                side = self.rng.choice([-1, 1])
                t = -w / 2
                while t < w / 2:
                    # Along the field's local x edge (yaw turns +z towards +x).
                    lx, lz = t, side * (d / 2 + 2.5)
                    hx, hz = x + lx * c + lz * s, z - lx * s + lz * c
                    if self.occ.clear(hx, hz, 2.5):
                        self.trees.append([round(hx, 1), round(hz, 1), round(self.rng.uniform(0.7, 1.2), 2),
                                           self.rng.choice(hedge_kinds)])
                    t += self.rng.uniform(6, 11)
            self.occ.add_box(x, z, w / 2, d / 2, yaw)

    def woods(self, clusters, per_cluster, x0, z0, x1, z1, kinds):
        """Clumps of trees, densest in the middle, instead of an even sprinkle."""
        for _ in range(clusters):
            cx, cz = self.rng.uniform(x0, x1), self.rng.uniform(z0, z1)
            spread = self.rng.uniform(40, 130)
            mix = self.rng.choice(kinds)
            for _ in range(per_cluster):
                x, z = self.rng.gauss(cx, spread), self.rng.gauss(cz, spread)
                if self.wraps and (abs(x) > self.size / 2 - 30 or abs(z) > self.size / 2 - 30):
                    continue
                if not self.occ.clear(x, z, 2.5):
                    continue
                self.trees.append([round(x, 1), round(z, 1), round(self.rng.uniform(0.7, 1.45), 2), self.rng.choice(mix)])
                self.occ.add_circle(x, z, 1.8)

    def lake(self, name, x, z, w, d):
        self.water.append({"name": name, "center": v3(x, z, -0.6), "size": [w, 2.0, d]})
        self.occ.add_box(x, z, w / 2 + 8, d / 2 + 8)

    def destination(self, name, x, z, yaw, lot=(36, 28)):
        self.lot(name + " lot", x, z, lot[0], lot[1], yaw)
        self.destinations.append({"name": name, "position": v3(x, z, ROAD_Y), "yaw": yaw,
                                  "dropOffZone": {"center": [0, 2.0, 0], "size": [9.0, 4.0, 18.0]}})
        # A small depot building behind the lot, or beside or before it where a road runs behind: a
        # building across a road blocks the way out of the drop-off for the truck and the traffic alike.
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        back, side = lot[1] / 2 + 12, lot[0] / 2 + 17
        for ax, az in ((s * back, c * back), (c * side, -s * side), (-c * side, s * side), (-s * back, -c * back)):
            if self.clear_of_roads(x + ax, z + az, 15, 8, yaw, 2.0):
                self.building("warehouse", x + ax, z + az, yaw, 30, 9, 16, "#b9b2a3", force=True)
                return
        print(f"maps: no room off the road for the depot building of {name}; it has none")

    def clear_of_roads(self, x, z, hx, hz, yaw, margin):
        """True when a box (half sizes hx, hz, turned by yaw) keeps margin metres off every road."""
        if not hasattr(self, "_road_points"):
            self._road_points = list(self.net.samples(step=4.0))
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        for (px, pz), hw in self._road_points:
            dx, dz = px - x, pz - z
            lx, lz = dx * c - dz * s, dx * s + dz * c
            if math.hypot(max(abs(lx) - hx, 0.0), max(abs(lz) - hz, 0.0)) < hw + margin:
                return False
        return True

    def building(self, kind, x, z, yaw, w, h, d, colour, force=False):
        if not force and not self.occ.clear(x, z, max(w, d) * 0.5 + 2):
            return False
        self.buildings.append({"kind": kind, "position": v3(x, z), "yaw": round(yaw, 1),
                               "size": [round(w, 1), round(h, 1), round(d, 1)], "colour": colour})
        self.occ.add_box(x, z, w / 2 + 1.5, d / 2 + 1.5, yaw)
        return True

    def road_occupancy(self):
        for (x, z), hw in self.net.samples():
            self.occ.add_circle(x, z, hw + 4.0)

    # ---- along roads ------------------------------------------------------------------------------------
    def street_lights(self, kinds, spacing):
        for road, lane in self.net.edge_lanes(kinds):
            if lane.marks is None or lane.marks[1] != "edge":
                continue
            p = [(q[0], ROAD_Y, q[1]) for q in lane.p]
            if lane.controls == 0:
                p = [p[0], p[0], p[3], p[3]]
            L = cubic_length([(q[0], q[2]) for q in p])
            n = int(L // spacing)
            for i in range(n):
                t = (i + 0.5) / max(n, 1)
                pt = cubic(*p, t)
                d = norm(sub((p[3][0], p[3][2]), (p[0][0], p[0][2]))) if lane.controls == 0 else None
                if d is None:
                    h = cubic(*[(q[0], q[2]) for q in p], min(t + 0.01, 1.0))
                    d = norm(sub(h, (pt[0], pt[2])))
                r = right_of(d)
                x, z = pt[0] + r[0] * (LANE_WIDTH / 2 + 1.6), pt[2] + r[1] * (LANE_WIDTH / 2 + 1.6)
                yaw = math.degrees(math.atan2(-r[0], -r[1]))  # arm reaches over the road
                self.lights.append([round(x, 2), round(z, 2), round(yaw, 1)])

    def forest(self, count, x0, z0, x1, z1, kinds=("pine", "oak", "birch", "poplar", "bush")):
        placed = 0
        tries = 0
        while placed < count and tries < count * 12:
            tries += 1
            x, z = self.rng.uniform(x0, x1), self.rng.uniform(z0, z1)
            if self.wraps and (abs(x) > self.size / 2 - 30 or abs(z) > self.size / 2 - 30):
                continue
            if not self.occ.clear(x, z, 3.0):
                continue
            scale = round(self.rng.uniform(0.75, 1.4), 2)
            self.trees.append([round(x, 1), round(z, 1), scale, self.rng.choice(kinds)])
            self.occ.add_circle(x, z, 2.0)
            placed += 1

    def town_blocks(self, xs, zs, tall=False):
        palette = ["#d9c7a7", "#c98e6d", "#e8e1d1", "#9fb1bd", "#b55d4c", "#d4b36a", "#8c9a7a", "#c4c0bb"]
        for i in range(len(xs) - 1):
            for j in range(len(zs) - 1):
                xa, xb, za, zb = xs[i], xs[i + 1], zs[j], zs[j + 1]
                inset = 18.0
                # Buildings face the street on all four sides of the block.
                for side in range(4):
                    if side < 2:
                        z = za + inset if side == 0 else zb - inset
                        yaw = 180.0 if side == 0 else 0.0
                        span = (xa + inset, xb - inset)
                        steps = int((span[1] - span[0]) // 26)
                        for k in range(steps):
                            x = span[0] + 13 + k * 26
                            self._town_house(x, z + (8 if side == 0 else -8), yaw, palette, tall)
                    else:
                        x = xa + inset if side == 2 else xb - inset
                        yaw = 270.0 if side == 2 else 90.0
                        span = (za + inset + 26, zb - inset - 26)
                        steps = int((span[1] - span[0]) // 26)
                        for k in range(steps):
                            z = span[0] + 13 + k * 26
                            self._town_house(x + (8 if side == 2 else -8), z, yaw, palette, tall)

    def _town_house(self, x, z, yaw, palette, tall):
        if tall:
            kind = self.rng.choice(["office", "tower", "shop", "office"])
            h = {"office": self.rng.uniform(14, 30), "tower": self.rng.uniform(35, 80), "shop": self.rng.uniform(6, 10)}[kind]
        else:
            kind = self.rng.choice(["house", "house", "shop", "office"])
            h = {"house": self.rng.uniform(6, 9), "shop": self.rng.uniform(5, 8), "office": self.rng.uniform(10, 18)}[kind]
        w, d = self.rng.uniform(16, 22), self.rng.uniform(14, 20)
        self.building(kind, x, z, yaw, w, h, d, self.rng.choice(palette))

    def sign(self, text, kind, x, z, yaw):
        self.signs.append({"text": text, "kind": kind, "position": v3(x, z), "yaw": yaw})

    def to_json(self, spawn, lighting="day"):
        return {
            "schemaVersion": SCHEMA, "id": self.id, "name": self.name, "size": self.size, "wrapsAround": self.wraps,
            "ground": {"colour": "#4f6f3a" if self.id == 0 else "#5f7046", "height": 0.0},
            "lighting": {"default": lighting, "presets": LIGHTING},
            "spawn": spawn, "cameraPoints": self.cameras,
            "roads": self.net.to_json(), "junctionPads": self.net.pads, "pavedAreas": self.paved,
            "groundPatches": self.patches,
            "yard": self.yard, "destinations": self.destinations, "fuelStations": self.fuel, "water": self.water,
            "buildings": self.buildings, "trees": self.trees, "streetLights": self.lights, "signs": self.signs,
        }


FENCE_DEPTH = 0.8  # m, the yard fence's collider


def yard_at(m, cx, cz, gate_side=-1):
    """A yard lot centred at (cx, cz) whose gate is on its -z side (gate_side -1) or +z side (+1)."""
    m.lot("Yard", cx, cz, 180, 140, 0.0, "asphalt")
    # A fence round the lot with a 28 m opening at the gate. The mesh is drawn thin; its collider is
    # FENCE_DEPTH deep, centred on it, because a truck at speed pushes deeper than a few centimetres into
    # a thin box within one physics step and was seen through the fence.
    fx, fz, gap = 91.0, 71.0, 14.0
    gz = cz + gate_side * fz
    for x0, x1 in ((cx - fx, cx - gap), (cx + gap, cx + fx)):
        m.building("fence", (x0 + x1) / 2, gz, 0.0, x1 - x0, 2.2, FENCE_DEPTH, "#8a8f93", force=True)
    m.building("fence", cx, cz - gate_side * fz, 0.0, 2 * fx, 2.2, FENCE_DEPTH, "#8a8f93", force=True)
    for x in (cx - fx, cx + fx):
        m.building("fence", x, cz, 90.0, 2 * fz, 2.2, FENCE_DEPTH, "#8a8f93", force=True)
    # Everything inside is laid out for a gate on the -z side and mirrored for one on the +z side, so the
    # trailers' noses, the spawn and the meeting point always face the gate.
    f = -gate_side  # +1: the layout as written (gate at -z); -1: mirrored
    z = lambda dz: cz + f * dz
    yaw = lambda deg: deg % 360.0 if f > 0 else (180.0 - deg) % 360.0
    # Staff parking (painted bays, a hair above the yard asphalt) and boxes waiting along the far fence.
    m.paved.append({"name": "Yard parking", "center": v3(cx - 68, z(-24), ROAD_Y + 0.02),
                    "size": [30, 10], "yaw": 0.0, "kind": "parking"})
    back = z(64)
    for i, x in enumerate((cx - 80, cx + 38, cx + 62, cx + 80)):
        m.building("containers", x, back, 90.0, 6.0, 2.6 * (1 + i % 3), 12.5, "#ffffff", force=True)
    # Flood lights at the corners for work after dark.
    for x, lz, lyaw in ((cx - 86, -66, 45.0), (cx + 86, -66, 315.0), (cx - 86, 66, 135.0), (cx + 86, 66, 225.0)):
        m.lights.append([x, z(lz), yaw(lyaw)])
    spots = []
    names = ["flatbed", "log-trailer", "container-chassis", "lowboy", "flatbed"]
    for i in range(5):
        x = cx - 60 + i * 24
        spots.append({"position": v3(x, z(38), ROAD_Y), "yaw": yaw(180.0), "trailer": names[i], "cargoLayout": i % 2})
    podium = [cx + 70, ROAD_Y, z(-40)]
    m.yard = {
        "center": v3(cx, cz, ROAD_Y), "proximityThreshold": 95.0, "markerColour": "#2ec27e",
        "goToYardPoint": {"position": v3(cx, z(-25), ROAD_Y), "yaw": yaw(180.0)},
        "gate": {"position": v3(cx, z(-fz - 12), ROAD_Y), "yaw": yaw(180.0)},
        "showroom": {"podium": {"position": podium, "radius": 6.5, "yaw": yaw(220.0)},
                     "camera": {"position": [cx + 60.5, 3.2, z(-49.0)], "lookAt": [podium[0], 1.3, podium[2]]}},
        "trailerSpots": spots,
        "highlightOffset": 4.0,
    }
    m.building("hangar", cx + 70, z(-22), yaw(180.0), 26, 11, 22, "#d8d4cc", force=True)
    m.building("office", cx - 70, z(-45), yaw(0.0), 18, 7, 12, "#e6dcc3", force=True)
    m.cameras.append(camera("yard", (cx - 45, 15, z(-92)), (cx + 22, 0.0, z(18))))
    m.cameras.append(camera("showroom", m.yard["showroom"]["camera"]["position"], m.yard["showroom"]["camera"]["lookAt"]))
    # The truck starts straight in front of the middle bay's trailer (spot 2), facing away from it, so a
    # first drive only has to reverse; between two bays nothing lines up.
    return {"position": v3(spots[2]["position"][0], z(5), ROAD_Y), "yaw": yaw(180.0)}


# ---------------------------------------------------------------------------------------------------------
def map0():
    size = 4496.0
    H = size / 2
    m = MapBuilder(0, "Greenvale", size, True, 4496)
    n = m.net
    hw = 1500.0
    # Highway loop with rounded corners, crossed by two country roads that run off the map edges and
    # come back on the opposite side.
    n.node("hwN", 900, hw); n.node("hwS", 900, -hw); n.node("hwW", -hw, 200); n.node("hwE", hw, 200)
    r = 320.0
    n.edge("hwE", "hwN", via=[(hw, hw - r), (hw - r * 0.29, hw - r * 0.29), (hw - r, hw)], lanes=2, kind="highway", median=3.0, name="Ring Highway")
    n.edge("hwN", "hwW", via=[(-hw + r, hw), (-hw + r * 0.29, hw - r * 0.29), (-hw, hw - r), (-hw, 700)], lanes=2, kind="highway", median=3.0, name="Ring Highway")
    n.edge("hwW", "hwS", via=[(-hw, -hw + r), (-hw + r * 0.29, -hw + r * 0.29), (-hw + r, -hw)], lanes=2, kind="highway", median=3.0, name="Ring Highway")
    n.edge("hwS", "hwE", via=[(hw - r, -hw), (hw - r * 0.29, -hw + r * 0.29), (hw, -hw + r)], lanes=2, kind="highway", median=3.0, name="Ring Highway")
    # Country road A (west-east) through the town's south street.
    n.node("pW", -H, 200, portal="pE"); n.node("pE", H, 200, portal="pW")
    xs, zs = [-800, -650, -500, -350, -200], [200, 350, 500, 650]
    for x in xs:
        for z in zs:
            n.node(("t", x, z), x, z)
    n.edge("pW", "hwW", via=[(-H + 60, 200), (-1950, 215), (-1700, 200)], kind="country", name="Old Mill Road")
    n.edge("hwW", ("t", -800, 200), via=[(-1300, 200), (-1100, 200)], kind="country", name="Old Mill Road")
    n.node("fuelJ", 400, 200)
    n.node("bJ", 900, 200)
    n.edge(("t", -200, 200), "fuelJ", via=[(0, 195), (200, 200)], kind="country", name="Old Mill Road")
    n.edge("fuelJ", "bJ", via=[(650, 200)], kind="country", name="Old Mill Road")
    n.edge("bJ", "hwE", via=[(1200, 205)], kind="country", name="Old Mill Road")
    n.edge("hwE", "pE", via=[(1800, 200), (2050, 185), (H - 60, 200)], kind="country", name="Old Mill Road")
    # Town grid.
    for i, x in enumerate(xs):
        for j, z in enumerate(zs):
            if i + 1 < len(xs):
                n.edge(("t", x, z), ("t", xs[i + 1], z), kind="street", name="Market Street" if j == 1 else "")
            if j + 1 < len(zs):
                n.edge(("t", x, z), ("t", x, zs[j + 1]), kind="street")
    # Yard spur from the town's west street, fuel station spur off road A.
    n.node("yardGate", -1100, 318)
    n.node("yardJ", -1100, 200)
    # Split the road A stretch west of town at the yard turn-off.
    n.edges = [e for e in n.edges if not (e["a"] == "hwW" and e["b"] == ("t", -800, 200))]
    for e in list(n.nodes["hwW"]["edges"]):
        if e[0]["b"] == ("t", -800, 200):
            n.nodes["hwW"]["edges"].remove(e)
    for e in list(n.nodes[("t", -800, 200)]["edges"]):
        if e[0]["a"] == "hwW":
            n.nodes[("t", -800, 200)]["edges"].remove(e)
    n.edge("hwW", "yardJ", via=[(-1300, 200)], kind="country", name="Old Mill Road")
    n.edge("yardJ", ("t", -800, 200), via=[(-950, 200)], kind="country", name="Old Mill Road")
    n.edge("yardJ", "yardGate", via=[(-1100, 260)], kind="street", name="Depot Lane")
    n.node("fuelEnd", 400, 120)
    n.edge("fuelJ", "fuelEnd", kind="street", name="")
    # Country road B (south-north), winding, crossing the highway twice and road A once.
    n.node("pS", 900, -H, portal="pN"); n.node("pN", 900, H, portal="pS")
    n.edge("pS", "hwS", via=[(900, -H + 60), (860, -1950), (900, -1700)], kind="country", name="Quarry Road")
    n.edge("hwS", "bJ", via=[(900, -1300), (1050, -900), (820, -420), (900, -100)], kind="country", name="Quarry Road")
    n.edge("bJ", "hwN", via=[(900, 500), (1020, 900), (900, 1300)], kind="country", name="Quarry Road")
    n.edge("hwN", "pN", via=[(900, 1700), (960, 1950), (900, H - 60)], kind="country", name="Quarry Road")
    n.build()

    m.lake("Mirror Lake", 150, -900, 560, 380)
    m.lake("Heron Pond", -1000, 1050, 300, 240)
    spawn = yard_at(m, -1100, 400)
    m.road_occupancy()
    m.lot("Fuel forecourt", 400, 95, 60, 40)
    m.fuel.append({"name": "Greenvale Fuel", "position": v3(400, 95, ROAD_Y), "yaw": 0.0,
                   "pumps": [v3(385, 95, ROAD_Y), v3(400, 95, ROAD_Y), v3(415, 95, ROAD_Y)],
                   "refuelZone": {"center": [0, 2, 0], "size": [50, 4, 30]}})
    m.building("fuel-canopy", 400, 95, 0.0, 44, 6, 14, "#f0f0f0", force=True)
    m.building("shop", 400, 68, 0.0, 20, 5, 10, "#d23c2c", force=True)
    m.destination("Town Market", -575, 236, 0.0)
    m.destination("Harbour Depot", 1720, 236, 0.0)
    m.destination("North Farm", 1010, 1960, 90.0)
    m.destination("South Quarry", 810, -1960, 270.0)
    m.destination("Lakeside Mill", 200, -1536, 0.0)
    m.destination("West Timber Yard", -1900, 236, 0.0)
    m.town_blocks(xs, zs)
    m.street_lights({"street"}, 38.0)
    m.street_lights({"highway"}, 60.0)
    # Farms and scattered houses along the country roads.
    for _ in range(70):
        x, z = m.rng.uniform(-2100, 2100), m.rng.uniform(-2100, 2100)
        m.building(m.rng.choice(["house", "barn", "silo"]), x, z, m.rng.choice([0, 90, 180, 270]),
                   m.rng.uniform(10, 18), m.rng.uniform(5, 9), m.rng.uniform(10, 16), m.rng.choice(["#c44536", "#e8dcc0", "#7f6a55"]))
    m.patch("dirt", 810, -1935, 140, 90, 270.0, "#8a7558")  # quarry spoil round the South Quarry lot
    m.patch("dirt", 1010, 1935, 90, 70, 90.0, "#7d6a50")    # the farmyard
    m.fields(110, -2150, -2150, 2150, 2150, FIELDS)
    m.woods(70, 70, -H, -H, H, H, WOOD_MIXES)
    m.forest(2600, -H, -H, H, H)
    m.sign("Greenvale", "town", -860, 186, 90.0)
    m.sign("Greenvale", "town", -140, 214, 270.0)
    m.sign("60", "speed", -1480, 230, 0.0)
    m.sign("Fuel", "fuel", 370, 186, 90.0)
    m.sign("Depot", "yard", -1086, 214, 0.0)
    m.cameras.append(camera("town-junction", (-494, 6, 440), (-500, 1.0, 505)))
    m.cameras.append(camera("highway", (1540, 10, -400), (1500, 0, -200)))
    m.cameras.append(camera("lake", (150, 25, -620), (150, 0, -900)))
    m.cameras.append(camera("edge-east", (H - 40, 10, 230), (H, 0, 200)))
    return m.to_json(spawn)


# ---------------------------------------------------------------------------------------------------------
def map1():
    size = 7200.0
    m = MapBuilder(1, "Harbour City", size, False, 7200)
    n = m.net
    step = 200
    g = list(range(-1200, 1201, step))
    avenue = {-1200, -600, 0, 600, 1200}
    for x in g:
        for z in g:
            n.node(("c", x, z), x, z)
    for i, x in enumerate(g):
        for j, z in enumerate(g):
            if i + 1 < len(g):
                big = z in avenue
                n.edge(("c", x, z), ("c", g[i + 1], z), lanes=2 if big else 1, kind="avenue" if big else "street")
            if j + 1 < len(g):
                big = x in avenue
                n.edge(("c", x, z), ("c", x, g[j + 1]), lanes=2 if big else 1, kind="avenue" if big else "street")
    # Ring road: eight junctions, arcs between them.
    R = 2400.0
    ring = []
    for k in range(8):
        a = math.radians(k * 45)
        ring.append(n.node(("r", k), R * math.sin(a), R * math.cos(a)))
    for k in range(8):
        a0, a1 = math.radians(k * 45), math.radians((k + 1) * 45)
        via = [(R * math.sin(a0 + (a1 - a0) * f), R * math.cos(a0 + (a1 - a0) * f)) for f in (0.25, 0.5, 0.75)]
        n.edge(("r", k), ("r", (k + 1) % 8), via=via, lanes=2, kind="highway", median=3.0, name="Ring Road")
    # Radials: N, E, S, W along the avenues; diagonals from the grid corners.
    n.node("fuelJ", 0, -1800)
    n.node("fuelEnd", 130, -1800)
    radial = {0: ("c", 0, 1200), 2: ("c", 1200, 0), 4: "fuelJ", 6: ("c", -1200, 0),
              1: ("c", 1200, 1200), 3: ("c", 1200, -1200), 5: ("c", -1200, -1200), 7: ("c", -1200, 1200)}
    for k, c in radial.items():
        n.edge(c, ("r", k), lanes=2, kind="avenue", name="Radial %d" % k)
    n.edge(("c", 0, -1200), "fuelJ", lanes=2, kind="avenue", name="Radial 4")
    n.edge("fuelJ", "fuelEnd", kind="street")
    # Industrial zone east of the ring.
    ix, iz = [2750, 3000, 3250], [-600, -300, 0]
    for x in ix:
        for z in iz:
            n.node(("i", x, z), x, z)
    for a, x in enumerate(ix):
        for b, z in enumerate(iz):
            if a + 1 < len(ix):
                n.edge(("i", x, z), ("i", ix[a + 1], z), kind="street", name="Dock Road")
            if b + 1 < len(iz):
                n.edge(("i", x, z), ("i", x, iz[b + 1]), kind="street", name="Dock Road")
    n.node("ringE2", R * math.sin(math.radians(100)), R * math.cos(math.radians(100)))
    # Split the ring arc 2->3 at 100 degrees for the industrial link.
    arc = next(e for e in n.edges if e["a"] == ("r", 2) and e["b"] == ("r", 3))
    n.edges.remove(arc)
    n.nodes[("r", 2)]["edges"] = [t for t in n.nodes[("r", 2)]["edges"] if t[0] is not arc]
    n.nodes[("r", 3)]["edges"] = [t for t in n.nodes[("r", 3)]["edges"] if t[0] is not arc]
    pt = lambda deg: (R * math.sin(math.radians(deg)), R * math.cos(math.radians(deg)))
    n.edge(("r", 2), "ringE2", via=[pt(95)], lanes=2, kind="highway", median=3.0, name="Ring Road")
    n.edge("ringE2", ("r", 3), via=[pt(110), pt(122), pt(134)], lanes=2, kind="highway", median=3.0, name="Ring Road")
    n.edge("ringE2", ("i", 2750, -300), via=[(2560, -380)], kind="street", name="Dock Road")
    n.node("yardGate", 3250, -805)
    n.edge(("i", 3250, -600), "yardGate", kind="street", name="Depot Lane")
    n.build()

    spawn = yard_at(m, 3250, -885, gate_side=1)  # lot just south of the gate
    m.lake("Bay", -2950, 2700, 700, 600)
    m.road_occupancy()
    m.lot("Fuel forecourt", 170, -1800, 40, 60)
    m.fuel.append({"name": "Ring Fuel", "position": v3(170, -1800, ROAD_Y), "yaw": 90.0,
                   "pumps": [v3(170, -1815, ROAD_Y), v3(170, -1800, ROAD_Y), v3(170, -1785, ROAD_Y)],
                   "refuelZone": {"center": [0, 2, 0], "size": [50, 4, 30]}})
    m.building("fuel-canopy", 170, -1800, 90.0, 44, 6, 14, "#f0f0f0", force=True)
    m.destination("Central Mall", 100, 36, 0.0)
    m.destination("Riverside Offices", -900, 836, 0.0)
    m.destination("Container Port", 3040, -436, 90.0)
    m.destination("Steel Works", 3125, 36, 0.0)
    m.destination("Market Hall", -500, -564, 0.0)
    m.destination("Airport Cargo", -1429, -1471, 45.0)
    m.town_blocks(g, g, tall=True)
    for x in ix[:-1]:
        for z in iz[:-1]:
            m.building("warehouse", x + 125, z + 150, 0.0, 140, 14, 70, m.rng.choice(["#9aa3a8", "#b8a88a", "#7f8c8d"]))
    industry(m, ix, iz)
    suburbs(m, R)
    m.street_lights({"street", "avenue"}, 40.0)
    m.street_lights({"highway"}, 60.0)
    m.fields(120, -3500, -3500, 3500, 3500, FIELDS)
    m.woods(80, 80, -3500, -3500, 3500, 3500, WOOD_MIXES)
    m.forest(2500, -3500, -3500, 3500, 3500)
    m.sign("Harbour City", "town", 0, 1300, 180.0)
    m.sign("Docks", "town", 2650, -330, 90.0)
    ring_at = lambda deg, r, y: (r * math.sin(math.radians(deg)), y, r * math.cos(math.radians(deg)))
    m.cameras.append(camera("ring-road", ring_at(113.0, 2445.0, 24.0), ring_at(93.0, 2385.0, 0.0), lighting="dusk"))
    m.cameras.append(camera("downtown", (30, 25, 60), (200, 5, 200)))
    return m.to_json(spawn)


def industry(m, ix, iz):
    """Tanks, a chimney, container stacks and sheds round the docks and along the link to the ring."""
    greys = ["#9aa3a8", "#b8a88a", "#7f8c8d", "#a7a39a"]
    for k, (x, z) in enumerate([(2880, -150), (3120, -470), (3380, -150)]):
        for j in range(4):
            m.building("tank", x + (j % 2) * 24, z + (j // 2) * 24, 0.0, 18, m.rng.uniform(11, 17), 18, "#c9ccce")
    m.building("chimney", 3320, 80, 0.0, 4, 46, 4, "#8c6f62")
    m.building("chimney", 3334, 80, 0.0, 3.4, 38, 3.4, "#8c6f62")
    for k in range(8):
        m.building("containers", 2900 + (k % 4) * 16, -540 + (k // 4) * 30, 0.0, 6.0, 2.6 * m.rng.choice([1, 2, 3]),
                   25.0, "#ffffff")
    for x in range(2450, 3500, 70):
        for z in (-720, -450, -250, 110, 190):
            m.building("warehouse", x + m.rng.uniform(-10, 10), z, m.rng.choice([0.0, 90.0]), m.rng.uniform(30, 52),
                       m.rng.uniform(8, 14), m.rng.uniform(22, 34), m.rng.choice(greys))
    for x, z in ((2480, -300), (2620, -470), (2640, -230)):
        if m.occ.clear(x, z, 22):
            m.lot("Truck park", x, z, 40, 25, 0.0, "parking")


def suburbs(m, ring):
    """Homes, flats and retail boxes between the city grid and the ring road, kept near the roads so
    every stretch of road has something beside it."""
    near = Occupancy(60.0)
    for (x, z), hw in m.net.samples():
        near.add_circle(x, z, hw + 95.0)
    flats = ["#d9c7a7", "#c98e6d", "#e8e1d1", "#9fb1bd", "#b55d4c", "#d4b36a", "#c4c0bb"]
    step = 46.0
    y = -ring - 400
    while y < ring + 400:
        x = -ring - 400
        while x < ring + 400:
            px, pz = x + m.rng.uniform(-8, 8), y + m.rng.uniform(-8, 8)
            x += step
            r = math.hypot(px, pz)
            if r < 1320 or r > ring + 380 or near.clear(px, pz, 0.0) or m.rng.random() < 0.25:
                continue
            if abs(r - ring) < 330:
                kind = m.rng.choice(["shop", "warehouse", "office"])
                w, h, d = m.rng.uniform(26, 40), m.rng.uniform(7, 16), m.rng.uniform(20, 30)
            elif m.rng.random() < 0.55:
                kind, w, h, d = "house", m.rng.uniform(11, 15), m.rng.uniform(5, 7), m.rng.uniform(9, 12)
            else:
                kind, w, h, d = "office", m.rng.uniform(18, 28), m.rng.uniform(12, 26), m.rng.uniform(14, 20)
            yaw = round(math.degrees(math.atan2(px, pz)) / 45.0) * 45.0
            m.building(kind, px, pz, yaw, w, h, d, m.rng.choice(flats))
        y += step
