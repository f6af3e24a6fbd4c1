"""Trucks, trailers with their cargo, traffic car models, missions and physics layers."""

SCHEMA = 1

# Layer numbers are fixed once saves and scenes refer to them. Impact damage to cargo counts hits
# from layers 8 (traffic), 9 (solid scenery) and 15 (loose roadside props).
LAYERS = [
    (0, "Default"), (1, "TransparentFX"), (2, "Ignore Raycast"), (4, "Water"), (5, "UI"),
    (8, "AIVehicles"), (9, "Obstacles"), (10, "Road"), (11, "Bike"), (12, "CargoItems"),
    (13, "Terrain"), (14, "ShowTruckSelectScreen"), (15, "Props"), (16, "DontShowTruckSelectScreen"),
    (17, "DynamicAIVehicles"), (18, "Triggers"),
]
# Pairs that never touch. "*" stands for every layer.
IGNORED_PAIRS = [
    ["UI", "*"], ["ShowTruckSelectScreen", "*"], ["DontShowTruckSelectScreen", "*"],
    ["Water", "Road"], ["Water", "Terrain"], ["Water", "Obstacles"], ["Water", "Props"], ["Water", "Water"],
    ["Triggers", "Road"], ["Triggers", "Terrain"], ["Triggers", "Obstacles"], ["Triggers", "Triggers"],
    ["Triggers", "Props"], ["Triggers", "AIVehicles"],
    ["Road", "Road"], ["Road", "Terrain"], ["Road", "Obstacles"], ["Terrain", "Terrain"],
    ["Terrain", "Obstacles"], ["Obstacles", "Obstacles"],
    # Lane-driven traffic is placed, not simulated; it only needs to meet the player and loose things.
    ["AIVehicles", "AIVehicles"], ["AIVehicles", "Road"], ["AIVehicles", "Terrain"], ["AIVehicles", "Obstacles"],
]


def draw_distances():
    """How far each game camera draws the layers that need not reach its far plane (metres along the
    view); a layer without an entry is drawn to the far plane, an entry without a distance uses 200."""
    return {"schemaVersion": SCHEMA,
            "cameras": {
                # Street furniture and trees thin out well before the horizon, and the loose cargo on a
                # trailer is too small to see past a few hundred metres.
                "Main Camera": [{"layerName": "Props", "renderDistance": 1200},
                                {"layerName": "CargoItems", "renderDistance": 300}]}}


def layers():
    return {"schemaVersion": SCHEMA,
            "layers": [{"number": n, "name": name} for n, name in LAYERS],
            "ignoredCollisions": IGNORED_PAIRS,
            # Traffic (8) and buildings (9) damage the cargo; roadside props (15) fall over instead.
            "impactDamageLayers": [8, 9]}


def trucks():
    # power: maximum drive force (N); topSpeed: m/s; fuelTank: miles on a full tank.
    rows = [
        # name, price, miles, power, top speed, tank, siren, colour, speed%, accel%, handling%, length
        ("Rustbucket 200", 0, 0, 9000, 24.0, 60, "none", "#c8502d", 45, 40, 55, 6.8),
        ("Hauler Standard", 6000, 25, 11500, 27.0, 75, "none", "#2d6fc8", 55, 50, 60, 7.2),
        ("Ridgeback 440", 15000, 60, 14000, 29.5, 90, "stinger", "#3a8f3a", 65, 62, 58, 7.6),
        ("Longnose Classic", 28000, 120, 16500, 31.0, 120, "wail", "#e0b020", 72, 66, 52, 8.4),
        ("Vanguard Rescue", 45000, 200, 19000, 33.5, 100, "all", "#d02020", 80, 78, 70, 7.9),
        ("Titan XL", 80000, 350, 24000, 35.0, 160, "yelp", "#202428", 92, 88, 64, 8.8),
    ]
    sirens = {"none": [], "stinger": ["Stinger"], "wail": ["Stinger", "Wail"], "yelp": ["Stinger", "Yelp"],
              "all": ["Stinger", "Wail", "Yelp"]}
    # Cab shape by truck: cab style, and whether it has a sleeper bunk.
    cabs = {"Rustbucket 200": ("cabover", False), "Hauler Standard": ("cabover", True),
            "Ridgeback 440": ("longnose", False), "Longnose Classic": ("longnose", True),
            "Vanguard Rescue": ("cabover", False), "Titan XL": ("longnose", True)}
    out = []
    for i, (name, price, miles, power, top, tank, siren, colour, sp, ac, ha, length) in enumerate(rows):
        out.append({
            "name": name, "priceToUnlock": price, "mileageNeededToUse": miles,
            "maxDriveForce": power, "topSpeed": top, "fuelTankMiles": tank, "sirens": sirens[siren],
            "speedPercent": sp, "accelerationPercent": ac, "handlingPercent": ha,
            "mass": 6500 + 600 * i, "body": {"length": length, "width": 2.5, "cabHeight": 3.2 + 0.1 * i,
                                              "colour": colour, "cab": cabs[name][0], "sleeper": cabs[name][1]},
            "imageSprite": "truck-%d" % i,
            "camera3rdPerson": [0.0, 3.5, -4.0], "camera1stPerson": [-0.45, 2.3, length / 2 - 1.3],
            "hitch": {"forward": -length / 2 + 1.4, "upward": 1.25}, "jointAnchor": [0.0, 1.25, -length / 2 + 1.4],
            "connectedMassScale": 1.0,
        })
    return {"schemaVersion": SCHEMA, "trucks": out}


def trailers():
    items = [
        {"name": "crate", "shape": "box", "size": [1.2, 1.2, 1.2], "mass": 180, "colour": "#a87a48", "smashable": True},
        {"name": "pallet", "shape": "box", "size": [1.2, 0.9, 1.0], "mass": 240, "colour": "#c9b48a", "smashable": True},
        {"name": "log", "shape": "cylinder", "size": [0.55, 0.55, 11.0], "mass": 600, "colour": "#6b4a2b", "smashable": False},
        {"name": "container", "shape": "box", "size": [2.4, 2.6, 6.0], "mass": 2200, "colour": "#2f7d9a", "smashable": False},
        {"name": "barrel", "shape": "cylinder", "size": [0.6, 0.9, 0.6], "mass": 120, "colour": "#3f6b2f", "smashable": True},
        {"name": "pipe", "shape": "cylinder", "size": [0.4, 0.4, 10.0], "mass": 350, "colour": "#8a8f94", "smashable": False},
    ]

    def grid(item, nx, nz, y, dx, dz, layers=1, dy=1.25):
        slots = []
        for l in range(layers):
            for i in range(nx):
                for j in range(nz):
                    slots.append({"position": [round((i - (nx - 1) / 2) * dx, 3), round(y + l * dy, 3),
                                               round((j - (nz - 1) / 2) * dz, 3)], "items": [item]})
        return slots

    templates = [
        {"name": "flatbed", "length": 12.0, "width": 2.5, "deckHeight": 1.3, "mass": 3500, "colour": "#555b60",
         "kingpin": [0.0, 1.25, 5.4],
         "cargoLayouts": [grid("crate", 2, 6, 1.95, 1.3, 1.8), grid("pallet", 2, 5, 1.8, 1.3, 2.0, 2, 0.95),
                          grid("barrel", 3, 7, 1.8, 0.75, 1.5)],
         "specialLayouts": [grid("crate", 2, 6, 1.95, 1.3, 1.8, 2)]},
        {"name": "log-trailer", "length": 12.5, "width": 2.5, "deckHeight": 1.4, "mass": 3200, "colour": "#3b3226",
         "kingpin": [0.0, 1.25, 5.6], "stakeHeight": 1.2,
         "cargoLayouts": [grid("log", 3, 1, 2.0, 0.6, 0.0, 2, 0.55), grid("pipe", 4, 1, 1.9, 0.5, 0.0, 2, 0.45)],
         "specialLayouts": [grid("log", 3, 1, 2.0, 0.6, 0.0, 3, 0.55)]},
        {"name": "container-chassis", "length": 12.2, "width": 2.5, "deckHeight": 1.3, "mass": 3000, "colour": "#2a2d31",
         "kingpin": [0.0, 1.25, 5.5],
         "cargoLayouts": [grid("container", 1, 2, 2.6, 0.0, 6.1)],
         "specialLayouts": [grid("container", 1, 1, 2.6, 0.0, 0.0)]},
        {"name": "lowboy", "length": 13.0, "width": 2.7, "deckHeight": 0.9, "mass": 4200, "colour": "#8c2d22",
         "kingpin": [0.0, 1.25, 5.8],
         "cargoLayouts": [grid("crate", 2, 4, 1.5, 1.3, 2.2, 2), grid("barrel", 3, 5, 1.35, 0.75, 2.0, 2, 0.95)],
         "specialLayouts": [grid("crate", 1, 3, 1.5, 0.0, 3.0)]},
    ]
    return {"schemaVersion": SCHEMA, "cargoItems": items, "trailers": templates}


def traffic_cars():
    shapes = [
        {"name": "sedan", "length": 4.6, "width": 1.8, "height": 1.45, "cabinStart": 0.28, "cabinEnd": 0.72, "wheelRadius": 0.32, "mass": 1400, "maxSpeed": 19.0},
        {"name": "hatchback", "length": 3.9, "width": 1.75, "height": 1.5, "cabinStart": 0.25, "cabinEnd": 0.9, "wheelRadius": 0.3, "mass": 1150, "maxSpeed": 18.0},
        {"name": "estate", "length": 4.8, "width": 1.85, "height": 1.5, "cabinStart": 0.28, "cabinEnd": 0.95, "wheelRadius": 0.33, "mass": 1550, "maxSpeed": 19.0},
        {"name": "pickup", "length": 5.3, "width": 2.0, "height": 1.8, "cabinStart": 0.3, "cabinEnd": 0.58, "wheelRadius": 0.4, "mass": 2100, "maxSpeed": 18.0},
        {"name": "suv", "length": 4.8, "width": 1.95, "height": 1.8, "cabinStart": 0.25, "cabinEnd": 0.92, "wheelRadius": 0.38, "mass": 2000, "maxSpeed": 19.0},
        {"name": "van", "length": 5.2, "width": 2.0, "height": 2.3, "cabinStart": 0.12, "cabinEnd": 1.0, "wheelRadius": 0.36, "mass": 2400, "maxSpeed": 16.5},
        {"name": "box-truck", "length": 7.5, "width": 2.4, "height": 3.2, "cabinStart": 0.0, "cabinEnd": 0.25, "wheelRadius": 0.48, "mass": 6500, "maxSpeed": 15.0},
        {"name": "bus", "length": 11.5, "width": 2.55, "height": 3.1, "cabinStart": 0.02, "cabinEnd": 0.98, "wheelRadius": 0.5, "mass": 11000, "maxSpeed": 14.0},
    ]
    colours = ["#f2f2f0", "#111316", "#8d9399", "#b3201e", "#1f4fa8", "#2f7a3b", "#e7b416", "#e36b14",
               "#5b2c83", "#6fa8dc", "#7a4b2a", "#c8c2b0", "#0f6f6f", "#d94f8a", "#3c3f44", "#9e1b32"]
    return {"schemaVersion": SCHEMA, "colours": colours,
            "models": [dict(s, weight=w) for s, w in zip(shapes, [30, 20, 12, 10, 14, 8, 4, 2])]}


def missions(destinations_by_map):
    all_targets = [d for ds in destinations_by_map.values() for d in ds]
    return {"schemaVersion": SCHEMA, "defaultDeliveryMission": "RegularDeliveryMission", "missions": [
        {"title": "RegularDeliveryMission", "type": "Easy", "description": "Deliver the cargo to the marked drop-off.",
         "coinReward": 1500, "minReward": 200, "trailers": ["flatbed", "lowboy", "log-trailer"], "targets": all_targets},
        {"title": "HeavyHaul", "type": "Medium", "description": "Heavy load: take the corners slowly.",
         "coinReward": 3000, "minReward": 400, "weightMultiplier": 1.5,
         "trailers": ["container-chassis", "log-trailer"], "targets": all_targets},
        {"title": "BalloonMission", "type": "Custom", "description": "Fragile and light: a festival balloon rig.",
         "coinReward": 6000, "minReward": 800, "earnedThreshold": 20000, "specificTrailer": "flatbed",
         "specialLayout": 0, "timerSeconds": 420, "targets": all_targets},
        {"title": "MissileMission", "type": "Custom", "description": "Classified cargo. Do not be late.",
         "coinReward": 12000, "minReward": 1500, "earnedThreshold": 60000, "specificTrailer": "lowboy",
         "specialLayout": 0, "timerSeconds": 300, "targets": all_targets},
    ]}
