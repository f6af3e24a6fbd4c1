/*
 * Covers the text rules applied to analytics names and values before they are sent. FixFormatting
 * lowers ASCII letters, replaces unwanted characters with underscores and cuts to a byte limit
 * that depends on the kind of text. IsReservedName separately decides whether an event name is
 * refused, which happens only with its debug flag on.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/analytics/analytics_format.h"

namespace hv::services {
namespace {

TEST(AnalyticsFormat, NormalisesAndCutsEachKindOfText) {
    const std::string long120(120, 'x');
    const std::string long50 = std::string(50, 'y');
    struct Case {
        std::string input;
        FormatType type;
        std::string expected;
    };
    // Every replaced character gives its own underscore, so the space and bracket in the first
    // case become two. The limits are 40 bytes for event and parameter names, 24 for property
    // names, 36 for property values and 100 for parameter values; the x and y fillers are longer
    // than the limit they test.
    const Case cases[] = {
        {"Level Complete (Map 2)", FormatType::EventName, "level_complete__map_2_"},
        {"A.B", FormatType::EventName, "a_b"},
        {"Some Label", FormatType::EventParameterName, "some_label"},
        {"v.1", FormatType::EventParameterValue, "v.1"},        // values keep their dots
        {"V.1 (x)", FormatType::UserPropertyValue, "v.1__x_"},  // but lose spaces, brackets, capitals
        {"My.Prop", FormatType::UserPropertyName, "my_prop"},
        {"", FormatType::EventName, ""},
        {long120, FormatType::EventParameterValue, std::string(100, 'x')},
        {long120, FormatType::UserPropertyValue, std::string(36, 'x')},
        {long50, FormatType::EventName, std::string(40, 'y')},
        {long50, FormatType::EventParameterName, std::string(40, 'y')},
        {long50, FormatType::UserPropertyName, std::string(24, 'y')},
        {"ÄBC", FormatType::EventName, "Äbc"},  // only ASCII letters are lowered, whatever the locale
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixFormatting(c.input, c.type), c.expected)
            << c.input << " as kind " << static_cast<int>(c.type);
}

TEST(AnalyticsFormat, ACutNeverSplitsACharacter) {
    // 23 ASCII letters and then a two-byte character across the 24-byte limit of a property name.
    const std::string name = std::string(23, 'a') + "é";
    // The name is 25 bytes long. Cutting at 24 would keep half of the last character, so the whole
    // character goes and 23 bytes remain.
    EXPECT_EQ(FixFormatting(name, FormatType::UserPropertyName), std::string(23, 'a'));
}

TEST(AnalyticsFormat, ReservedNamesAreRefusedOnlyWhileDebugging) {
    for (const char* name : {"app_clear_data", "error", "first_open", "session_start", "user_engagement",
                             "notification_receive", "in_app_purchase", "os_update"}) {
        EXPECT_TRUE(IsReservedName(name, true)) << name;
        EXPECT_FALSE(IsReservedName(name, false)) << name;
    }
    // The match is on the whole name and is case-sensitive: neither a capital nor an extra letter
    // counts as reserved.
    for (const char* name : {"app_open", "Error", "errors", "screen_view", ""})
        EXPECT_FALSE(IsReservedName(name, true)) << name;
}

}  // namespace
}  // namespace hv::services
