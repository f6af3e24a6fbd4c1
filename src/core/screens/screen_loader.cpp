/*
 * Reads the screen JSON files into ScreenDef values and supplies a plain built-in one for screens
 * that lack a usable file. LoadScreenFolder goes through the files in name order and calls
 * LoadScreenDef, which has ReadWidget read each widget and, by recursion, its children. Faults go
 * to the shared ContentIssues instead of stopping the load, and a word that is not recognised
 * leaves the field at its default. A type left at Unknown marks a definition as unusable, and the
 * folder loader drops it.
 */
#include "core/screens/screen_loader.h"

#include <algorithm>
#include <array>
#include <set>

#include <fmt/format.h>

#include "core/content/content_loader.h"
#include "core/content/json_fields.h"
#include "core/screens/icon_painter.h"
#include "core/screens/screen_table.h"

namespace hv::core {
namespace {

using content::ContentIssues;
using content::JsonFields;
using nlohmann::json;

// A word list kept as an array of pairs; its size N is part of the type, so ReadName can take any
// of the lists below. N must match the number of entries: a larger one would leave blank names at
// the end that match an empty string.
template <class E, std::size_t N>
using Names = std::array<std::pair<std::string_view, E>, N>;

constexpr Names<WidgetKind, 5> kKinds{{{"panel", WidgetKind::Panel},
                                       {"label", WidgetKind::Label},
                                       {"button", WidgetKind::Button},
                                       {"icon", WidgetKind::Icon},
                                       {"houseAd", WidgetKind::HouseAd}}};
constexpr Names<int, 2> kHouseAdSlots{{{"Square", 1}, {"Tall", 2}}};
constexpr Names<WidgetStyle, 9> kStyles{{{"card", WidgetStyle::Card},
                                         {"bar", WidgetStyle::Bar},
                                         {"dim", WidgetStyle::Dim},
                                         {"primary", WidgetStyle::Primary},
                                         {"secondary", WidgetStyle::Secondary},
                                         {"danger", WidgetStyle::Danger},
                                         {"round", WidgetStyle::Round},
                                         {"tile", WidgetStyle::Tile},
                                         {"plain", WidgetStyle::Plain}}};
constexpr Names<ui::Anchor, 10> kAnchors{{{"TopLeft", ui::Anchor::TopLeft},
                                          {"Top", ui::Anchor::Top},
                                          {"TopRight", ui::Anchor::TopRight},
                                          {"Left", ui::Anchor::Left},
                                          {"Center", ui::Anchor::Center},
                                          {"Right", ui::Anchor::Right},
                                          {"BottomLeft", ui::Anchor::BottomLeft},
                                          {"Bottom", ui::Anchor::Bottom},
                                          {"BottomRight", ui::Anchor::BottomRight},
                                          {"Stretch", ui::Anchor::Stretch}}};
constexpr Names<ui::HAlign, 3> kAligns{
    {{"left", ui::HAlign::Left}, {"center", ui::HAlign::Center}, {"right", ui::HAlign::Right}}};
constexpr Names<ui::VAlign, 3> kVAligns{
    {{"top", ui::VAlign::Top}, {"middle", ui::VAlign::Middle}, {"bottom", ui::VAlign::Bottom}}};
constexpr Names<IconPlacement, 3> kIconPlacements{
    {{"left", IconPlacement::Left}, {"above", IconPlacement::Above}, {"only", IconPlacement::Only}}};
constexpr Names<Backdrop, 3> kBackdrops{
    {{"none", Backdrop::None}, {"dim", Backdrop::Dim}, {"scene", Backdrop::Scene}}};

// The keys ReportUnknownKeys lets pass. A key newly read in ReadWidget must be added here too, or
// files using it are reported as having a typo. Keys limited to one widget kind are listed as well
// and checked in ReadWidget.
const std::set<std::string_view> kWidgetKeys{
    "type",      "name",      "anchor",    "size",          "pos",       "fill",  "anchorMin",
    "anchorMax", "offsetMin", "offsetMax", "style",         "color",     "text",  "fontSize",
    "align",     "valign",    "icon",      "iconPlacement", "action",    "event", "param",
    "haptic",    "navigable", "hidden",    "children",      "touchOnly", "slot",  "offset"};
const std::set<std::string_view> kScreenKeys{"schemaVersion",     "screen",    "backdrop",
                                             "startingSelection", "navigable", "widgets"};

// Leaves out untouched unless the word matches exactly, so the caller's default survives a missing
// or wrong value. A wrong one is reported with the choices: "centre" for align gives unknown value
// "centre" (expected one of: left, center, right).
template <class E, std::size_t N>
void ReadName(const JsonFields& f, std::string_view key, const Names<E, N>& names, E& out,
              bool required = false) {
    std::string text;
    if (!f.Read(key, text, required)) return;
    for (const auto& [name, value] : names)
        if (name == text) {
            out = value;
            return;
        }
    std::string known;
    for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + std::string(name);
    f.Problem(key, fmt::format("unknown value \"{}\" (expected one of: {})", text, known));
}

void ReportUnknownKeys(const json& object, const std::set<std::string_view>& known, const JsonFields& f) {
    if (!object.is_object()) return;
    for (const auto& [key, value] : object.items())
        if (!known.contains(key)) f.Problem(key, "unknown key (a typo?)");
}

// Three ways to place a widget, tried in this order: fill, then a pair of anchors, then a named
// anchor. The first one present wins, and the keys of the others are then ignored without a
// report.
void ReadPlacement(const JsonFields& f, WidgetDef& w) {
    if (f.Has("fill")) {
        float inset = 0.0f;
        f.Read("fill", inset);
        w.placement = ui::RectPlacement::Fill(inset);
        return;
    }
    if (f.Has("anchorMin") || f.Has("anchorMax")) {
        ui::RectPlacement p = ui::RectPlacement::Fill();
        f.Read("anchorMin", p.anchorMin, true);
        f.Read("anchorMax", p.anchorMax, true);
        f.Read("offsetMin", p.offsetMin);
        f.Read("offsetMax", p.offsetMax);
        // The pivot is the middle of the anchors: (0, 0) and (1, 0.5) give (0.5, 0.25).
        p.pivot = (p.anchorMin + p.anchorMax) * 0.5f;
        w.placement = p;
        return;
    }
    ui::Anchor anchor = ui::Anchor::Stretch;
    ReadName(f, "anchor", kAnchors, anchor);
    glm::vec2 size{0.0f}, pos{0.0f};
    f.Read("pos", pos);
    if (anchor != ui::Anchor::Stretch) {
        // The size is required for a pinned widget. The 100 by 100 used after a failed read is
        // positive, so the check below does not report the same fault twice.
        if (!f.Read("size", size, true)) size = {100.0f, 100.0f};
        if (size.x <= 0.0f || size.y <= 0.0f) f.Problem("size", "must be positive");
    }
    w.placement = ui::RectPlacement::At(anchor, size, pos);
}

WidgetDef ReadWidget(const json& element, const JsonFields& f) {
    WidgetDef w;
    if (!f.IsObject()) {
        f.issues().Add(f.file(), f.path(), "a widget must be an object");
        return w;
    }
    ReportUnknownKeys(element, kWidgetKeys, f);
    ReadName(f, "type", kKinds, w.kind, true);
    f.Read("name", w.name);
    ReadPlacement(f, w);
    ReadName(f, "style", kStyles, w.style);
    glm::vec4 colour;
    if (f.ReadColour("color", colour)) w.color = colour;
    f.Read("text", w.text);
    f.Read("fontSize", w.fontSize);
    // A size of 4 or 300 is reported and replaced by 26; 6 and 200 themselves are accepted.
    if (w.fontSize < 6.0f || w.fontSize > 200.0f) {
        f.Problem("fontSize", "must be between 6 and 200 reference pixels");
        w.fontSize = 26.0f;
    }
    ReadName(f, "align", kAligns, w.align);
    ReadName(f, "valign", kVAligns, w.verticalAlign);
    // An unknown icon is cleared, so the builder lays a button out as if it had none. On a button
    // without a caption that also sets off the check for a caption or an icon further down.
    if (f.Read("icon", w.icon) && !HasIcon(w.icon)) {
        f.Problem("icon", fmt::format("unknown icon \"{}\"", w.icon));
        w.icon.clear();
    }
    ReadName(f, "iconPlacement", kIconPlacements, w.iconPlacement);
    std::string action, event;
    if (w.kind == WidgetKind::Button) {
        // The action is required, but a button whose action is missing or unknown is still built
        // and keeps the default from WidgetDef, GoMainMenu. The event is optional and defaults to
        // OnClick.
        if (f.Read("action", action, true)) {
            if (auto type = ButtonTypeFromName(action))
                w.action = *type;
            else
                f.Problem("action", fmt::format("unknown button action \"{}\"", action));
        }
        if (f.Read("event", event)) {
            if (auto type = EventTypeFromName(event))
                w.event = *type;
            else
                f.Problem("event", fmt::format("unknown event type \"{}\"", event));
        }
        f.Read("param", w.param);
        f.Read("haptic", w.haptic);
        f.Read("navigable", w.navigable);
        if (w.text.empty() && w.icon.empty()) f.Problem("text", "a button needs a caption or an icon");
    } else {
        // These values are reported but not read, so a house ad loaded from a file keeps navigable
        // at its default of true and takes a place in the navigation order.
        for (const char* key : {"action", "event", "param", "haptic", "navigable"})
            if (f.Has(key)) f.Problem(key, "only buttons take this key");
    }
    if (w.kind == WidgetKind::HouseAd) {
        ReadName(f, "slot", kHouseAdSlots, w.houseAdSlot, true);
        f.Read("offset", w.houseAdOffset);
        if (w.houseAdOffset < 0 || w.houseAdOffset > 8) {
            f.Problem("offset", "must be between 0 (the main ad) and 8");
            w.houseAdOffset = 0;
        }
    } else {
        for (const char* key : {"slot", "offset"})
            if (f.Has(key)) f.Problem(key, "only house ads take this key");
    }
    if (w.kind == WidgetKind::Icon && w.icon.empty() && !f.Has("icon"))
        f.Problem("icon", "an icon widget needs an icon");
    f.Read("hidden", w.startsHidden);
    f.Read("touchOnly", w.touchOnly);
    f.Array("children", [&](const json& child, const std::string& path) {
        w.children.push_back(ReadWidget(child, f.Element(child, path)));
    });
    return w;
}

}  // namespace

ScreenDef LoadScreenDef(const json& root, const std::string& file, ContentIssues& issues) {
    ScreenDef s;
    s.file = file;
    JsonFields f(root, file, "", issues);
    if (!f.IsObject()) {
        issues.Add(file, "", "a screen file must hold one object");
        return s;
    }
    ReportUnknownKeys(root, kScreenKeys, f);
    std::string name;
    if (f.Read("screen", name, true)) {
        // The name of Unknown is refused as well, since that value tells LoadScreenFolder that the
        // file gave no usable screen.
        if (auto type = ScreenTypeFromName(name); type && *type != ScreenType::Unknown)
            s.type = *type;
        else
            f.Problem("screen", fmt::format("unknown screen \"{}\"", name));
    }
    ReadName(f, "backdrop", kBackdrops, s.backdrop);
    f.Read("startingSelection", s.startingSelection);
    f.Read("navigable", s.navigable);
    f.Array(
        "widgets",
        [&](const json& element, const std::string& path) {
            s.widgets.push_back(ReadWidget(element, f.Element(element, path)));
        },
        true);
    return s;
}

std::vector<ScreenDef> LoadScreenFolder(const std::filesystem::path& folder, ContentIssues& issues) {
    std::vector<ScreenDef> screens;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error_code overload a folder that cannot be opened gives an empty range instead of
    // an exception; the fault is reported after the loop.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) issues.Add(folder.filename().string(), "", "cannot read the screen folder " + folder.string());
    // Directory order is unspecified. Sorting makes the outcome of duplicates repeatable: a.json
    // is kept over b.json when both define the same screen.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string label = "screens/" + path.filename().string();
        auto root = content::ReadContentFile(path, label, issues);
        if (!root) continue;
        ScreenDef def = LoadScreenDef(*root, label, issues);
        if (def.type == ScreenType::Unknown) continue;
        const auto same = std::find_if(screens.begin(), screens.end(),
                                       [&](const ScreenDef& s) { return s.type == def.type; });
        if (same != screens.end()) {
            issues.Add(label, "screen",
                       fmt::format("screen \"{}\" is also defined in {}", InfoOf(def.type).name, same->file));
            continue;
        }
        // A file with problems is still shown when it parsed: the player sees a screen with a default or two
        // rather than nothing, and the log names the fault.
        screens.push_back(std::move(def));
    }
    // Also covers files dropped above, so a screen whose only file could not be parsed is reported
    // here too. After a folder that cannot be opened, every known screen is listed.
    for (const ScreenInfo& info : AllScreens()) {
        if (info.type == ScreenType::Unknown) continue;
        if (std::none_of(screens.begin(), screens.end(),
                         [&](const ScreenDef& s) { return s.type == info.type; }))
            issues.Add("screens", "", fmt::format("no file defines the screen \"{}\"", info.name));
    }
    return screens;
}

ScreenDef FallbackScreen(ScreenType type) {
    ScreenDef s;
    s.type = type;
    s.file = "(built in)";
    s.backdrop = Backdrop::Dim;
    WidgetDef card;
    card.kind = WidgetKind::Panel;
    card.placement = ui::RectPlacement::At(ui::Anchor::Center, {560, 260});
    WidgetDef title;
    title.kind = WidgetKind::Label;
    // The 260 high card holds the title with 24 + 80 and the button with 28 + 76, which leaves 52
    // between them.
    title.placement = ui::RectPlacement::At(ui::Anchor::Top, {520, 80}, {0, 24});
    title.text = fmt::format("[b]{}[/b]", InfoOf(type).analyticsName);
    title.fontSize = 34.0f;
    card.children.push_back(title);
    WidgetDef onwards;
    onwards.kind = WidgetKind::Button;
    onwards.style = WidgetStyle::Primary;
    onwards.placement = ui::RectPlacement::At(ui::Anchor::Bottom, {300, 76}, {0, 28});
    // Continue unpauses the game from these three screens and opens the level select from the
    // others, so the built-in screen still offers a way on.
    const bool inGame =
        type == ScreenType::Pause || type == ScreenType::OutOfFuel || type == ScreenType::LevelCompleted;
    onwards.action = inGame ? ButtonType::UnPauseGame : ButtonType::GoLevelSelect;
    onwards.text = "[b]Continue[/b]";
    onwards.icon = "play";
    card.children.push_back(onwards);
    // push_back copies, so the card must have its children before it is added here; later changes
    // to card would not reach the screen.
    s.widgets.push_back(card);
    return s;
}

}  // namespace hv::core
