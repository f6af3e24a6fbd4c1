/*
 * Wires an authored truck-selection screen to a TruckSelectUpdater and fills its row with tiles.
 * Widgets are found by name and handed to the updater as pointers. Each tile is first described as
 * data by TileDef, then built, then searched for its named overlays, which go into the updater's
 * truckOptions. A truck's index in the roster ties it all together: it is the button's parameter,
 * the tile's truckId and the index into specs. Lock states and selection are left to the updater's
 * Refresh.
 */
#include "driving/truck_select_screen.h"

#include <string>

#include "core/buttons/button_handler.h"
#include "core/screens/screen_builder.h"
#include "core/screens/screen_option_highlight_handler.h"
#include "driving/truck_select_updater.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/ui_graphic.h"

namespace hv::driving {

namespace {

constexpr glm::vec2 kTileSize{112.0f, 84.0f};
// Must stay above the tile width: 128 less 112 leaves a gap of 16 between neighbours.
constexpr float kTilePitch = 128.0f;  // reference pixels between tile centres

// A label on the widget itself wins over one on its caption. Only a missing widget is logged; a
// widget with neither label gives null without a message.
ui::UiLabel* LabelIn(GameObject& screen, const char* name) {
    GameObject* widget = core::FindWidget(screen, name);
    if (widget == nullptr) {
        log::Error("truck select: the screen has no '{}' widget; it stays as authored", name);
        return nullptr;
    }
    if (auto* label = widget->GetComponent<ui::UiLabel>()) return label;
    // A button's text sits on its caption.
    GameObject* caption = core::FindWidget(*widget, "caption");
    return caption != nullptr ? caption->GetComponent<ui::UiLabel>() : nullptr;
}

// Takes null, so a FindWidget result can be passed straight in. The handler sits on the button's
// "face" child, not on the button object.
core::ButtonHandler* HandlerIn(GameObject* button) {
    GameObject* face = button != nullptr ? core::FindWidget(*button, "face") : nullptr;
    return face != nullptr ? face->GetComponent<core::ButtonHandler>() : nullptr;
}

core::WidgetDef TileDef(int truck, int count) {
    core::WidgetDef tile;
    tile.kind = core::WidgetKind::Button;
    tile.name = "truck_" + std::to_string(truck);
    // Centres the row on x = 0 for any count: three trucks land at -128, 0 and 128, four at -192,
    // -64, 64 and 192.
    const float x = (static_cast<float>(truck) - static_cast<float>(count - 1) * 0.5f) * kTilePitch;
    tile.placement = ui::RectPlacement::At(ui::Anchor::Bottom, kTileSize, {x, 0.0f});
    tile.style = core::WidgetStyle::Tile;
    tile.action = core::ButtonType::TruckIconSelect;
    // The parameter is the zero-based roster index, while the text below counts from one.
    tile.param = truck;
    tile.icon = "truck";
    tile.iconPlacement = core::IconPlacement::Above;
    tile.text = std::to_string(truck + 1);
    tile.fontSize = 22.0f;

    core::WidgetDef selected;
    selected.kind = core::WidgetKind::Panel;
    selected.name = "selected";
    selected.style = core::WidgetStyle::Plain;
    selected.color = glm::vec4(1.0f, 0.82f, 0.29f, 1.0f);
    // 112 - 36 makes the strip 76 wide, so it stays narrower than the tile if the tile size
    // changes.
    selected.placement = ui::RectPlacement::At(ui::Anchor::Bottom, {kTileSize.x - 36.0f, 5.0f}, {0.0f, 3.0f});
    core::WidgetDef dark;
    dark.kind = core::WidgetKind::Panel;
    dark.name = "dark";
    dark.style = core::WidgetStyle::Plain;
    dark.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.45f);
    dark.placement = ui::RectPlacement::Fill();
    core::WidgetDef lock;
    lock.kind = core::WidgetKind::Icon;
    lock.name = "lock";
    lock.icon = "lock";
    lock.color = glm::vec4(1.0f, 0.82f, 0.29f, 1.0f);
    lock.placement = ui::RectPlacement::At(ui::Anchor::TopRight, {22.0f, 22.0f}, {6.0f, 6.0f});
    // AttachTruckSelectUpdater finds these children by name, so a rename here has to be made there
    // too.
    tile.children = {dark, lock, selected};
    return tile;
}

}  // namespace

TruckSelectUpdater* AttachTruckSelectUpdater(World& world, GameObject* screen,
                                             const std::vector<content::TruckDef>& trucks) {
    if (screen == nullptr) return nullptr;
    auto& updater = screen->AddComponent<TruckSelectUpdater>();
    // A copy, so the caller's list may go away afterwards. Refresh indexes it with the selected
    // truck's index, which needs the roster's order kept.
    updater.specs = trucks;
    updater.currencyLabel = LabelIn(*screen, "cash");
    updater.truckTitle = LabelIn(*screen, "truck_name");
    updater.specsLabel = LabelIn(*screen, "truck_stats");
    updater.stateLabel = LabelIn(*screen, "truck_state");
    updater.playButton = core::FindWidget(*screen, "play");
    updater.unlockButton = core::FindWidget(*screen, "unlock");
    updater.playHandler = HandlerIn(updater.playButton);
    updater.unlockHandler = HandlerIn(updater.unlockButton);
    // The price is written on the unlock button's own caption, so it shows and hides with that
    // button.
    if (updater.unlockButton != nullptr) updater.priceToUnlock = LabelIn(*updater.unlockButton, "caption");

    GameObject* row = core::FindWidget(*screen, "truck_row");
    if (row == nullptr) {
        log::Error("truck select: the screen has no 'truck_row'; no truck tiles are shown");
        // The updater is still returned: titles, specs and buttons work without tiles.
        return &updater;
    }
    const int count = static_cast<int>(trucks.size());
    std::vector<core::ScreenButtons> tileButtons;
    for (int i = 0; i < count; ++i) {
        GameObject& tile = core::BuildWidgetUnder(world, row->transform(), TileDef(i, count));
        // The overlays are looks only; clicks go to the tile.
        std::vector<ui::UiGraphic*> graphics;
        for (const char* overlay : {"dark", "lock", "selected"})
            if (GameObject* o = core::FindWidget(tile, overlay)) {
                graphics.clear();
                o->GetComponentsInChildren<ui::UiGraphic>(graphics, true);
                for (ui::UiGraphic* g : graphics) g->raycastTarget = false;
            }
        TruckSelection selection;
        selection.truckId = i;
        selection.darkOverlay = core::FindWidget(tile, "dark");
        selection.lockOverlay = core::FindWidget(tile, "lock");
        selection.selectedOverlay = core::FindWidget(tile, "selected");
        // bottomLabel stays null here, so Refresh keeps the tile's bottomText but writes it to no
        // label.
        updater.truckOptions.push_back(selection);
        if (GameObject* face = core::FindWidget(tile, "face")) {
            auto* image = face->GetComponent<ui::UiGraphic>();
            if (image != nullptr)
                tileButtons.push_back(
                    {image, face->GetComponent<core::ButtonHandler>(), nullptr, nullptr, image->color});
        }
    }
    // A controller walks the tiles first, as they read left to right above the play button, which stays
    // the one highlighted on arrival.
    if (auto* highlight = screen->GetComponent<core::ScreenOptionHighlightHandler>()) {
        // Inserting at the front moves the existing entries back, so the starting index must move
        // by the same amount: with three tiles, a start of 0 becomes 3. The shift uses
        // tileButtons.size() and not the truck count, because a tile without a face graphic adds
        // no entry.
        highlight->buttons.insert(highlight->buttons.begin(), tileButtons.begin(), tileButtons.end());
        highlight->startingSelection += static_cast<int>(tileButtons.size());
    }
    return &updater;
}

}  // namespace hv::driving
