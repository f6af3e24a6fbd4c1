#!/usr/bin/python3
"""Makes the sample house-ad catalogue: adverts for the studio's own imaginary games, drawn here from
shapes and text (no third-party pictures), as still PNG and JPEG files and animated PNGs.

    /usr/bin/python3 tools/houseads/make_sample_catalogue.py [OUTDIR]   (default: tools/houseads/sample_catalogue)
    /usr/bin/python3 tools/houseads/make_sample_catalogue.py --bench-apng FILE   (30 frames of 512x512)

Serve it with `haulvane houseads serve OUTDIR`. The catalogue files' links carry "{server}", which the
server replaces with its own host and port.
"""
import json
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
UPDATE_TIME = 1766620800  # fixed, so regenerating gives the same catalogue

# (slot id, ad id, title, tag line, package, colours, kind): kind is "png", "jpg" or "apng".
GAMES = [
    ("1a", 101, "Orbit Garden", "Grow plants in zero g", "com.torvik.orbitgarden", ((24, 60, 120), (120, 220, 160)), "png"),
    ("1b", 102, "Tidewater Ferry", "Run the harbour line", "com.torvik.tidewaterferry", ((10, 90, 110), (250, 210, 90)), "apng"),
    ("1c", 103, "Pocket Lighthouse", "Keep the light burning", "com.torvik.pocketlighthouse", ((40, 30, 70), (255, 230, 120)), "jpg"),
    ("1d", 104, "Copperline Rails", "Build a mountain railway", "com.torvik.copperlinerails", ((110, 50, 20), (230, 160, 90)), "png"),
    ("1e", 105, "Glacier Post", "Deliver mail on skis", "com.torvik.glacierpost", ((200, 230, 250), (30, 80, 140)), "apng"),
    ("2a", 201, "Haulvane Simulator", "Haul it. Park it. Get paid.", "com.haulvane.simulator", ((60, 60, 60), (250, 180, 40)), "png"),
    ("2b", 202, "Orbit Garden", "Grow plants in zero g", "com.torvik.orbitgarden", ((24, 60, 120), (120, 220, 160)), "png"),
    ("2c", 203, "Copperline Rails", "Build a mountain railway", "com.torvik.copperlinerails", ((110, 50, 20), (230, 160, 90)), "apng"),
]
SIZES = {"1": (512, 512), "2": (256, 512)}
CATALOGUES = [1, 4]  # primary server (maker's own package ids) and secondary


def font(size):
    try:
        return ImageFont.truetype(FONT, size)
    except OSError:
        return ImageFont.load_default()


def draw_frame(size, title, tag, colours, phase):
    w, h = size
    back, accent = colours
    im = Image.new("RGBA", size, back + (255,))
    d = ImageDraw.Draw(im)
    # A soft sun or moon that moves with the phase, and rolling hills.
    cx = int(w * (0.2 + 0.6 * (0.5 + 0.5 * math.sin(phase * 2 * math.pi))))
    d.ellipse((cx - w // 8, h // 6, cx + w // 8, h // 6 + w // 4), fill=accent + (255,))
    for i in range(3):
        y = int(h * (0.55 + 0.1 * i))
        shade = tuple(max(0, min(255, int(c * (0.5 + 0.2 * i)))) for c in accent)
        d.polygon([(0, h), (0, y), (w // 3, y - h // 12), (2 * w // 3, y + h // 20), (w, y - h // 16), (w, h)],
                  fill=shade + (255,))
    d.rectangle((0, int(h * 0.78), w, h), fill=(0, 0, 0, 150))
    d.text((w // 2, int(h * 0.84)), title, font=font(max(14, w // 11)), fill=(255, 255, 255, 255), anchor="mm")
    d.text((w // 2, int(h * 0.93)), tag, font=font(max(10, w // 24)), fill=(230, 230, 230, 255), anchor="mm")
    return im


def write_ad(uploads, slot_id, title, tag, colours, kind):
    size = SIZES[slot_id[0]]
    still = draw_frame(size, title, tag, colours, 0.0)
    names = {}
    if kind == "jpg":
        name = slot_id + ".jpg"
        still.convert("RGB").save(os.path.join(uploads, name), quality=88)
        names["imgurl"] = name
    else:
        name = slot_id + ".png"
        still.save(os.path.join(uploads, name), optimize=True)
        names["imgurl"] = name
    if kind == "apng":
        frames = [draw_frame(size, title, tag, colours, i / 24.0) for i in range(24)]
        name = slot_id + "_animated.png"
        # Frames after the first are stored as changed regions blended over the canvas, the way
        # animation tools write them.
        frames[0].save(os.path.join(uploads, name), save_all=True, append_images=frames[1:], duration=80,
                       loop=0, disposal=0, blend=1, optimize=False)
        names["animated_imgurl"] = name
    return names


def write_bench_apng(path):
    frames = []
    for i in range(30):
        im = draw_frame((512, 512), "Glacier Post", "Deliver mail on skis", ((200, 230, 250), (30, 80, 140)), i / 30.0)
        ImageDraw.Draw(im).text((16, 16), "%02d" % (i + 1), font=font(28), fill=(20, 20, 20, 255))
        frames.append(im)
    frames[0].save(path, save_all=True, append_images=frames[1:], duration=50, loop=0, disposal=0, blend=1)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--bench-apng":
        write_bench_apng(sys.argv[2])
        return
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "sample_catalogue")
    uploads = os.path.join(out, "uploads", "adverts")
    os.makedirs(uploads, exist_ok=True)
    os.makedirs(os.path.join(out, "ad"), exist_ok=True)
    slots = []
    for slot_id, ad_id, title, tag, package, colours, kind in GAMES:
        names = write_ad(uploads, slot_id, title, tag, colours, kind)
        base = "https://{server}/uploads/adverts/"
        slots.append({
            "slotid": slot_id,
            "adid": ad_id,
            "updatetime": UPDATE_TIME,
            "active": True,
            "adurl": "https://play.google.com/store/apps/details?id=" + package,
            "imgurl": base + names["imgurl"],
            "animated_imgurl": base + names["animated_imgurl"] if "animated_imgurl" in names else "",
        })
    for number in CATALOGUES:
        with open(os.path.join(out, "ad", "%d.json" % number), "w") as f:
            json.dump({"slots": slots}, f, indent=2)
            f.write("\n")
    print("sample catalogue in", out)


if __name__ == "__main__":
    main()
