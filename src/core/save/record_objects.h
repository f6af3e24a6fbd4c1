#pragma once

#include "core/save/nrbf_object.h"
#include "core/save/save_records.h"

namespace hv::core {

// The library our records claim to come from in their binary form.
inline constexpr std::string_view kSaveLibraryName =
    "Haulvane.Game, Version=0.1.0.0, Culture=neutral, PublicKeyToken=null";

// Records as binary-format objects and back. Reading looks members up by name, so another writer's
// member order is fine; a missing member, a member of the wrong type or an
// enumeration value out of range throws SaveDecodeError; members we do not know are ignored.
nrbf::Object ToObject(const SettingsStore& settings);
nrbf::Object ToObject(const AnalyticsStore& analytics);
SettingsStore SettingsFromObject(const nrbf::Object& object);
AnalyticsStore AnalyticsFromObject(const nrbf::Object& object);

}  // namespace hv::core
