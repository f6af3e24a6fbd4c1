#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/save/save_codec.h"
#include "core/save/save_problem_notice.h"
#include "core/save/save_records.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/static_instance.h"

namespace hv::core {

// Keeps the player's settings and the analytics/progress record in the preference store, each as one
// encoded text value. Loads both on its first frame and announces it; stores a record when asked.
//
// A record that cannot be read is not lost: the game goes on with the default record, a copy of the
// unreadable text is kept under "<key>_Unreadable", and the stored value is left alone until the
// record actually differs from those defaults (the player changed something).
class SaveDataManager : public Component, public WorldInstance<SaveDataManager> {
public:
    // Without codec settings nothing can be read or written: the game runs on default records and the
    // stored values stay untouched.
    explicit SaveDataManager(std::optional<SaveCodecSettings> codecSettings);
    ~SaveDataManager() override;

    AnalyticsStore playerAnalytics;
    SettingsStore playerSettings{true, true, ControlMethods::Joystick};
    bool isSaveDataReady = false;
    // Raised after every load, including the one after DeleteSaveData.
    static inline Event<> onSaveDataReady;

    void Awake() override;
    void Start() override;
    // Tells the player once when the preference store cannot save.
    void Update() override { saveProblemNotice_.Poll(); }
    // Saves reach the disk in the background; losing focus, pausing and quitting wait until they are
    // written, since the player may close the game (or the system kill it) right after.
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void LoadData();
    // Settings first, then analytics.
    void SaveData();
    void SaveSingle(SaveDataTypes selectedSave);
    void SaveEncryptedString(SaveDataTypes keyName, std::string_view data);
    std::string EncryptData(const SettingsStore& sessionData) const;
    std::string EncryptData(const AnalyticsStore& sessionData) const;
    // Throws SaveDecodeError for unreadable text.
    SettingsStore DecryptString(std::string_view loadedRawData, const SettingsStore& defaultReturnVal) const;
    AnalyticsStore DecryptString(std::string_view loadedRawData,
                                 const AnalyticsStore& defaultReturnVal) const;
    void DeleteSaveData();

    const std::optional<SaveCodec>& codec() const { return codec_; }
    // True while the stored value of that record is unreadable and has not been replaced yet.
    bool IsKeepingUnreadable(SaveDataTypes type) const;
    static std::string BackupKeyFor(SaveDataTypes type);

private:
    struct RecordState {
        bool keepingUnreadable = false;
    };
    template <class Record>
    Record LoadRecord(SaveDataTypes type, const Record& fallback, RecordState& state);
    std::optional<std::string> ReadStoredText(SaveDataTypes type) const;
    void BackUpUnreadable(SaveDataTypes type, const std::string& text) const;
    RecordState& StateOf(SaveDataTypes type) {
        return type == SaveDataTypes::SavedData_Settings ? settingsState_ : analyticsState_;
    }

    std::optional<SaveCodec> codec_;
    SaveProblemNotice saveProblemNotice_;
    RecordState settingsState_;
    RecordState analyticsState_;
};

}  // namespace hv::core
