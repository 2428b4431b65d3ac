/*
 * Checks the two key filters for text boxes; each takes a key code by reference and either leaves
 * it or sets it to zero to drop the key. digitsOnly passes digits, Back and Return, and nameKeys
 * drops backslash, comma, double quote and slash.
 */
#include "windows/support/text_rules.h"

#include <gtest/gtest.h>

#include "platform/forms/keys.h"

namespace brevan {
namespace {

TEST(KeyFilters, DigitsOnlyAndNames) {
    using forms::keys::Back;
    using forms::keys::Return;
    for (int key : std::initializer_list<int>{'0', '5', '9', Back, Return}) {
        int k = key;
        digitsOnly(k);
        EXPECT_EQ(k, key) << key;
    }
    for (int key : std::initializer_list<int>{'a', '-', '.', ' ', '/', 10}) {
        int k = key;
        digitsOnly(k);
        EXPECT_EQ(k, 0) << key;
    }
    // Name boxes: what would break a file name or a list entry goes.
    for (int key : std::initializer_list<int>{'\\', ',', '"', '/'}) {
        int k = key;
        nameKeys(k);
        // The cast prints a failing key as its character.
        EXPECT_EQ(k, 0) << static_cast<char>(key);
    }
    for (int key : std::initializer_list<int>{'a', '.', '-', ' ', '\'', Return}) {
        int k = key;
        nameKeys(k);
        EXPECT_EQ(k, key) << key;
    }
}

}  // namespace
}  // namespace brevan
