"""Keeping scenery apart: a coarse grid of things already placed (roads, lots, water, buildings)."""
import math


class Occupancy:
    def __init__(self, cell=40.0):
        self.cell = cell
        self.grid = {}

    def _key(self, x, z): return (int(math.floor(x / self.cell)), int(math.floor(z / self.cell)))

    def add_circle(self, x, z, r):
        item = ("c", x, z, r)
        self._insert(item, x - r, z - r, x + r, z + r)

    def add_box(self, x, z, hx, hz, yaw_deg=0.0):
        # Stored as its bounding circle plus the box itself for exact tests.
        c, s = math.cos(math.radians(yaw_deg)), math.sin(math.radians(yaw_deg))
        item = ("b", x, z, hx, hz, c, s)
        r = math.hypot(hx, hz)
        self._insert(item, x - r, z - r, x + r, z + r)

    def _insert(self, item, x0, z0, x1, z1):
        k0, k1 = self._key(x0, z0), self._key(x1, z1)
        for i in range(k0[0], k1[0] + 1):
            for j in range(k0[1], k1[1] + 1):
                self.grid.setdefault((i, j), []).append(item)

    def clear(self, x, z, r):
        """True when a circle of radius r at (x, z) touches nothing placed."""
        k0, k1 = self._key(x - r, z - r), self._key(x + r, z + r)
        for i in range(k0[0], k1[0] + 1):
            for j in range(k0[1], k1[1] + 1):
                for item in self.grid.get((i, j), ()):
                    if item[0] == "c":
                        if math.hypot(x - item[1], z - item[2]) < r + item[3]:
                            return False
                    else:
                        _, bx, bz, hx, hz, c, s = item
                        dx, dz = x - bx, z - bz
                        # Into the box's frame (yaw turns +z towards +x).
                        lx, lz = dx * c - dz * s, dx * s + dz * c
                        qx, qz = max(abs(lx) - hx, 0.0), max(abs(lz) - hz, 0.0)
                        if math.hypot(qx, qz) < r:
                            return False
        return True
