/*
 * Maps each record type to its preference key and back. The reverse lookup goes through
 * SaveKeyName, so the key texts are spelled in one place.
 */
#include "core/save/save_records.h"

namespace hv::core {

std::string_view SaveKeyName(SaveDataTypes type) {
    switch (type) {
        case SaveDataTypes::SavedData_Levels:
            return "SavedData_Levels";
        case SaveDataTypes::SavedData_Settings:
            return "SavedData_Settings";
        case SaveDataTypes::SavedData_Analytics:
            return "SavedData_Analytics";
    }
    return {};
}

// A new enum value must be added to this list as well, or its key is not recognised.
std::optional<SaveDataTypes> SaveTypeFromKey(std::string_view key) {
    for (auto type : {SaveDataTypes::SavedData_Levels, SaveDataTypes::SavedData_Settings,
                      SaveDataTypes::SavedData_Analytics})
        if (SaveKeyName(type) == key) return type;
    return std::nullopt;
}

}  // namespace hv::core
