/*
 * Runs the same tests against the in-memory and the SQLite preference store. A StoreFactory
 * specialisation builds each store, the fixture holds the factory and the store it made, and the
 * test bodies go through the PreferenceStore interface only.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "support/temp_dir.h"

namespace hv {
namespace {

// Both stores must behave alike in memory; the SQLite one adds persistence on top.
template <class Store>
struct StoreFactory;

// The general template is declared but not defined, so adding a store to StoreTypes without a
// specialisation like this one fails to compile.
template <>
struct StoreFactory<MemoryPreferenceStore> {
    std::unique_ptr<PreferenceStore> Make() { return std::make_unique<MemoryPreferenceStore>(); }
};

template <>
struct StoreFactory<SqlitePreferenceStore> {
    test::TempDir dir;
    std::unique_ptr<PreferenceStore> Make() { return std::make_unique<SqlitePreferenceStore>(dir.path()); }
};

template <class Store>
class PreferenceStoreTest : public ::testing::Test {
protected:
    // Must stay above store, which is made from it. Members are destroyed in reverse order, so the
    // SQLite store goes before the temporary folder it lives in.
    StoreFactory<Store> factory;
    std::unique_ptr<PreferenceStore> store = factory.Make();
};

using StoreTypes = ::testing::Types<MemoryPreferenceStore, SqlitePreferenceStore>;
TYPED_TEST_SUITE(PreferenceStoreTest, StoreTypes);

TYPED_TEST(PreferenceStoreTest, ReadingAsAnotherTypeGivesTheFallback) {
    // The base class depends on the type parameter, so its members are reached through this->.
    PreferenceStore& s = *this->store;
    s.SetInt("coins", 7);
    s.SetFloat("volume", 0.5f);
    s.SetString("name", "Ada");

    EXPECT_EQ(s.GetInt("coins", -1), 7);
    // Numbers are not converted: coins holds the Int 7, yet reading it as a float gives the
    // fallback -1, not 7.0.
    EXPECT_EQ(s.GetFloat("coins", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("coins", "none"), "none");
    EXPECT_EQ(s.GetInt("volume", -1), -1);
    EXPECT_EQ(s.GetString("volume", "none"), "none");
    EXPECT_EQ(s.GetInt("name", -1), -1);
    EXPECT_EQ(s.GetFloat("name", -1.0f), -1.0f);
    EXPECT_EQ(s.GetInt("missing", 42), 42);
    EXPECT_EQ(s.GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(s.TypeOf("coins"), PreferenceStore::Type::Int);
    EXPECT_EQ(s.TypeOf("volume"), PreferenceStore::Type::Float);
    EXPECT_EQ(s.TypeOf("name"), PreferenceStore::Type::String);
    EXPECT_EQ(s.TypeOf("missing"), PreferenceStore::Type::None);
}

TYPED_TEST(PreferenceStoreTest, SettingAnotherTypeReplacesTheValue) {
    PreferenceStore& s = *this->store;
    s.SetInt("level", 3);
    s.SetString("level", "three");
    EXPECT_EQ(s.TypeOf("level"), PreferenceStore::Type::String);
    EXPECT_EQ(s.GetInt("level", -1), -1);
    EXPECT_EQ(s.GetString("level"), "three");
}

TYPED_TEST(PreferenceStoreTest, KeysAreSortedAndDeletesRemoveThem) {
    PreferenceStore& s = *this->store;
    for (const char* key : {"b", "a", "c2", "c10", "B"}) s.SetInt(key, 1);
    // Keys sort by character code, with no regard for case or numeric value: 'B' (66) comes before
    // 'a' (97), and "c10" before "c2" because '1' is less than '2'.
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"B", "a", "b", "c10", "c2"}));

    s.DeleteKey("a");
    // Deleting a key that does not exist has no effect.
    s.DeleteKey("never-there");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"B", "b", "c10", "c2"}));

    s.DeleteAll();
    EXPECT_TRUE(s.Keys().empty());
    s.SetInt("after", 2);
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"after"}));
}

}  // namespace
}  // namespace hv
