/*
 * Measures generated textures statistically, since their exact pixels aren't fixed here. For the
 * listed names it checks size, opacity, brightness and contrast, and that opposite edges join
 * without a visible step. Further checks require repeatable results and an empty image for unknown
 * names.
 */
#include "engine/desktop/ProceduralTextures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace brv {
namespace {

int Texel(const TextureImage& image, int x, int y, int channel) {
    // Four bytes per texel, row after row. Returning int lets callers subtract two texels and get
    // a negative difference.
    return image.rgba[(size_t(y) * image.width + x) * 4 + channel];
}

// Mean absolute RGB step between two columns.
double ColumnStep(const TextureImage& image, int a, int b) {
    double sum = 0;
    for (int y = 0; y < image.height; ++y)
        for (int c = 0; c < 3; ++c) sum += std::abs(Texel(image, a, y, c) - Texel(image, b, y, c));
    return sum / (image.height * 3);
}

// The same measure between two rows, averaged over width * 3 channel values.
double RowStep(const TextureImage& image, int a, int b) {
    double sum = 0;
    for (int x = 0; x < image.width; ++x)
        for (int c = 0; c < 3; ++c) sum += std::abs(Texel(image, x, a, c) - Texel(image, x, b, c));
    return sum / (image.width * 3);
}

TEST(ProceduralTexturesTest, EveryNameGivesATintableSeamlessImage) {
    for (const std::string& name : ProceduralTextureNames()) {
        ASSERT_TRUE(IsProceduralTextureName(name));
        TextureImage image = MakeProceduralTexture(name, 128);
        ASSERT_EQ(image.width, 128) << name;
        ASSERT_EQ(image.rgba.size(), size_t(128 * 128 * 4)) << name;

        double mean = 0, meanSquare = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            // Plain average of red, green and blue, scaled to 0 to 1.
            double luma = (image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2]) / (3.0 * 255.0);
            mean += luma;
            meanSquare += luma * luma;
            EXPECT_EQ(image.rgba[i + 3], 255);
        }
        const double n = image.rgba.size() / 4.0;
        mean /= n;
        // Standard deviation as the root of mean square minus squared mean. Half the texels at 0.4
        // and half at 0.6 give sqrt(0.26 - 0.25) = 0.1; a single flat colour gives about 0.
        double spread = std::sqrt(meanSquare / n - mean * mean);
        EXPECT_GT(mean, 0.25) << name << " is too dark to tint";
        EXPECT_GT(spread, 0.02) << name << " has no pattern";

        // A seam would be a step from the last column to the first bigger than any step inside.
        double inside = 0, insideRows = 0;
        for (int x = 0; x + 1 < image.width; ++x) inside = std::max(inside, ColumnStep(image, x, x + 1));
        for (int y = 0; y + 1 < image.height; ++y) insideRows = std::max(insideRows, RowStep(image, y, y + 1));
        // Column 127 and column 0 become neighbours when the texture repeats. The extra 1.0, on
        // the 0 to 255 scale, leaves room for small differences.
        EXPECT_LE(ColumnStep(image, image.width - 1, 0), inside + 1.0) << name;
        EXPECT_LE(RowStep(image, image.height - 1, 0), insideRows + 1.0) << name;
    }
}

TEST(ProceduralTexturesTest, SameNameSameImageAndUnknownNamesAreEmpty) {
    EXPECT_EQ(MakeProceduralTexture("stone", 64).rgba, MakeProceduralTexture("stone", 64).rgba);
    EXPECT_NE(MakeProceduralTexture("stone", 64).rgba, MakeProceduralTexture("brick", 64).rgba);
    EXPECT_TRUE(MakeProceduralTexture("", 64).Empty());
    EXPECT_TRUE(MakeProceduralTexture("marble", 64).Empty());
    // Names are case sensitive.
    EXPECT_FALSE(IsProceduralTextureName("Stone"));
}

}  // namespace
}  // namespace brv
