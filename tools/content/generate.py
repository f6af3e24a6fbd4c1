#!/usr/bin/env python3
"""Writes every content file of the game into content/ (or --out). Deterministic: the same script
always writes the same bytes, so the generated files are committed next to it."""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import catalogues  # noqa: E402
import maps  # noqa: E402
import screens  # noqa: E402


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, separators=(",", ":"), sort_keys=False)
        f.write("\n")
    print("wrote", path, os.path.getsize(path), "bytes")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "content")))
    out = parser.parse_args().out
    m0, m1 = maps.map0(), maps.map1()
    write(os.path.join(out, "maps", "map0.json"), m0)
    write(os.path.join(out, "maps", "map1.json"), m1)
    write(os.path.join(out, "physics_layers.json"), catalogues.layers())
    write(os.path.join(out, "controls", "draw_distances.json"), catalogues.draw_distances())
    write(os.path.join(out, "trucks.json"), catalogues.trucks())
    write(os.path.join(out, "trailers.json"), catalogues.trailers())
    write(os.path.join(out, "traffic_cars.json"), catalogues.traffic_cars())
    dests = {m["id"]: [d["name"] for d in m["destinations"]] for m in (m0, m1)}
    write(os.path.join(out, "missions.json"), catalogues.missions(dests))
    write(os.path.join(out, "screens", "options.json"), screens.options_screen())
    write(os.path.join(out, "manifest.json"), {
        "schemaVersion": 1, "maps": ["maps/map0.json", "maps/map1.json"],
        "physicsLayers": "physics_layers.json", "trucks": "trucks.json", "trailers": "trailers.json",
        "trafficCars": "traffic_cars.json", "missions": "missions.json"})


if __name__ == "__main__":
    main()
