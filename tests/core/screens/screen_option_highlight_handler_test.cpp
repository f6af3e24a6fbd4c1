#include <gtest/gtest.h>

#include "core/buttons/button_handler.h"
#include "core/game/game_manager.h"
#include "core/screens/screen_manager.h"
#include "core/screens/screen_option_highlight_handler.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_selectable.h"
#include "support/fakes/fake_house_ads.h"
#include "support/fakes/fake_input_manager.h"
#include "support/fakes/fake_message_popup.h"

namespace hv::core {
namespace {

constexpr glm::vec4 kDefault{0.2f, 0.3f, 0.4f, 1.0f};

// A screen with three buttons whose action is "siren", so a press is visible as the button rewriting its
// own type; the screen manager lists it as topmost.
class HighlightTest : public ::testing::Test {
protected:
    HighlightTest() {
        GameObject& root = world_.CreateObject("interface");
        screens_ = &root.AddComponent<ScreenManager>();
        screen_ = &world_.CreateObject("pause", &root.transform());
        screen_->SetActive(false);
        screens_->screenObj.assign(15, nullptr);
        screens_->screenObj[static_cast<int>(ScreenType::Pause)] = screen_;
        handler_ = &screen_->AddComponent<ScreenOptionHighlightHandler>();
        handler_->screenType = ScreenType::Pause;
        handler_->startingSelection = 1;
        for (int i = 0; i < 3; ++i) AddButton();
    }
    ButtonHandler& AddButton() {
        GameObject& o = world_.CreateObject("button", &screen_->transform());
        auto& image = o.AddComponent<ui::UiImage>();
        image.color = kDefault;
        auto& button = o.AddComponent<ButtonHandler>();
        button.buttonActionType = ButtonType::AdPersonalisationTogglePreferences;  // acts without managers
        button.doHapticFeedback = false;
        handler_->buttons.push_back({&image, &button, nullptr, nullptr, glm::vec4(1.0f)});
        return button;
    }
    void Show() { screens_->SetScreen(ScreenType::Pause, true); }
    void Frame() { world_.Frame(1.0 / 60.0); }
    bool Highlighted(int i) const {
        return handler_->buttons[i].buttonSprite->color == ScreenOptionHighlightHandler::kSelectedSpriteColor;
    }

    World world_;
    test::FakeInputManager controller_;
    ScopedInstance<InputManagerScreensSeam> controllerInstance_{&controller_};
    test::FakeMessagePopup popup_;
    ScopedInstance<MessagePopupManagerSeam> popupInstance_{&popup_};
    ScreenManager* screens_ = nullptr;
    GameObject* screen_ = nullptr;
    ScreenOptionHighlightHandler* handler_ = nullptr;
};

TEST_F(HighlightTest, StartsAtItsStartingButtonAndWrapsBothWays) {
    Show();
    EXPECT_EQ(handler_->selectedId, 1);
    EXPECT_TRUE(Highlighted(1));
    EXPECT_EQ(handler_->buttons[0].buttonSprite->color, kDefault);  // recorded on creation

    const std::vector<std::pair<float, int>> steps{{1, 2}, {1, 0}, {-1, 2}, {-1, 1}, {-1, 0}, {-1, 2}};
    for (const auto& [direction, expected] : steps) {
        controller_.navigation = direction;
        Frame();
        EXPECT_EQ(handler_->selectedId, expected) << "after " << direction;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Highlighted(i), i == expected);
    }
}

TEST_F(HighlightTest, ConfirmPressesTheHighlightedButtonOrItsHouseAd) {
    test::FakeHouseAdSlot slot;
    slot.loaded = true;
    ui::UiImage& picture = screen_->AddComponent<ui::UiImage>();
    handler_->buttons.push_back({nullptr, nullptr, &picture, &slot, glm::vec4(1.0f)});
    handler_->buttons[1].buttonEvent->buttonActionType = ButtonType::ShowAboutDialog;
    Show();
    controller_.confirm = true;
    Frame();
    EXPECT_EQ(popup_.title, "About");
    popup_.OnYesClick();

    controller_.navigation = -1;
    Frame();
    controller_.navigation = -1;
    Frame();  // wraps from the first button to the house ad, last
    EXPECT_EQ(handler_->selectedId, 3);
    EXPECT_EQ(picture.color, ScreenOptionHighlightHandler::kSelectedHouseAdColor);
    controller_.confirm = true;
    Frame();
    EXPECT_EQ(slot.selected, 1);
}

TEST_F(HighlightTest, ActsOnlyWhileInFront) {
    Show();
    // A visible popup takes the controller from the screen.
    popup_.visible = true;
    controller_.navigation = 1;
    Frame();
    EXPECT_EQ(handler_->selectedId, 1);
    popup_.visible = false;

    // Another screen shown on top takes it too.
    GameObject& other = world_.CreateObject("menu");
    screens_->screenObj[static_cast<int>(ScreenType::Menu)] = &other;
    screens_->SetScreen(ScreenType::Menu, false);
    controller_.navigation = 1;
    Frame();
    EXPECT_EQ(handler_->selectedId, 1);

    // The popup's own handler works only while the popup shows.
    handler_->isPopupMessage = true;
    controller_.navigation = 1;
    Frame();
    EXPECT_EQ(handler_->selectedId, 1);
    popup_.visible = true;
    controller_.navigation = 1;
    Frame();
    EXPECT_EQ(handler_->selectedId, 2);
}

TEST_F(HighlightTest, HiddenOrInactiveButtonsAreNeitherHighlightedNorPressed) {
    for (ScreenButtons& b : handler_->buttons) b.buttonEvent->buttonActionType = ButtonType::ShowAboutDialog;
    handler_->buttons[1].buttonSprite->gameObject().SetActive(false);  // the starting button is hidden
    Show();
    EXPECT_EQ(handler_->selectedId, 2);
    EXPECT_FALSE(Highlighted(1));

    // Stepping in either direction jumps over it.
    controller_.navigation = -1;
    Frame();
    EXPECT_EQ(handler_->selectedId, 0);
    controller_.navigation = 1;
    Frame();
    EXPECT_EQ(handler_->selectedId, 2);

    // A button hidden while highlighted is neither pressed nor kept: the highlight moves on.
    handler_->buttons[2].buttonSprite->gameObject().SetActive(false);
    controller_.confirm = true;
    Frame();
    EXPECT_EQ(popup_.title, "");
    EXPECT_EQ(handler_->selectedId, 0);
    EXPECT_FALSE(Highlighted(2));

    // A disabled handler or a non-interactable button counts as absent too; with nothing left there is
    // no highlight and confirm does nothing.
    handler_->buttons[0].buttonEvent->SetEnabled(false);
    controller_.navigation = 1;
    Frame();
    EXPECT_EQ(handler_->selectedId, -1);
    handler_->buttons[0].buttonEvent->SetEnabled(true);
    auto& selectable = handler_->buttons[0].buttonSprite->gameObject().AddComponent<ui::UiButton>();
    selectable.interactable = false;
    controller_.confirm = true;
    Frame();
    EXPECT_EQ(handler_->selectedId, -1);
    EXPECT_EQ(popup_.title, "");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Highlighted(i));
}

TEST_F(HighlightTest, WithoutAControllerNothingIsHighlighted) {
    controller_.controllerAvailable = false;
    Show();
    EXPECT_EQ(handler_->selectedId, -1);
    EXPECT_FALSE(handler_->isSetup);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Highlighted(i));

    controller_.controllerAvailable = true;  // plugged in: the starting button lights up
    Frame();
    EXPECT_EQ(handler_->selectedId, 1);
    controller_.controllerAvailable = false;  // unplugged again: cleared
    Frame();
    EXPECT_EQ(handler_->selectedId, -1);
    EXPECT_FALSE(Highlighted(1));
}

TEST_F(HighlightTest, TelevisionSkipsHouseAdsWithoutPicturesAndGivesUpWhenAllAreSuch) {
    World gameWorld;
    auto& game = gameWorld.CreateObject("game").AddComponent<GameManager>();
    ScopedInstance<GameManager> gameInstance(&game);
    game.config.isAndroidTvBuild = true;

    test::FakeHouseAdSlot a, b;
    ui::UiImage& pa = screen_->AddComponent<ui::UiImage>();
    ui::UiImage& pb = screen_->AddComponent<ui::UiImage>();
    handler_->buttons = {{nullptr, nullptr, &pa, &a, glm::vec4(1.0f)},
                         {nullptr, nullptr, &pb, &b, glm::vec4(1.0f)}};
    handler_->startingSelection = 0;
    b.loaded = true;
    Show();
    EXPECT_EQ(handler_->selectedId, 1);  // stepped over the empty slot

    b.loaded = false;  // nothing left to land on: no endless loop, no selection
    handler_->selectedId = 0;
    handler_->ChangeSelection();
    EXPECT_EQ(handler_->selectedId, -1);
    EXPECT_FALSE(handler_->isSetup);
}

}  // namespace
}  // namespace hv::core
