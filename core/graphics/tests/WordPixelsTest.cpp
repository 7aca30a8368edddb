// SPDX-License-Identifier: GPL-3.0-or-later
// Eight pixels a word, as WebAssembly without SIMD draws: held here, on
// every target, to the plain rule of a transparent index.

#include "core/graphics/WordPixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace vk {
namespace {

using wordpixels::Word;

// Every byte value in every place of the word, among neighbours of every
// kind: the mask is 0xFF exactly where the byte is not 236.
TEST(WordPixels, FindsExactlyTheTransparentBytes)
{
    std::mt19937_64 random(9);
    for (int place = 0; place < 8; ++place) {
        for (int value = 0; value < 256; ++value) {
            for (int round = 0; round < 4; ++round) {
                std::uint8_t bytes[8];
                const Word noise = random();
                std::memcpy(bytes, &noise, sizeof bytes);
                if (round == 1)
                    std::memset(bytes, transparentIndex, sizeof bytes);
                if (round == 2)
                    std::memset(bytes, transparentIndex ^ 0x80, sizeof bytes);
                bytes[place] = static_cast<std::uint8_t>(value);
                Word word;
                std::memcpy(&word, bytes, sizeof word);
                const Word mask = wordpixels::opaqueBytes(word);
                std::uint8_t maskBytes[8];
                std::memcpy(maskBytes, &mask, sizeof maskBytes);
                for (int k = 0; k < 8; ++k)
                    ASSERT_EQ(maskBytes[k], bytes[k] == transparentIndex ? 0x00 : 0xFF)
                        << "byte " << k << " of a word with " << value << " at " << place;
            }
        }
    }
}

// Rows of every width up to four words and then some, half of their
// pixels transparent, blended over a row that is already there.
TEST(WordPixels, RowsOfEveryWidthBlendAsThePlainRule)
{
    std::mt19937 random(4);
    for (std::size_t span = 0; span <= 40; ++span) {
        for (int round = 0; round < 50; ++round) {
            std::vector<std::uint8_t> src(span);
            std::vector<std::uint8_t> dst(span + 2);
            for (std::uint8_t& p : src)
                p = random() % 2 == 0 ? transparentIndex : static_cast<std::uint8_t>(random());
            for (std::uint8_t& p : dst)
                p = static_cast<std::uint8_t>(random());
            std::vector<std::uint8_t> expected = dst;
            for (std::size_t c = 0; c < span; ++c)
                if (src[c] != transparentIndex)
                    expected[c + 1] = src[c];
            wordpixels::blendRow(dst.data() + 1, src.data(), span);
            ASSERT_EQ(dst, expected) << "span " << span << ", round " << round;
        }
    }
}

} // namespace
} // namespace vk
