/*
 * Runs SaveDataManager inside a World against a counting preference store, and checks when it
 * loads, what it writes and what it leaves alone. A test typically prepares store_, calls Create
 * and lets FirstFrame trigger the load, which fills playerSettings and playerAnalytics and raises
 * onSaveDataReady. The tests then change those records and compare them with the stored keys.
 * RecordingPopup takes the place of the message popup so that the notice about failed saves can be
 * read back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/save/save_data_manager.h"
#include "core/save/save_record_json.h"
#include "core/save/utf16.h"
#include "core/seams/message_popup_manager_seam.h"
#include "engine/core/world.h"
#include "support/counting_preference_store.h"

namespace hv::core {
namespace {

// Text stored by one manager is read by another in these tests, so both have to be built from
// equal settings.
SaveCodecSettings Codec() {
    return {Utf8ToUtf16("Wq§%hZ_e3&Rt9x"), 500};
}

class SaveDataManagerTest : public ::testing::Test {
protected:
    // The component lives in world_, so manager_ and the returned reference are borrowed. Passing
    // std::nullopt builds a manager without codec settings.
    SaveDataManager& Create(std::optional<SaveCodecSettings> codec = Codec()) {
        manager_ = &world_.CreateObject("SaveData").AddComponent<SaveDataManager>(std::move(codec));
        return *manager_;
    }
    // The first frame loads.
    void FirstFrame() { world_.Frame(1.0 / 60.0); }

    // The order matters: members are destroyed in reverse, so world_ and its manager go before
    // storeScope_ and store_. ready_ comes last because its callback counts in readyCount_.
    test::CountingPreferenceStore store_;
    ScopedInstance<PreferenceStore> storeScope_{&store_};
    World world_;
    SaveDataManager* manager_ = nullptr;
    int readyCount_ = 0;
    Subscription<> ready_{SaveDataManager::onSaveDataReady, [this] { ++readyCount_; }};
};

TEST_F(SaveDataManagerTest, FirstLaunchGivesDefaultsAndAnnouncesOnce) {
    SaveDataManager& m = Create();
    EXPECT_FALSE(m.isSaveDataReady);
    FirstFrame();
    EXPECT_TRUE(m.isSaveDataReady);
    EXPECT_EQ(readyCount_, 1);
    EXPECT_EQ(m.playerSettings, SettingsStore(true, true, ControlMethods::Joystick));
    EXPECT_TRUE(m.playerSettings.isRightHanded);
    EXPECT_EQ(m.playerAnalytics, AnalyticsStore{});
    EXPECT_EQ(m.playerAnalytics.totalLevelsUnlocked, 1);
    std::vector<std::string> keys = store_.Keys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"SavedData_Analytics", "SavedData_Settings"}))
        << "a first launch stores the default records";
    EXPECT_EQ(store_.saves, 0) << "loading does not flush";
}

TEST_F(SaveDataManagerTest, SavedRecordsComeBackAtTheNextLaunch) {
    SaveDataManager& m = Create();
    FirstFrame();
    m.playerSettings.controlMethod = ControlMethods::Tilt;
    m.playerSettings.isSoundEnabled = false;
    m.playerAnalytics.lastSelectedVehicleId = 4;
    m.playerAnalytics.hasSelectedControls = true;
    m.SaveData();
    EXPECT_EQ(store_.saves, 0) << "saving does not flush the store";

    // Resets the live records, so the changed values checked after LoadData can come from the
    // store alone.
    m.playerSettings = SettingsStore{};
    m.playerAnalytics = AnalyticsStore{};
    m.LoadData();
    EXPECT_EQ(m.playerSettings.controlMethod, ControlMethods::Tilt);
    EXPECT_FALSE(m.playerSettings.isSoundEnabled);
    EXPECT_EQ(m.playerAnalytics.lastSelectedVehicleId, 4);
    EXPECT_TRUE(m.playerAnalytics.hasSelectedControls);

    // The JSON form shows the enum by name, and a caller that does not want the reason may pass a
    // null error pointer.
    const auto json = DecodeSavedRecordAsJson(store_, "SavedData_Settings", nullptr);
    ASSERT_TRUE(json);
    EXPECT_NE(json->find("\"ControlMethod\": \"Tilt\""), std::string::npos) << *json;
    std::string error;
    EXPECT_FALSE(DecodeSavedRecordAsJson(store_, "Currency", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(SaveDataManagerTest, SaveSingleStoresOnlyTheNamedRecord) {
    SaveDataManager& m = Create();
    FirstFrame();
    // The first frame stored both default records; they have to go before the key list can show
    // what SaveSingle writes.
    store_.DeleteAll();
    // Levels is a valid type to pass, but this manager writes no key for it.
    m.SaveSingle(SaveDataTypes::SavedData_Levels);
    EXPECT_TRUE(store_.Keys().empty());
    m.SaveSingle(SaveDataTypes::SavedData_Analytics);
    EXPECT_EQ(store_.Keys(), std::vector<std::string>{"SavedData_Analytics"});
}

TEST_F(SaveDataManagerTest, DeleteSaveDataRemovesEveryKeyAndAnnouncesAgain) {
    SaveDataManager& m = Create();
    FirstFrame();
    // Neither key is written by SaveData, so their removal shows that deletion clears more than
    // the two records.
    store_.SetInt("Currency", 500);
    store_.SetString("RewardTimes0", "x");
    m.playerSettings.isMusicEnabled = false;
    m.playerAnalytics.totalLaunches = 9;
    m.SaveData();

    m.DeleteSaveData();
    EXPECT_EQ(readyCount_, 2);
    std::vector<std::string> keys = store_.Keys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"SavedData_Analytics", "SavedData_Settings"}));
    EXPECT_EQ(m.playerSettings, SettingsStore(true, true, ControlMethods::Joystick));
    EXPECT_EQ(m.playerAnalytics, AnalyticsStore{});
    // Loading again shows that the stored record was reset too, and not just the one in memory.
    m.LoadData();
    EXPECT_EQ(m.playerAnalytics.totalLaunches, 0);
}

// An unreadable record: the game goes on with defaults, the stored text is copied and left alone
// until the record really changes; the other record still loads.
TEST_F(SaveDataManagerTest, UnreadableRecordIsKeptUntilThePlayerChangesIt) {
    const std::string garbage = "%%not-a-record";
    {
        // A manager outside the world prepares a valid analytics record. The block destroys it
        // before the fixture creates its own, so the two do not exist at once.
        SaveDataManager writer(Codec());
        writer.playerAnalytics.totalPlays = 77;
        writer.SaveSingle(SaveDataTypes::SavedData_Analytics);
    }
    store_.SetString("SavedData_Settings", garbage);

    SaveDataManager& m = Create();
    FirstFrame();
    EXPECT_TRUE(m.isSaveDataReady);
    EXPECT_EQ(readyCount_, 1);
    EXPECT_EQ(m.playerSettings, SettingsStore(true, true, ControlMethods::Joystick));
    EXPECT_EQ(m.playerAnalytics.totalPlays, 77);
    EXPECT_TRUE(m.IsKeepingUnreadable(SaveDataTypes::SavedData_Settings));
    EXPECT_EQ(store_.GetString("SavedData_Settings_Unreadable"), garbage);

    // Saving an unchanged record (the game does so while applying settings) keeps the stored text.
    m.SaveData();
    EXPECT_EQ(store_.GetString("SavedData_Settings"), garbage);
    m.LoadData();  // a second failure does not make a second copy
    EXPECT_FALSE(store_.HasKey("SavedData_Settings_Unreadable2"));

    // A change from the defaults in use ends the protection: the new record replaces the
    // unreadable text, while the copy under the _Unreadable key stays.
    m.playerSettings.isRightHanded = false;
    m.SaveSingle(SaveDataTypes::SavedData_Settings);
    EXPECT_NE(store_.GetString("SavedData_Settings"), garbage);
    EXPECT_FALSE(m.IsKeepingUnreadable(SaveDataTypes::SavedData_Settings));
    EXPECT_EQ(store_.GetString("SavedData_Settings_Unreadable"), garbage);
    m.LoadData();
    EXPECT_FALSE(m.playerSettings.isRightHanded);
}

TEST_F(SaveDataManagerTest, ValueOfAnotherTypeCountsAsUnreadable) {
    // An integer sits where text is expected, and it has to survive a save just as undecodable
    // text does.
    store_.SetInt("SavedData_Analytics", 12);
    SaveDataManager& m = Create();
    FirstFrame();
    EXPECT_TRUE(m.IsKeepingUnreadable(SaveDataTypes::SavedData_Analytics));
    m.SaveData();
    EXPECT_EQ(store_.GetInt("SavedData_Analytics"), 12);
}

TEST_F(SaveDataManagerTest, WithoutCodecSettingsNothingStoredIsTouched) {
    store_.SetString("SavedData_Settings", "whatever was there");
    SaveDataManager& m = Create(std::nullopt);
    FirstFrame();
    EXPECT_TRUE(m.isSaveDataReady);
    // With codec settings a changed record is written even over unreadable text; without them the
    // change stays in memory.
    m.playerSettings.isSoundEnabled = false;
    m.SaveData();
    EXPECT_EQ(store_.GetString("SavedData_Settings"), "whatever was there");
    EXPECT_FALSE(store_.HasKey("SavedData_Analytics"));
}

class RecordingPopup : public MessagePopupManagerSeam {
public:
    bool IsPopupVisible() const override { return visible; }
    // Copies the views into strings, since their text may be gone after the call, and stays
    // visible until a click clears it.
    void ShowMessage(std::string_view title, std::string_view body) override {
        shown.push_back(std::string(title) + " / " + std::string(body));
        visible = true;
    }
    void ShowQuestionMessage(std::string_view, std::string_view, CallbackFunction, CallbackFunction,
                             std::string_view, std::string_view) override {}
    void OnYesClick() override { visible = false; }
    void OnNoClick() override { visible = false; }

    bool visible = false;
    std::vector<std::string> shown;
};

// Once per run, when the store names a reason, and never on top of another popup.
TEST_F(SaveDataManagerTest, TellsThePlayerOnceWhenProgressCannotBeSaved) {
    RecordingPopup popup;
    // Declared after popup so that it is destroyed first, while popup still exists.
    ScopedInstance<MessagePopupManagerSeam> popupScope(&popup);
    Create();
    FirstFrame();
    FirstFrame();
    EXPECT_TRUE(popup.shown.empty()) << "saving works";

    // A save fails later in the session while the consent question is on screen.
    store_.saveProblem = "the disk is full";
    popup.visible = true;
    FirstFrame();
    EXPECT_TRUE(popup.shown.empty()) << "waits for the popup on screen";
    popup.OnYesClick();
    FirstFrame();
    // The store's reason is worked into a sentence: its first letter is raised and a full stop
    // follows it.
    EXPECT_EQ(popup.shown,
              (std::vector<std::string>{"Progress can't be saved / The disk is full. Changes made "
                                        "now are lost when the game closes."}));
    popup.OnYesClick();
    // The popup is closed and the reason is new, so neither can explain the silence in the next
    // three frames.
    store_.saveProblem = "the data folder is read-only";
    for (int i = 0; i < 3; ++i) FirstFrame();
    EXPECT_EQ(popup.shown.size(), 1u) << "told once";
}

TEST_F(SaveDataManagerTest, FirstInstanceStays) {
    SaveDataManager& first = Create();
    // Added while the first manager still exists, and checked without running a frame, so the
    // outcome does not depend on loading.
    world_.CreateObject("Second").AddComponent<SaveDataManager>(Codec());
    EXPECT_EQ(SaveDataManager::Instance(), &first);
}

}  // namespace
}  // namespace hv::core
