/*
 * Loads the settings and analytics records from the preference store, holds them in public fields
 * while the game runs, and writes them back through the codec. Start calls LoadData, which runs
 * LoadRecord once per record, stores defaults for missing keys and then raises onSaveDataReady.
 * Saving goes from SaveSingle through EncryptData to SaveEncryptedString. The keepingUnreadable
 * flag of each record ties the two directions together: a load sets it when the stored value could
 * not be decoded, and SaveSingle then leaves that value alone until the record differs from the
 * defaults.
 */
#include "core/save/save_data_manager.h"

#include "core/save/save_error.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace hv::core {
namespace {

// Different unreadable texts each keep their own copy, up to this many.
constexpr int kMaxBackups = 8;

// Serves both as the fallback of a load and as the value SaveSingle compares against to see
// whether the player changed anything, so the two uses must share one constant.
const SettingsStore kDefaultSettings{true, true, ControlMethods::Joystick};
const AnalyticsStore kDefaultAnalytics{};

}  // namespace

SaveDataManager::SaveDataManager(std::optional<SaveCodecSettings> codecSettings) {
    if (codecSettings) {
        // The settings are checked before they are moved into the codec. When they are rejected
        // codec_ stays empty, and that empty optional is what the load and save paths test.
        if (auto problem = codecSettings->Problem())
            log::Error("Save data codec settings rejected: {}; saved data will be neither read nor written",
                       *problem);
        else
            codec_.emplace(std::move(*codecSettings));
    } else {
        log::Error("No save data codec settings; saved data will be neither read nor written");
    }
}

SaveDataManager::~SaveDataManager() {
    Unregister(this);
}

void SaveDataManager::Awake() {
    RegisterFirst(this);
}

namespace {
void FlushPreferences(const char* moment) {
    PreferenceStore* store = PreferenceStore::Instance();
    // A missing store is passed over silently here; only a flush that reports failure is logged.
    if (store != nullptr && !store->Flush())
        log::Error("The preferences could not be written {}: {}", moment, store->SaveProblem());
}
}  // namespace

void SaveDataManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) FlushPreferences("when the game lost focus");
}

void SaveDataManager::OnApplicationPause(bool paused) {
    if (paused) FlushPreferences("when the game was paused");
}

void SaveDataManager::OnApplicationQuit() {
    FlushPreferences("at quit");
}

void SaveDataManager::Start() {
    LoadData();
}

std::string SaveDataManager::BackupKeyFor(SaveDataTypes type) {
    return std::string(SaveKeyName(type)) + "_Unreadable";
}

// A type other than settings or analytics has no state of its own and gives false.
bool SaveDataManager::IsKeepingUnreadable(SaveDataTypes type) const {
    return type == SaveDataTypes::SavedData_Settings
               ? settingsState_.keepingUnreadable
               : type == SaveDataTypes::SavedData_Analytics && analyticsState_.keepingUnreadable;
}

// Nothing when the key is absent; text of another type counts as stored (and unreadable).
std::optional<std::string> SaveDataManager::ReadStoredText(SaveDataTypes type) const {
    PreferenceStore* store = PreferenceStore::Instance();
    if (store == nullptr) return std::nullopt;
    const std::string_view key = SaveKeyName(type);
    // The type is checked first so that a number under the key is reported as unreadable instead
    // of being taken for a missing record. These throws happen before any text is returned, so
    // LoadRecord has nothing to back up in that case.
    switch (store->TypeOf(key)) {
        case PreferenceStore::Type::None:
            return std::nullopt;
        case PreferenceStore::Type::String:
            return store->GetString(key);
        case PreferenceStore::Type::Int:
            throw SaveDecodeError("stored value is an integer: " + std::to_string(store->GetInt(key)));
        case PreferenceStore::Type::Float:
            throw SaveDecodeError("stored value is a number: " + std::to_string(store->GetFloat(key)));
    }
    return std::nullopt;
}

void SaveDataManager::BackUpUnreadable(SaveDataTypes type, const std::string& text) const {
    PreferenceStore* store = PreferenceStore::Instance();
    if (store == nullptr) return;
    const std::string base = BackupKeyFor(type);
    for (int n = 0; n < kMaxBackups; ++n) {
        // The first copy has no number and the next ones count from 2:
        // "SavedData_Settings_Unreadable", then "SavedData_Settings_Unreadable2", up to
        // "SavedData_Settings_Unreadable8" for n = 7.
        const std::string key = n == 0 ? base : base + std::to_string(n + 1);
        if (store->HasKey(key)) {
            // The same text may fail again on every launch; finding it already copied ends the
            // search, so it takes up only one of the keys.
            if (store->TypeOf(key) == PreferenceStore::Type::String && store->GetString(key) == text) return;
            continue;
        }
        store->SetString(key, text);
        log::Warn("Kept a copy of the unreadable {} under {}", SaveKeyName(type), key);
        return;
    }
    log::Error("No free backup key left for the unreadable {}; the stored value itself is kept",
               SaveKeyName(type));
}

template <class Record>
Record SaveDataManager::LoadRecord(SaveDataTypes type, const Record& fallback, RecordState& state) {
    // Cleared first, so a reload after the stored value was deleted or replaced does not inherit
    // the flag of the earlier load.
    state.keepingUnreadable = false;
    std::optional<std::string> raw;
    try {
        raw = ReadStoredText(type);
        // An absent key must return before the codec check: there is no stored value to protect,
        // so the flag stays false.
        if (!raw) return fallback;
        if (!codec_) {
            // Cannot tell whether it is readable: leave it exactly as it is.
            state.keepingUnreadable = true;
            return fallback;
        }
        return DecryptString(*raw, fallback);
    } catch (const SaveDecodeError& e) {
        // This handler has to stand before the std::exception one, which would also match
        // SaveDecodeError. It is the only handler of this try block that falls through to the
        // backup below.
        log::Error("Load data serialization failed! Reason: {}", e.what());
    } catch (const std::exception& e) {
        log::Error("Preference store load failure: {}", e.what());
        return fallback;
    }
    state.keepingUnreadable = true;
    try {
        // raw is empty when ReadStoredText itself threw. A failed backup is only logged, and the
        // flag set above still protects the stored value.
        if (raw) BackUpUnreadable(type, *raw);
    } catch (const std::exception& e) {
        log::Error("Preference store save failure: {}", e.what());
    }
    log::Warn("Going on with the default {} record; the stored one is kept until the player changes it",
              SaveKeyName(type));
    return fallback;
}

void SaveDataManager::LoadData() {
    const PreferenceStore* store = PreferenceStore::Instance();
    // Noted before loading because LoadRecord returns the defaults for a missing and for an
    // unreadable record alike, and only a missing one may be filled in below.
    const bool settingsAbsent =
        store != nullptr && !store->HasKey(SaveKeyName(SaveDataTypes::SavedData_Settings));
    const bool analyticsAbsent =
        store != nullptr && !store->HasKey(SaveKeyName(SaveDataTypes::SavedData_Analytics));
    // Each record loads on its own, so one unreadable record does not cost the other.
    playerSettings = LoadRecord(SaveDataTypes::SavedData_Settings, kDefaultSettings, settingsState_);
    playerAnalytics = LoadRecord(SaveDataTypes::SavedData_Analytics, kDefaultAnalytics, analyticsState_);
    // A first launch stores the default records at once, so the save is complete from the start.
    if (settingsAbsent) SaveSingle(SaveDataTypes::SavedData_Settings);
    if (analyticsAbsent) SaveSingle(SaveDataTypes::SavedData_Analytics);
    // Set after both records are in place and before the event, so a listener that checks the flag
    // or reads the fields sees the finished load.
    isSaveDataReady = true;
    onSaveDataReady.Raise();
}

void SaveDataManager::SaveData() {
    SaveSingle(SaveDataTypes::SavedData_Settings);
    SaveSingle(SaveDataTypes::SavedData_Analytics);
}

void SaveDataManager::SaveSingle(SaveDataTypes selectedSave) {
    // StateOf and the choices below treat whatever is not settings as analytics, so without this
    // check SavedData_Levels would store the analytics record under the levels key.
    if (selectedSave != SaveDataTypes::SavedData_Settings &&
        selectedSave != SaveDataTypes::SavedData_Analytics)
        return;
    RecordState& state = StateOf(selectedSave);
    if (state.keepingUnreadable) {
        // After an unreadable load the fields equal the defaults. Once the player turns music off,
        // for example, playerSettings differs and the save may replace the stored text; without a
        // codec it is kept even then.
        const bool unchanged = selectedSave == SaveDataTypes::SavedData_Settings
                                   ? playerSettings == kDefaultSettings
                                   : playerAnalytics == kDefaultAnalytics;
        if (unchanged || !codec_) {
            log::Info("Not storing {}: the unreadable stored value is kept until the record changes",
                      SaveKeyName(selectedSave));
            return;
        }
    }
    const std::string text = selectedSave == SaveDataTypes::SavedData_Settings ? EncryptData(playerSettings)
                                                                               : EncryptData(playerAnalytics);
    // EncryptData returns empty text when there is no codec, and writing that would wipe out the
    // stored record.
    if (text.empty()) return;
    SaveEncryptedString(selectedSave, text);
    state.keepingUnreadable = false;
}

void SaveDataManager::SaveEncryptedString(SaveDataTypes keyName, std::string_view data) {
    PreferenceStore* store = PreferenceStore::Instance();
    if (store == nullptr) {
        log::Error("Preference store save failure: no preference store");
        return;
    }
    try {
        store->SetString(SaveKeyName(keyName), data);
    } catch (const std::exception& e) {
        log::Error("Preference store save failure: {}", e.what());
    }
}

std::string SaveDataManager::EncryptData(const SettingsStore& sessionData) const {
    return codec_ ? codec_->Encode(sessionData) : std::string{};
}

std::string SaveDataManager::EncryptData(const AnalyticsStore& sessionData) const {
    return codec_ ? codec_->Encode(sessionData) : std::string{};
}

SettingsStore SaveDataManager::DecryptString(std::string_view loadedRawData,
                                             const SettingsStore& defaultReturnVal) const {
    // LoadRecord has already tested codec_, so this covers direct callers.
    if (!codec_) throw SaveDecodeError("no codec settings");
    return codec_->DecodeSettings(loadedRawData, defaultReturnVal);
}

AnalyticsStore SaveDataManager::DecryptString(std::string_view loadedRawData,
                                              const AnalyticsStore& defaultReturnVal) const {
    if (!codec_) throw SaveDecodeError("no codec settings");
    return codec_->DecodeAnalytics(loadedRawData, defaultReturnVal);
}

void SaveDataManager::DeleteSaveData() {
    log::Info("Clearing all saved data!");
    if (PreferenceStore* store = PreferenceStore::Instance()) {
        try {
            store->DeleteAll();
        } catch (const std::exception& e) {
            log::Error("Preference store save failure: {}", e.what());
        }
    }
    // Loading again resets both fields and both flags, and raises onSaveDataReady a second time.
    // It also runs when DeleteAll threw, and then picks up whatever is still stored.
    LoadData();
    SaveData();
}

}  // namespace hv::core
