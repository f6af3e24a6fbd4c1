/*
 * Turns the JSON files of the content folder into one LoadedContent, gathering problems in a
 * ContentIssues instead of stopping at the first. LoadContent reads the manifest, starts a task
 * for each map it names, loads the smaller files on the calling thread and then joins the maps in
 * manifest order. Each file goes through ReadContentFile and ParseContent, which settle syntax,
 * root type and schema version before a loader picks out the fields. Values are read over the
 * defaults of the definitions, so the result can be incomplete and means little until the issue
 * list has been looked at.
 */
#include "core/content/content_loader.h"

#include <cmath>
#include <future>
#include <utility>

#include "core/content/json_fields.h"
#include "engine/core/file_text.h"
#include "engine/core/log.h"

namespace hv::content {
namespace {

using nlohmann::json;

// Reads from the object it is given, not from a nested one, so a destination's position and yaw
// stand beside its name in the file.
void ReadPose(const JsonFields& f, Pose& out, bool required = true) {
    f.Read("position", out.position, required);
    f.Read("yaw", out.yaw);
}

void ReadBox(const JsonFields& f, BoxVolumeDef& out) {
    f.Read("center", out.center);
    f.Read("size", out.size, true);
}

void ReadStrings(const JsonFields& f, std::string_view key, std::vector<std::string>& out,
                 bool required = false) {
    f.Array(
        key,
        [&](const json& e, const std::string& path) {
            // An element of another type is reported under its own path and left out, so the
            // strings after it still load but move up one place.
            if (e.is_string())
                out.push_back(e.get<std::string>());
            else
                f.issues().Add(f.file(), path, "wrong type: expected a string");
        },
        required);
}

// A word not listed here gives None, as does a side the file leaves out. None on both sides is
// what makes LaneDef::IsConnector true.
LanePaint PaintOf(const std::string& s) {
    if (s == "centre") return LanePaint::Centre;
    if (s == "median") return LanePaint::Median;
    if (s == "lane") return LanePaint::Lane;
    if (s == "edge") return LanePaint::Edge;
    return LanePaint::None;
}

// Builds the curve from its points first, because the directions and the length are worked out
// from it. Problems are reported along the way and a lane is returned in any case, so one pass can
// find several faults in it.
LaneDef ReadLane(const JsonFields& f) {
    LaneDef lane;
    glm::vec3 start{0.0f}, end{0.0f};
    f.Read("start", start, true);
    f.Read("end", end, true);
    std::vector<glm::vec3> controls;
    f.Array("controls", [&](const json& e, const std::string& path) {
        glm::vec3 c;
        if (ReadVec3(e, c))
            controls.push_back(c);
        else
            f.issues().Add(f.file(), path, "expected an array of 3 numbers, each at most 1e9 either way");
    });
    // Reported without returning, so the joints, directions and paint of the same lane are still
    // examined.
    if (controls.size() > 2)
        f.Problem("controls",
                  "a lane has at most 2 control points, found " + std::to_string(controls.size()));
    // The number of control points picks the curve: none gives a straight line, one a quadratic,
    // two a cubic. A longer list has been reported above and is built from its first two points.
    if (controls.empty())
        lane.curve = LaneCurve::Straight(start, end);
    else if (controls.size() == 1)
        lane.curve = LaneCurve::Quadratic(start, controls[0], end);
    else
        lane.curve = LaneCurve::Cubic(start, controls[0], controls[1], end);

    f.Array("joints", [&](const json& e, const std::string& path) {
        // The shape is tested before get<int>, which throws when the value is not a number.
        if (e.is_array() && e.size() == 2 && IsIntNumber(e[0]) && IsIntNumber(e[1]))
            lane.joints.push_back({e[0].get<int>(), e[1].get<int>()});
        else
            f.issues().Add(f.file(), path, "wrong type: expected [road, lane]");
    });
    f.Read("waitForClearIntersection", lane.waitForClearIntersection);
    f.Read("dontWaitForThisLane", lane.dontWaitForThisLane);

    // Computed for every lane before the file's own directions are looked at, so a lane without
    // "dirs", or with a list that is refused, still has a full set.
    lane.curve.ComputeDirections();
    if (f.Has("dirs")) {
        std::vector<glm::quat> dirs;
        f.Array("dirs", [&](const json& e, const std::string& path) {
            if (!(e.is_array() && e.size() == 4 && IsFloatNumber(e[0]) && IsFloatNumber(e[1]) &&
                  IsFloatNumber(e[2]) && IsFloatNumber(e[3]))) {
                f.issues().Add(f.file(), path, "wrong type: expected a rotation [x, y, z, w]");
                return;
            }
            // The file keeps w last while glm's constructor takes it first, hence e[3] leads: [0,
            // 0, 0, 1] is the rotation that turns nothing.
            const glm::quat q(e[3].get<float>(), e[0].get<float>(), e[1].get<float>(), e[2].get<float>());
            // A zero (or, in single precision, vanishing) rotation has no direction: normalised it is NaN.
            const float length = glm::length(q);
            // Written as a negated comparison so that a NaN length fails too, while isfinite stops
            // one that overflowed. What passes is scaled to length one: [0, 0, 0, 2] is stored as
            // [0, 0, 0, 1].
            if (!(length > 1e-6f) || !std::isfinite(length))
                f.issues().Add(f.file(), path, "a rotation of length zero has no direction");
            else
                dirs.push_back(q / length);
        });
        // The authored directions are taken all together or not at all. A rotation refused above
        // leaves the list short, so the computed directions stay, and the wrong number is reported
        // in addition to the bad element.
        if (dirs.size() == static_cast<std::size_t>(LaneCurve::kDirectionCount)) {
            for (std::size_t k = 0; k < dirs.size(); ++k) lane.curve.cachedDir[k] = dirs[k];
            lane.hasAuthoredDirections = true;
        } else {
            f.Problem("dirs",
                      "expected 6 directions (t = 0, 0.2 ... 1), found " + std::to_string(dirs.size()));
        }
    }
    JsonFields paint = f.Object("paint");
    std::string left, right;
    paint.Read("left", left);
    paint.Read("right", right);
    lane.paintLeft = PaintOf(left);
    lane.paintRight = PaintOf(right);
    // Called for its effect and not its result: the curve keeps the length measured here, and the
    // content cache stores it along with the points.
    lane.curve.GetLength(LaneCurve::kTrafficAccuracy);
    return lane;
}

// None of these fields is marked as required, so a preset can give just the values in which it
// differs from the defaults of LightingDef.
void ReadLighting(const JsonFields& f, LightingDef& out) {
    f.Read("sunDirection", out.sunDirection);
    f.ReadColour("sunColour", out.sunColour);
    f.Read("sunIntensity", out.sunIntensity);
    f.ReadColour("ambientColour", out.ambientColour);
    f.ReadColour("skyColour", out.skyColour);
    JsonFields fog = f.Object("fog");
    fog.ReadColour("colour", out.fog.colour);
    fog.Read("start", out.fog.start);
    fog.Read("end", out.fog.end);
}

void ReadYard(const JsonFields& f, YardDef& y) {
    f.Read("center", y.center, true);
    f.Read("proximityThreshold", y.proximityThreshold);
    f.ReadColour("markerColour", y.markerColour);
    ReadPose(f.Object("goToYardPoint", true), y.goToYardPoint);
    // The gate may be missing, and y.gate then stays empty. When it is there it follows the rules
    // of other poses, position required, and is read into a local because the optional holds no
    // Pose to read into yet.
    if (f.Has("gate")) {
        Pose gate;
        ReadPose(f.Object("gate", true), gate);
        y.gate = gate;
    }
    // The file nests the podium and the camera under "showroom", while YardDef keeps them flat:
    // showroom.camera.lookAt ends up in showroomLookAt.
    JsonFields showroom = f.Object("showroom", true);
    JsonFields podium = showroom.Object("podium", true);
    ReadPose(podium, y.podium);
    podium.Read("radius", y.podiumRadius);
    JsonFields cam = showroom.Object("camera", true);
    cam.Read("position", y.showroomCamera, true);
    cam.Read("lookAt", y.showroomLookAt, true);
    f.Read("highlightOffset", y.highlightOffset);
    f.Array(
        "trailerSpots",
        [&](const json& e, const std::string& path) {
            JsonFields s = f.Element(e, path);
            TrailerSpotDef spot;
            ReadPose(s, spot.pose);
            s.Read("trailer", spot.trailer, true);
            s.Read("cargoLayout", spot.cargoLayout);
            // Kept even when one of its fields was refused, so the spots have the same positions
            // here as in the file.
            y.trailerSpots.push_back(spot);
        },
        true);
}

// Wraps each element in a JsonFields that carries the element's path. Nested calls extend that
// path, which is how a fault deep in a map can be reported as "roads[3].lanes[1]".
template <class Fn>
void Each(const JsonFields& f, std::string_view key, Fn&& fn, bool required = false) {
    f.Array(
        key, [&](const json& e, const std::string& path) { fn(f.Element(e, path)); }, required);
}

}  // namespace

// Hands the document back only if its root is an object and its version is supported, so the
// loaders can take both for granted.
std::optional<json> ParseContent(const std::string& text, const std::string& label, ContentIssues& issues) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        // Not only syntax errors: a number too large for a double ("1e999") is refused as out of range.
        issues.Add(label, "", std::string("not valid JSON: ") + e.what());
        return std::nullopt;
    }
    if (!root.is_object()) {
        issues.Add(label, "", "the file must hold a JSON object");
        return std::nullopt;
    }
    JsonFields top(root, label, "", issues);
    int version = 0;
    if (!top.Read("schemaVersion", version, true)) return std::nullopt;
    // Versions from 1 up to kSchemaVersion pass, and the same loaders read them all; zero,
    // negative and newer versions are refused before any other field is read.
    if (version > kSchemaVersion || version < 1) {
        issues.Add(label, "schemaVersion",
                   "schema version " + std::to_string(version) + " is not supported (this game reads " +
                       std::to_string(kSchemaVersion) + ")");
        return std::nullopt;
    }
    return root;
}

// The path is used to open the file, and the label is the name that issues carry, as the manifest
// gives it.
std::optional<json> ReadContentFile(const std::filesystem::path& path, const std::string& label,
                                    ContentIssues& issues) {
    const std::optional<std::string> text = ReadFileText(path);
    if (!text) {
        issues.Add(label, "", "cannot open " + path.string());
        return std::nullopt;
    }
    return ParseContent(*text, label, issues);
}

// Runs on a thread of its own for each map, so it may write only to its own MapDef and to the
// issue list it was given. Touching state shared with the other loaders here would need a lock.
MapDef LoadMap(const json& root, const std::string& file, ContentIssues& issues) {
    MapDef m;
    m.file = file;
    JsonFields f(root, file, "", issues);
    f.Read("id", m.id, true);
    f.Read("name", m.name, true);
    f.Read("size", m.size, true);
    f.Read("wrapsAround", m.wrapsAround);
    JsonFields ground = f.Object("ground");
    ground.ReadColour("colour", m.groundColour);
    ground.Read("height", m.groundHeight);
    JsonFields lighting = f.Object("lighting");
    lighting.Read("default", m.defaultLighting);
    if (lighting.Has("presets")) {
        JsonFields presets = lighting.Object("presets");
        // The presets are keyed by name, so the raw JSON object is walked to get at the keys, and
        // indexing lightingPresets creates the entry that ReadLighting fills. The IsObject test
        // sits in the loop condition so that a value of another type is not walked. Indexing const
        // JSON requires the keys to exist, which is why this stands inside the Has test.
        for (auto it = root["lighting"]["presets"].begin();
             presets.IsObject() && it != root["lighting"]["presets"].end(); ++it)
            ReadLighting(presets.Element(*it, presets.PathOf(it.key())), m.lightingPresets[it.key()]);
    }
    ReadPose(f.Object("spawn", true), m.spawn);
    Each(f, "cameraPoints", [&](const JsonFields& c) {
        CameraPointDef cam;
        c.Read("name", cam.name, true);
        c.Read("position", cam.position, true);
        c.Read("lookAt", cam.lookAt, true);
        c.Read("lighting", cam.lighting);
        m.cameraPoints.push_back(cam);
    });
    Each(
        f, "roads",
        [&](const JsonFields& r) {
            RoadDef road;
            r.Read("kind", road.kind);
            r.Read("name", road.name);
            r.Read("intersectionId", road.intersectionId);
            Each(
                r, "lanes", [&](const JsonFields& l) { road.lanes.push_back(ReadLane(l)); }, true);
            // Every element gives one road and every lane entry one lane, even with faults in
            // them. Joints name their target by road and lane number, so leaving one out would
            // shift the meaning of all the joints behind it.
            m.roads.push_back(std::move(road));
        },
        true);
    Each(f, "junctionPads", [&](const JsonFields& p) {
        JunctionPadDef pad;
        p.Read("center", pad.center, true);
        p.Read("radius", pad.radius, true);
        p.Read("kind", pad.kind);
        m.junctionPads.push_back(pad);
    });
    Each(f, "pavedAreas", [&](const JsonFields& p) {
        PavedAreaDef a;
        p.Read("name", a.name);
        p.Read("center", a.center, true);
        p.Read("size", a.size, true);
        p.Read("yaw", a.yaw);
        p.Read("kind", a.kind);
        m.pavedAreas.push_back(a);
    });
    Each(f, "groundPatches", [&](const JsonFields& p) {
        GroundPatchDef g;
        p.Read("kind", g.kind);
        p.Read("center", g.center, true);
        p.Read("size", g.size, true);
        p.Read("yaw", g.yaw);
        p.ReadColour("colour", g.colour);
        m.groundPatches.push_back(g);
    });
    ReadYard(f.Object("yard", true), m.yard);
    // Required, as are the roads, the spawn and the yard. The lists read without the flag may be
    // missing from a map and then stay empty.
    Each(
        f, "destinations",
        [&](const JsonFields& d) {
            DestinationDef dest;
            d.Read("name", dest.name, true);
            ReadPose(d, dest.pose);
            ReadBox(d.Object("dropOffZone", true), dest.dropOffZone);
            m.destinations.push_back(dest);
        },
        true);
    Each(f, "fuelStations", [&](const JsonFields& s) {
        FuelStationDef st;
        s.Read("name", st.name);
        ReadPose(s, st.pose);
        // Pumps are bare coordinate arrays and not objects, so they are read through Array
        // directly; Each would wrap them in a JsonFields.
        s.Array("pumps", [&](const json& e, const std::string& path) {
            glm::vec3 p;
            if (ReadVec3(e, p))
                st.pumps.push_back(p);
            else
                issues.Add(file, path, "expected an array of 3 numbers, each at most 1e9 either way");
        });
        ReadBox(s.Object("refuelZone", true), st.refuelZone);
        m.fuelStations.push_back(st);
    });
    Each(f, "water", [&](const JsonFields& w) {
        WaterDef water;
        w.Read("name", water.name);
        w.Read("center", water.center, true);
        w.Read("size", water.size, true);
        m.water.push_back(water);
    });
    Each(f, "buildings", [&](const JsonFields& b) {
        BuildingDef bd;
        b.Read("kind", bd.kind);
        ReadPose(b, bd.pose);
        b.Read("size", bd.size, true);
        b.ReadColour("colour", bd.colour);
        m.buildings.push_back(bd);
    });
    // Trees and lights are many, so they are packed rows: [x, z, scale, kind] and [x, z, yaw].
    f.Array("trees", [&](const json& e, const std::string& path) {
        // Only x and z are needed. [12, -40] gives a pine of scale 1, and [12, -40, 1.5] the same
        // tree at one and a half times the size.
        if (e.is_array() && e.size() >= 2 && IsFloatNumber(e[0]) && IsFloatNumber(e[1])) {
            TreeDef t;
            t.position = {e[0].get<float>(), e[1].get<float>()};
            if (e.size() > 2 && IsFloatNumber(e[2])) t.scale = e[2].get<float>();
            if (e.size() > 3 && e[3].is_string()) t.kind = e[3].get<std::string>();
            m.trees.push_back(t);
        } else {
            issues.Add(file, path, "wrong type: expected [x, z, scale, kind]");
        }
    });
    f.Array("streetLights", [&](const json& e, const std::string& path) {
        // A light has no optional part, so the row must hold exactly three numbers, unlike a
        // tree's.
        if (e.is_array() && e.size() == 3 && IsFloatNumber(e[0]) && IsFloatNumber(e[1]) &&
            IsFloatNumber(e[2]))
            m.streetLights.push_back({{e[0].get<float>(), e[1].get<float>()}, e[2].get<float>()});
        else
            issues.Add(file, path, "wrong type: expected [x, z, yaw]");
    });
    Each(f, "signs", [&](const JsonFields& s) {
        SignDef sign;
        s.Read("text", sign.text);
        s.Read("kind", sign.kind);
        ReadPose(s, sign.pose);
        m.signs.push_back(sign);
    });
    return m;
}

void LoadTrucks(const json& root, const std::string& file, ContentIssues& issues, LoadedContent& into) {
    JsonFields f(root, file, "", issues);
    Each(
        f, "trucks",
        [&](const JsonFields& t) {
            TruckDef d;
            t.Read("name", d.name, true);
            t.Read("priceToUnlock", d.priceToUnlock, true);
            t.Read("mileageNeededToUse", d.mileageNeededToUse);
            t.Read("maxDriveForce", d.maxDriveForce, true);
            t.Read("topSpeed", d.topSpeed, true);
            t.Read("fuelTankMiles", d.fuelTankMiles, true);
            ReadStrings(t, "sirens", d.sirens);
            t.Read("speedPercent", d.speedPercent);
            t.Read("accelerationPercent", d.accelerationPercent);
            t.Read("handlingPercent", d.handlingPercent);
            t.Read("mass", d.mass);
            // Body and hitch are objects in the file but flat members of TruckDef, so
            // hitch.forward ends up in hitchForward.
            JsonFields body = t.Object("body");
            body.Read("length", d.length);
            body.Read("width", d.width);
            body.Read("cabHeight", d.cabHeight);
            body.ReadColour("colour", d.colour);
            body.Read("cab", d.cab);
            body.Read("sleeper", d.sleeper);
            t.Read("imageSprite", d.imageSprite);
            t.Read("camera3rdPerson", d.camera3rdPerson);
            t.Read("camera1stPerson", d.camera1stPerson);
            JsonFields hitch = t.Object("hitch");
            hitch.Read("forward", d.hitchForward);
            hitch.Read("upward", d.hitchUpward);
            t.Read("jointAnchor", d.jointAnchor);
            t.Read("connectedMassScale", d.connectedMassScale);
            into.trucks.push_back(d);
        },
        true);
}

// Reads the cargo items and the trailers from the same file. Slots refer to items by name, and
// those names are stored here as they stand.
void LoadTrailers(const json& root, const std::string& file, ContentIssues& issues, LoadedContent& into) {
    JsonFields f(root, file, "", issues);
    Each(
        f, "cargoItems",
        [&](const JsonFields& c) {
            CargoItemDef d;
            c.Read("name", d.name, true);
            c.Read("shape", d.shape);
            c.Read("size", d.size, true);
            c.Read("mass", d.mass);
            c.ReadColour("colour", d.colour);
            c.Read("smashable", d.smashable);
            into.cargoItems.push_back(d);
        },
        true);
    // A layout is itself an array of slots, so the path of a slot is put together by hand: the
    // second slot of a trailer's first layout ends in "cargoLayouts[0][1]".
    const auto readLayouts = [&](const JsonFields& t, std::string_view key,
                                 std::vector<CargoLayoutDef>& out) {
        t.Array(key, [&](const json& layout, const std::string& path) {
            CargoLayoutDef slots;
            if (!layout.is_array()) issues.Add(file, path, "wrong type: expected an array of cargo slots");
            // The array test is repeated in the condition because a layout of another type has
            // only been reported, not skipped.
            for (std::size_t i = 0; layout.is_array() && i < layout.size(); ++i) {
                JsonFields s(layout[i], file, path + "[" + std::to_string(i) + "]", issues);
                CargoSlotDef slot;
                s.Read("position", slot.position, true);
                s.Read("scale", slot.scale);
                ReadStrings(s, "items", slot.items, true);
                slots.push_back(slot);
            }
            // Pushed even when it is empty or was refused, so the layouts after it keep their
            // numbers; trailer spots and missions hold a layout as a number.
            out.push_back(std::move(slots));
        });
    };
    Each(
        f, "trailers",
        [&](const JsonFields& t) {
            TrailerDef d;
            t.Read("name", d.name, true);
            t.Read("length", d.length);
            t.Read("width", d.width);
            t.Read("deckHeight", d.deckHeight);
            t.Read("mass", d.mass);
            t.ReadColour("colour", d.colour);
            t.Read("kingpin", d.kingpin);
            t.Read("stakeHeight", d.stakeHeight);
            readLayouts(t, "cargoLayouts", d.cargoLayouts);
            readLayouts(t, "specialLayouts", d.specialLayouts);
            into.trailers.push_back(std::move(d));
        },
        true);
}

void LoadTrafficCars(const json& root, const std::string& file, ContentIssues& issues, LoadedContent& into) {
    JsonFields f(root, file, "", issues);
    f.Array(
        "colours",
        [&](const json& e, const std::string& path) {
            glm::vec4 c;
            // The type is tested first, since get<std::string> throws on anything else, and c is
            // used only after ParseColour has accepted the text.
            if (e.is_string() && ParseColour(e.get<std::string>(), c))
                into.trafficColours.push_back(c);
            else
                issues.Add(file, path, "malformed colour: expected \"#rrggbb\"");
        },
        true);
    Each(
        f, "models",
        [&](const JsonFields& c) {
            TrafficCarModelDef d;
            c.Read("name", d.name, true);
            c.Read("length", d.length, true);
            c.Read("width", d.width, true);
            c.Read("height", d.height, true);
            c.Read("cabinStart", d.cabinStart);
            c.Read("cabinEnd", d.cabinEnd);
            c.Read("wheelRadius", d.wheelRadius);
            c.Read("mass", d.mass);
            c.Read("maxSpeed", d.maxSpeed);
            c.Read("weight", d.weight);
            into.trafficCars.push_back(d);
        },
        true);
}

void LoadMissions(const json& root, const std::string& file, ContentIssues& issues, LoadedContent& into) {
    JsonFields f(root, file, "", issues);
    // Stored on the content itself, beside the list of missions and not in one of them.
    f.Read("defaultDeliveryMission", into.defaultDeliveryMission, true);
    Each(
        f, "missions",
        [&](const JsonFields& m) {
            MissionDef d;
            m.Read("title", d.title, true);
            m.Read("type", d.type);
            m.Read("description", d.description);
            // With the title and the targets this is all a mission must give; the rest falls back
            // to MissionDef, for example a minReward of 100.
            m.Read("coinReward", d.coinReward, true);
            m.Read("minReward", d.minReward);
            m.Read("earnedThreshold", d.earnedThreshold);
            m.Read("weightMultiplier", d.weightMultiplier);
            ReadStrings(m, "trailers", d.trailers);
            m.Read("specificTrailer", d.specificTrailer);
            m.Read("specialLayout", d.specialLayout);
            m.Read("timerSeconds", d.timerSeconds);
            ReadStrings(m, "targets", d.targets, true);
            into.missions.push_back(d);
        },
        true);
}

void LoadPhysicsLayers(const json& root, const std::string& file, ContentIssues& issues,
                       LoadedContent& into) {
    JsonFields f(root, file, "", issues);
    Each(
        f, "layers",
        [&](const JsonFields& l) {
            int number = -1;
            std::string name;
            // Both fields are read so a layer missing both reports both.
            const bool hasNumber = l.Read("number", number, true);
            const bool hasName = l.Read("name", name, true);
            if (!hasNumber || !hasName) return;
            // Returning here leaves only this layer out, and the next element is still read. The
            // accepted numbers are the 32 from 0 to 31.
            if (number < 0 || number >= 32) return l.Problem("number", "layer number must be 0 to 31");
            // Tested before the assignment below, which would otherwise replace the earlier name
            // without a trace; the first name given to a number stays.
            if (into.physicsLayers.layers.count(number) != 0)
                return l.Problem("number", "layer " + std::to_string(number) + " is named twice");
            into.physicsLayers.layers[number] = name;
        },
        true);
    f.Array("ignoredCollisions", [&](const json& e, const std::string& path) {
        // The pair is kept as two names, which PhysicsLayersDef::Find can turn into numbers once
        // all the layers are known.
        if (e.is_array() && e.size() == 2 && e[0].is_string() && e[1].is_string())
            into.physicsLayers.ignoredCollisions.push_back(
                {e[0].get<std::string>(), e[1].get<std::string>()});
        else
            issues.Add(file, path, "wrong type: expected [layer name, layer name]");
    });
    f.Array("impactDamageLayers", [&](const json& e, const std::string& path) {
        if (IsIntNumber(e))
            into.physicsLayers.impactDamageLayers.push_back(e.get<int>());
        else
            issues.Add(file, path, "wrong type: expected a layer number");
    });
}

// Fills the content in two streams, the maps on their own threads and the rest here, and merges
// the issues only on the calling thread. The list therefore comes out in the same order on each
// run, however the threads are scheduled.
LoadedContent LoadContent(const std::filesystem::path& contentDir, ContentIssues& issues) {
    LoadedContent content;
    const auto manifest = ReadContentFile(contentDir / "manifest.json", "manifest.json", issues);
    // Without the manifest no other file name is known, so the content goes back empty.
    if (!manifest) return content;
    // The maps are most of the content (map 1 alone is about two thirds of it): each is read and parsed
    // on a thread of its own while the small files load here. Their problems are reported in the order
    // a load one file after another gives.
    struct MapLoad {
        std::string issuePath;  // set when the manifest's entry is not a file name
        // Each task hands back its map together with its own issue list, so the threads share no
        // list and need no lock.
        std::future<std::pair<std::optional<MapDef>, ContentIssues>> loaded;
    };
    std::vector<MapLoad> mapLoads;
    // Held back because the manifest's map entries are read first, while their problems belong
    // after those of the small files.
    ContentIssues manifestMapIssues;
    JsonFields(*manifest, "manifest.json", "", manifestMapIssues)
        .Array(
            "maps",
            [&](const json& e, const std::string& path) {
                // Every manifest element gets an entry, also one that is not a string. Its future
                // then stays without a task, and the joining loop tells it apart by that.
                MapLoad& load = mapLoads.emplace_back();
                if (!e.is_string()) {
                    load.issuePath = path;
                    return;
                }
                // The async policy starts the task at once instead of leaving it to run inside
                // get(). File and name are captured by value, so the task does not depend on this
                // callback's arguments. The destructor of such a future waits for its task, so no
                // map thread outlives this function even if it is left early.
                load.loaded = std::async(std::launch::async, [file = contentDir / e.get<std::string>(),
                                                              rel = e.get<std::string>()] {
                    std::pair<std::optional<MapDef>, ContentIssues> out;
                    if (auto root = ReadContentFile(file, rel, out.second))
                        out.first = LoadMap(*root, rel, out.second);
                    return out;
                });
            },
            true);
    JsonFields f(*manifest, "manifest.json", "", issues);
    // Looks up the file name under a key of the manifest, reads that file and calls the loader
    // only if both worked. A failure leaves that part of the content empty and the other files
    // still load.
    const auto load = [&](std::string_view key, auto&& loader) {
        std::string rel;
        if (!f.Read(key, rel, true)) return;
        if (auto root = ReadContentFile(contentDir / rel, rel, issues)) loader(*root, rel);
    };
    // The order of these calls fixes the order of their issues. Each loader fills members of its
    // own and reads nothing that another one stored.
    load("physicsLayers",
         [&](const json& j, const std::string& file) { LoadPhysicsLayers(j, file, issues, content); });
    load("trucks", [&](const json& j, const std::string& file) { LoadTrucks(j, file, issues, content); });
    load("trailers", [&](const json& j, const std::string& file) { LoadTrailers(j, file, issues, content); });
    load("trafficCars",
         [&](const json& j, const std::string& file) { LoadTrafficCars(j, file, issues, content); });
    load("missions", [&](const json& j, const std::string& file) { LoadMissions(j, file, issues, content); });
    for (const ContentIssue& issue : manifestMapIssues.all())
        issues.Add(issue.file, issue.path, issue.message);
    for (MapLoad& load : mapLoads) {
        // No task was started for this entry, and get() on a future without one must not be
        // called.
        if (!load.loaded.valid()) {
            issues.Add("manifest.json", load.issuePath, "wrong type: expected a file name");
            continue;
        }
        // Waits for the task to finish, passes on an exception it threw, and may be called once
        // per future. Going through the entries in manifest order gives the maps their order,
        // whichever finished first.
        auto [map, mapIssues] = load.loaded.get();
        for (const ContentIssue& issue : mapIssues.all()) issues.Add(issue.file, issue.path, issue.message);
        // A file that could not be parsed adds no map and the later ones move down, so the index
        // can stand for the map id only after a load without issues.
        if (map) content.maps.push_back(std::move(*map));
    }
    log::Info("content: {} maps, {} trucks, {} trailers, {} car models, {} problems", content.maps.size(),
              content.trucks.size(), content.trailers.size(), content.trafficCars.size(), issues.size());
    return content;
}

}  // namespace hv::content
