/*
 * Checks how marked-up text becomes positioned glyphs: line counts, wrapping, styles, alignment
 * and malformed UTF-8. The fixture tests lay text out through one helper that uses the shared font
 * library, so their setup skips them when no font could be loaded. The last test builds its own
 * library and needs no installed font.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/font_library.h"
#include "engine/ui/text_layout.h"

namespace hv::ui {
namespace {

TextLayout Lay(const char* markup, float maxWidth = 0.0f, HAlign align = HAlign::Left) {
    TextLayoutOptions options;
    options.pixelSize = 20;
    options.maxWidth = maxWidth;
    options.align = align;
    return LayoutText(ParseMarkup(markup), options, FontLibrary::Shared());
}

struct TextLayoutTest : ::testing::Test {
    void SetUp() override {
        if (!FontLibrary::Shared().EnsureLoaded()) GTEST_SKIP() << "interface font not installed";
    }
};

TEST_F(TextLayoutTest, NewlinesAndWrappingMakeLines) {
    EXPECT_EQ(Lay("one\ntwo").lineCount, 2);
    const TextLayout wide = Lay("truck trailer cargo yard");
    EXPECT_EQ(wide.lineCount, 1);
    // The limit is taken from the measured unwrapped width, so the test holds for whatever font is
    // installed. At 40% per line, two lines could hold only 80% of the text, hence at least three.
    const TextLayout narrow = Lay("truck trailer cargo yard", wide.size.x * 0.4f);
    EXPECT_GE(narrow.lineCount, 3);
    EXPECT_LE(narrow.size.x, wide.size.x * 0.4f);
    // A word longer than the line breaks inside it rather than overflowing.
    const TextLayout longWord = Lay("Haulvaneeeeeeeeeeeeeeeeeee", 60.0f);
    EXPECT_GT(longWord.lineCount, 1);
    for (const auto& g : longWord.glyphs) EXPECT_LE(g.max.x, 62.0f);
}

TEST_F(TextLayoutTest, StylesChangeGlyphs) {
    const TextLayout plain = Lay("W");
    const TextLayout bold = Lay("[b]W[/b]");
    const TextLayout sup = Lay("[sup]W[/sup]");
    const TextLayout red = Lay("[FF0000]W[-]");
    // Stops the test before glyphs[0] is read from an empty list. A count of one also shows that
    // the tags themselves yield no glyphs.
    ASSERT_EQ(plain.glyphs.size(), 1u);
    ASSERT_EQ(bold.glyphs.size(), 1u);
    ASSERT_EQ(sup.glyphs.size(), 1u);
    EXPECT_GT(bold.glyphs[0].max.x - bold.glyphs[0].min.x, plain.glyphs[0].max.x - plain.glyphs[0].min.x);
    EXPECT_LT(sup.glyphs[0].max.y - sup.glyphs[0].min.y, plain.glyphs[0].max.y - plain.glyphs[0].min.y);
    EXPECT_LT(sup.glyphs[0].min.y, plain.glyphs[0].min.y);  // raised
    EXPECT_EQ(red.glyphs[0].color, glm::vec4(1, 0, 0, 1));
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    const TextLayout left = Lay("ab", 200.0f, HAlign::Left);
    const TextLayout right = Lay("ab", 200.0f, HAlign::Right);
    const TextLayout centre = Lay("ab", 200.0f, HAlign::Center);
    EXPECT_NEAR(right.glyphs.back().max.x, 200.0f, 3.0f);
    EXPECT_LT(left.glyphs.front().min.x, 3.0f);
    // Centring puts half of the free width on the left: text 20 wide in the 200 box would shift by
    // 90.
    EXPECT_NEAR(centre.glyphs.front().min.x - left.glyphs.front().min.x, (200.0f - left.size.x) / 2.0f, 1.5f);
}

TEST_F(TextLayoutTest, BadUtf8StillDraws) {
    // C3 A9 is a complete two-byte sequence, while the stray FF and both bytes of the cut-off E2
    // 82 each give one replacement character. The literal is split because "b" would otherwise be
    // read as another digit of the \xFF escape.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xFF"
                         "b\xE2\x82"),
              std::u32string(U"a\u00E9\uFFFDb\uFFFD\uFFFD"));
    EXPECT_EQ(Lay("\xFF\xFE").glyphs.size(), 2u);  // shown as replacement marks, not dropped
}

TEST(FontLibrary, MissingFontFilesLeaveTextEmptyNotCrashing) {
    FontLibrary fonts;
    EXPECT_FALSE(fonts.Load("/nonexistent/a.ttf", "/nonexistent/b.ttf"));
    TextLayoutOptions options;
    const TextLayout layout = LayoutText(ParseMarkup("hello"), options, fonts);
    EXPECT_TRUE(layout.glyphs.empty());
}

}  // namespace
}  // namespace hv::ui
