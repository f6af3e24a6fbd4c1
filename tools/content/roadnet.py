"""Road networks as graphs of junctions and two-way roads, turned into traffic lanes.

Ground plane is x (east) / z (north), y up. A car faces +z with no rotation and a positive yaw turns it
right, so the right-hand side of a heading (dx, dz) is (dz, -dx). Traffic keeps to the right.
"""
import math

LANE_WIDTH = 3.5
ROAD_Y = 0.05  # road surface sits just above the ground plane


def add(a, b): return (a[0] + b[0], a[1] + b[1])
def sub(a, b): return (a[0] - b[0], a[1] - b[1])
def mul(a, s): return (a[0] * s, a[1] * s)
def dot(a, b): return a[0] * b[0] + a[1] * b[1]
def cross(a, b): return a[0] * b[1] - a[1] * b[0]
def length(a): return math.hypot(a[0], a[1])


def norm(a):
    l = length(a)
    return (a[0] / l, a[1] / l) if l > 1e-9 else (0.0, 1.0)


def right_of(h): return (h[1], -h[0])


def cubic(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(u * u * u * p0[i] + 3 * u * u * t * p1[i] + 3 * u * t * t * p2[i] + t * t * t * p3[i]
                 for i in range(len(p0)))


def cubic_d(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(3 * u * u * (p1[i] - p0[i]) + 6 * u * t * (p2[i] - p1[i]) + 3 * t * t * (p3[i] - p2[i])
                 for i in range(len(p0)))


def split_cubic(p, t):
    """de Casteljau: the two halves of cubic p at t."""
    p0, p1, p2, p3 = p
    lerp = lambda a, b: tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))
    a, b, c = lerp(p0, p1), lerp(p1, p2), lerp(p2, p3)
    d, e = lerp(a, b), lerp(b, c)
    f = lerp(d, e)
    return (p0, a, d, f), (f, e, c, p3)


def cubic_length(p, n=24):
    total, prev = 0.0, p[0]
    for i in range(1, n + 1):
        q = cubic(*p, i / n)
        total += length(sub(q, prev))
        prev = q
    return total


def quat_facing(d3):
    """Rotation whose +z is along d3 with no roll, as [x, y, z, w]."""
    l = math.sqrt(sum(c * c for c in d3))
    if l < 1e-9:
        return [0.0, 0.0, 0.0, 1.0]
    f = [c / l for c in d3]
    up = [0.0, 0.0, 1.0] if abs(f[1]) > 0.999 else [0.0, 1.0, 0.0]
    r = [up[1] * f[2] - up[2] * f[1], up[2] * f[0] - up[0] * f[2], up[0] * f[1] - up[1] * f[0]]
    rl = math.sqrt(sum(c * c for c in r))
    r = [c / rl for c in r]
    u = [f[1] * r[2] - f[2] * r[1], f[2] * r[0] - f[0] * r[2], f[0] * r[1] - f[1] * r[0]]
    # Columns r, u, f; standard matrix-to-quaternion.
    m00, m01, m02 = r[0], u[0], f[0]
    m10, m11, m12 = r[1], u[1], f[1]
    m20, m21, m22 = r[2], u[2], f[2]
    tr = m00 + m11 + m22
    if tr > 0:
        s = math.sqrt(tr + 1.0) * 2
        w, x, y, z = 0.25 * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s
    elif m00 > m11 and m00 > m22:
        s = math.sqrt(1.0 + m00 - m11 - m22) * 2
        w, x, y, z = (m21 - m12) / s, 0.25 * s, (m01 + m10) / s, (m02 + m20) / s
    elif m11 > m22:
        s = math.sqrt(1.0 + m11 - m00 - m22) * 2
        w, x, y, z = (m02 - m20) / s, (m01 + m10) / s, 0.25 * s, (m12 + m21) / s
    else:
        s = math.sqrt(1.0 + m22 - m00 - m11) * 2
        w, x, y, z = (m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25 * s
    if w < 0:
        w, x, y, z = -w, -x, -y, -z
    return [round(x, 5), round(y, 5), round(z, 5), round(w, 5)]


class Lane:
    def __init__(self, p0, p1, p2, p3, controls):
        self.p = (p0, p1, p2, p3)  # 2D points; p1/p2 ignored for straight lanes
        self.controls = controls
        self.joints = []
        self.wait = False
        self.dont_wait = False
        self.marks = None  # (left, right) paint for edge lanes; None on connectors

    def point3(self, q): return [round(q[0], 3), ROAD_Y, round(q[1], 3)]

    def heading_end(self):
        return norm(sub(self.p[3], self.p[2])) if self.controls else norm(sub(self.p[3], self.p[0]))

    def to_json(self):
        p0, p1, p2, p3 = self.p
        controls = [] if self.controls == 0 else [self.point3(p1), self.point3(p2)][: self.controls]
        pts3 = [(p[0], ROAD_Y, p[1]) for p in self.p]
        dirs = []
        for k in range(6):
            t = k / 5
            if self.controls == 2:
                d = cubic_d(*pts3, t)
            elif self.controls == 1:
                a, b, c = pts3[0], pts3[1], pts3[3]
                d = tuple(2 * (1 - t) * (b[i] - a[i]) + 2 * t * (c[i] - b[i]) for i in range(3))
            else:
                d = tuple(pts3[3][i] - pts3[0][i] for i in range(3))
            dirs.append(quat_facing(d))
        out = {"start": self.point3(p0), "end": self.point3(p3), "controls": controls,
               "joints": [list(j) for j in self.joints], "dirs": dirs}
        if self.wait:
            out["waitForClearIntersection"] = True
        if self.dont_wait:
            out["dontWaitForThisLane"] = True
        if self.marks:
            out["paint"] = {"left": self.marks[0], "right": self.marks[1]}
        return out


class Network:
    def __init__(self):
        self.nodes = {}  # id -> dict(pos, portal, setback)
        self.edges = []
        self.roads = []  # dict(kind, intersection, lanes: [Lane], edge)
        self.pads = []   # junction surfaces

    def node(self, nid, x, z, portal=None):
        self.nodes[nid] = {"pos": (float(x), float(z)), "portal": portal, "edges": []}
        return nid

    def edge(self, a, b, via=(), lanes=1, kind="street", median=0.0, name=""):
        e = {"a": a, "b": b, "via": [tuple(map(float, v)) for v in via], "lanes": lanes, "kind": kind,
             "median": median, "name": name, "pieces": []}
        self.edges.append(e)
        self.nodes[a]["edges"].append((e, "a"))
        self.nodes[b]["edges"].append((e, "b"))
        return e

    def half_width(self, e): return e["median"] / 2 + e["lanes"] * LANE_WIDTH

    def setback(self, nid):
        n = self.nodes[nid]
        if n["portal"]:
            return 0.0
        widest = max(self.half_width(e) for e, _ in n["edges"])
        if len(n["edges"]) == 1:
            return 6.0
        return widest + 5.0

    # ---- building -------------------------------------------------------------------------------------
    def build(self, max_piece=160.0):
        for e in self.edges:
            self._build_edge(e, max_piece)
        for nid in self.nodes:
            self._build_node(nid)
        return self

    def _build_edge(self, e, max_piece):
        a, b = self.nodes[e["a"]]["pos"], self.nodes[e["b"]]["pos"]
        pts = [a] + e["via"] + [b]
        pts[0] = add(a, mul(norm(sub(pts[1], a)), self.setback(e["a"])))
        pts[-1] = sub(b, mul(norm(sub(b, pts[-2])), self.setback(e["b"])))
        n = len(pts)
        tang = []
        for i in range(n):
            if i == 0:
                t = sub(pts[1], pts[0])
            elif i == n - 1:
                t = sub(pts[-1], pts[-2])
            else:
                # Catmull-Rom, with the tangent kept no longer than the shorter neighbour span so
                # sharp corners do not overshoot.
                t = mul(sub(pts[i + 1], pts[i - 1]), 0.5)
                lim = min(length(sub(pts[i + 1], pts[i])), length(sub(pts[i], pts[i - 1])))
                if length(t) > lim:
                    t = mul(norm(t), lim)
            tang.append(t)
        # Ends run straight into their junctions.
        tang[0] = mul(norm(tang[0]), length(sub(pts[1], pts[0])))
        tang[-1] = mul(norm(tang[-1]), length(sub(pts[-1], pts[-2])))
        pieces = []
        for i in range(n - 1):
            p = (pts[i], add(pts[i], mul(tang[i], 1 / 3)), sub(pts[i + 1], mul(tang[i + 1], 1 / 3)), pts[i + 1])
            pieces.extend(self._split(p, max_piece))
        e["pieces"] = pieces
        e["roads"] = []
        for piece in pieces:
            road = {"kind": e["kind"], "intersection": -1, "lanes": [], "name": e["name"]}
            straight = abs(cross(norm(sub(piece[3], piece[0])), norm(sub(piece[1], piece[0])))) < 1e-4 and \
                abs(cross(norm(sub(piece[3], piece[0])), norm(sub(piece[3], piece[2])))) < 1e-4
            for direction in ("ab", "ba"):
                q = piece if direction == "ab" else tuple(reversed(piece))
                h0, h3 = norm(sub(q[1], q[0])), norm(sub(q[3], q[2]))
                for k in range(e["lanes"]):
                    off = e["median"] / 2 + (k + 0.5) * LANE_WIDTH
                    lane = Lane(add(q[0], mul(right_of(h0), off)), add(q[1], mul(right_of(h0), off)),
                                add(q[2], mul(right_of(h3), off)), add(q[3], mul(right_of(h3), off)),
                                0 if straight else 2)
                    inner = ("median" if e["median"] > 0 else "centre") if k == 0 else "lane"
                    lane.marks = (inner, "edge" if k == e["lanes"] - 1 else "none")
                    lane.dir, lane.k = direction, k
                    road["lanes"].append(lane)
            e["roads"].append(len(self.roads))
            self.roads.append(road)
        # Chain lanes piece to piece.
        for i in range(len(pieces) - 1):
            r0, r1 = e["roads"][i], e["roads"][i + 1]
            for k in range(e["lanes"]):
                self._join((r0, k), (r1, k))
                self._join((r1, e["lanes"] + k), (r0, e["lanes"] + k))

    def _split(self, p, max_piece):
        if cubic_length(p) <= max_piece:
            return [p]
        a, b = split_cubic(p, 0.5)
        return self._split(a, max_piece) + self._split(b, max_piece)

    def _join(self, frm, to):
        self.roads[frm[0]]["lanes"][frm[1]].joints.append(to)

    def lane(self, addr): return self.roads[addr[0]]["lanes"][addr[1]]

    def approaches(self, nid):
        """Per incident edge: lanes arriving, lanes leaving, outward heading at the node."""
        out = []
        for e, end in self.nodes[nid]["edges"]:
            n = e["lanes"]
            if end == "a":
                road = e["roads"][0]
                arriving = [(road, n + k) for k in range(n)]
                leaving = [(road, k) for k in range(n)]
                heading = norm(sub(e["pieces"][0][1], e["pieces"][0][0]))
            else:
                road = e["roads"][-1]
                arriving = [(road, k) for k in range(n)]
                leaving = [(road, n + k) for k in range(n)]
                p = e["pieces"][-1]
                heading = norm(sub(p[2], p[3]))
            out.append({"edge": e, "arriving": arriving, "leaving": leaving, "out": heading})
        return out

    def _connector(self, frm, to):
        a, b = self.lane(frm), self.lane(to)
        p0, p3 = a.p[3], b.p[0]
        d = length(sub(p3, p0))
        hin = a.heading_end()
        hout = norm(sub(b.p[1], b.p[0])) if b.controls else norm(sub(b.p[3], b.p[0]))
        if abs(cross(hin, hout)) < 1e-3 and dot(hin, hout) > 0 and abs(cross(hin, norm(sub(p3, p0)))) < 1e-3:
            return Lane(p0, p0, p3, p3, 0)
        reach = max(d * 0.45, 4.0) if dot(hin, hout) > -0.5 else max(d * 1.2, 8.0)
        return Lane(p0, add(p0, mul(hin, reach)), sub(p3, mul(hout, reach)), p3, 2)

    def _build_node(self, nid):
        node = self.nodes[nid]
        aps = self.approaches(nid)
        if node["portal"]:
            other = self.approaches(node["portal"])[0]
            mine = aps[0]
            for k, frm in enumerate(mine["arriving"]):
                self._join(frm, other["leaving"][min(k, len(other["leaving"]) - 1)])
            return
        pairs = []  # (from, to, turn)
        if len(aps) == 1:
            ap = aps[0]
            n = len(ap["arriving"])
            for k in range(n):
                pairs.append((ap["arriving"][k], ap["leaving"][k], "uturn"))
        else:
            for i, ai in enumerate(aps):
                hin = mul(ai["out"], -1)
                for j, aj in enumerate(aps):
                    if i == j:
                        continue
                    hout = aj["out"]
                    ang = math.degrees(math.atan2(cross(hin, hout), dot(hin, hout)))
                    if len(aps) == 2 or abs(ang) < 35:
                        turn = "straight"
                    elif abs(ang) > 160:
                        continue
                    else:
                        turn = "left" if ang > 0 else "right"
                    nin, nout = len(ai["arriving"]), len(aj["leaving"])
                    if turn == "straight" and len(aps) >= 3:
                        # Junctions are where traffic changes lanes: each lane may go on in any lane,
                        # otherwise an inner lane of a multi-lane loop never meets a turn-off.
                        for fk in range(nin):
                            for tk in range(nout):
                                pairs.append((ai["arriving"][fk], aj["leaving"][tk], turn))
                    elif turn == "straight":
                        for k in range(max(nin, nout)):
                            pairs.append((ai["arriving"][min(k, nin - 1)], aj["leaving"][min(k, nout - 1)], turn))
                    elif turn == "right":
                        pairs.append((ai["arriving"][nin - 1], aj["leaving"][nout - 1], turn))
                    else:
                        pairs.append((ai["arriving"][0], aj["leaving"][0], turn))
            # Every lane must be left and entered somehow.
            used_from = {p[0] for p in pairs}
            used_to = {p[1] for p in pairs}
            for ai in aps:
                for frm in ai["arriving"]:
                    if frm not in used_from:
                        aj = min((a for a in aps if a is not ai), key=lambda a: -dot(mul(ai["out"], -1), a["out"]))
                        pairs.append((frm, aj["leaving"][-1], "right"))
                for to in ai["leaving"]:
                    if to not in used_to:
                        aj = min((a for a in aps if a is not ai), key=lambda a: -dot(mul(a["out"], -1), ai["out"]))
                        pairs.append((aj["arriving"][-1], to, "right"))
        junction = len(aps) >= 3
        road = {"kind": "junction" if junction else "bend", "intersection": -1, "lanes": [], "name": ""}
        if junction:
            road["intersection"] = sum(1 for r in self.roads if r["intersection"] >= 0)
        rid = len(self.roads)
        seen = set()
        for frm, to, turn in pairs:
            if (frm, to) in seen:
                continue
            seen.add((frm, to))
            c = self._connector(frm, to)
            if junction:
                if turn == "right":
                    c.dont_wait = True
                else:
                    c.wait = True
            c.joints.append(to)
            self._join(frm, (rid, len(road["lanes"])))
            road["lanes"].append(c)
        self.roads.append(road)
        if not node["portal"]:
            widest = max(self.half_width(ap["edge"]) for ap in aps)
            self.pads.append({"center": [round(node["pos"][0], 3), ROAD_Y, round(node["pos"][1], 3)],
                              "radius": round(self.setback(nid) + (6.0 if len(aps) == 1 else 1.0), 2),
                              "kind": self.edges_kind(aps), "halfWidth": widest})

    def edges_kind(self, aps):
        kinds = [ap["edge"]["kind"] for ap in aps]
        for k in ("highway", "avenue", "country", "street"):
            if k in kinds:
                return k
        return kinds[0]

    # ---- queries for placing scenery --------------------------------------------------------------------
    def samples(self, step=12.0):
        """Points along every edge centreline with their half width, for keeping scenery off the road."""
        for e in self.edges:
            hw = self.half_width(e)
            for p in e["pieces"]:
                n = max(2, int(cubic_length(p) / step) + 1)
                for i in range(n + 1):
                    yield cubic(*p, i / n), hw
        for pad in self.pads:
            yield (pad["center"][0], pad["center"][2]), pad["radius"]

    def edge_lanes(self, kinds):
        for road in self.roads:
            if road["kind"] in kinds:
                for lane in road["lanes"]:
                    yield road, lane

    def to_json(self):
        roads = []
        for r in self.roads:
            roads.append({"kind": r["kind"], "intersectionId": r["intersection"], "name": r["name"],
                          "lanes": [l.to_json() for l in r["lanes"]]})
        return roads
