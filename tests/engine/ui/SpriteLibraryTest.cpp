/*
 * Checks the sprites the library hands out by name: the numbered pieces of each weapon must tile
 * its outline, and every listed name must lead to a sprite. Both tests look sprites up with Find
 * and take a null result as a missing one.
 */
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace
{
// The pieces a weapon is won in, laid over each other, give back its outline
// pixel for pixel, and no two pieces share a pixel.
TEST(SpriteLibraryTest, TheWeaponPiecesFillTheirOutlineExactly)
{
    const Engine::SpriteLibrary library;
    for (const char* outlineName : {"sniper", "rocket", "rifle"})
    {
        SCOPED_TRACE(outlineName);
        const Engine::Sprite* outline = library.Find(outlineName);
        ASSERT_NE(outline, nullptr);
        const Engine::Sprite* pieces[Engine::SpriteLibrary::WeaponPieces];
        for (int i = 0; i < Engine::SpriteLibrary::WeaponPieces; ++i)
        {
            pieces[i] = library.Find(std::string(outlineName) + "_part_" + std::to_string(i));
            ASSERT_NE(pieces[i], nullptr) << i;
            // Equal sizes let one (x, y) mean the same spot in the outline and in each piece, so
            // the loops below need no offsets.
            ASSERT_EQ(pieces[i]->width, outline->width);
            ASSERT_EQ(pieces[i]->height, outline->height);
        }
        int filled[Engine::SpriteLibrary::WeaponPieces] = {};
        for (int y = 0; y < outline->height; ++y)
            for (int x = 0; x < outline->width; ++x)
            {
                int sum = 0;
                int owners = 0;
                for (int i = 0; i < Engine::SpriteLibrary::WeaponPieces; ++i)
                {
                    const int alpha = pieces[i]->AlphaAt(x, y);
                    sum += alpha;
                    owners += alpha > 0 ? 1 : 0;
                    filled[i] += alpha > 0 ? 1 : 0;
                }
                // The sum alone is not enough: two pieces with alpha 100 and 155 would add up to
                // an outline alpha of 255, and only the owner count would show the overlap.
                ASSERT_EQ(sum, outline->AlphaAt(x, y)) << x << ", " << y;
                ASSERT_LE(owners, 1) << x << ", " << y;
            }
        // One piece holding the whole outline with the others blank would pass the pixel checks
        // above; this rules it out.
        for (int i = 0; i < Engine::SpriteLibrary::WeaponPieces; ++i)
            EXPECT_GT(filled[i], 100) << "piece " << i << " holds a real share of the weapon";
    }
}

TEST(SpriteLibraryTest, ThePiecesAreListedWithTheOtherNames)
{
    const auto& names = Engine::SpriteLibrary::Names();
    // The loop below would also pass if the pieces were left out of the list, so one of them is
    // asked for by name.
    EXPECT_NE(std::find(names.begin(), names.end(), "rifle_part_3"), names.end());
    const Engine::SpriteLibrary library;
    for (std::string_view name : names)
        EXPECT_NE(library.Find(name), nullptr) << name;
}
} // namespace
