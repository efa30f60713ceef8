/*
 * Checks the accelerator and menu tables as plain data, without opening a window, and then the
 * conversion of menu text for Qt. The table tests walk the entries in order and collect keys or
 * ids in sets and maps, so that a missing twin, a conflict or a repeat shows up with the entry
 * that caused it.
 */
#include "platform/qt/menu_model.hpp"
#include "resources/accelerator_table.hpp"
#include "resources/menu_table.hpp"

#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <tuple>

namespace {

using resources::AcceleratorEntry;

TEST(AcceleratorTable, ListsEveryLetterInBothCasesWithOneMeaningPerKey)
{
    const auto table = resources::acceleratorTable(100);
    ASSERT_FALSE(table.empty());
    std::set<std::tuple<char, unsigned, unsigned long>> letters;
    for (const AcceleratorEntry& e : table)
        if (std::isalpha(static_cast<unsigned char>(e.character)))
            letters.insert({e.character, e.modifiers, e.id});
    // Modifiers and command must match too: an entry for z without Shift needs one for Z without
    // Shift, or Caps Lock would disable the key.
    for (const auto& [c, modifiers, id] : letters) {
        const char other = std::islower(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c))
                                                                       : static_cast<char>(std::tolower(c));
        EXPECT_TRUE(letters.count({other, modifiers, id})) << c << " with modifiers " << modifiers;
    }

    // Case folded, a key and its modifiers name one command.
    std::map<std::tuple<int, int, unsigned>, unsigned long> meaning;
    for (const AcceleratorEntry& e : table) {
        const auto key = std::make_tuple(std::tolower(static_cast<unsigned char>(e.character)),
                                         static_cast<int>(e.virtualKey), e.modifiers);
        // emplace keeps the first command found for a key. A repeat with the same command passes,
        // and one with another command fails.
        auto [it, inserted] = meaning.emplace(key, e.id);
        EXPECT_EQ(it->second, e.id) << "key " << std::get<0>(key) << "/" << std::get<1>(key);
    }
}

TEST(MenuTemplate, NestsProperlyAndNamesEachItemOnce)
{
    const auto entries = resources::menuTemplate(100);
    ASSERT_FALSE(entries.empty());
    std::set<unsigned long> ids;
    // Starting at 0 with no submenu before it forces the first entry to the top level. Going back
    // up may skip several levels at once.
    int depth = 0;
    bool previousWasSubmenu = false;
    for (const auto& e : entries) {
        // A level deeper only right after a submenu entry.
        EXPECT_LE(e.depth, previousWasSubmenu ? depth + 1 : depth) << e.id;
        depth = e.depth;
        previousWasSubmenu = e.kind == resources::MenuEntryKind::submenu;
        if (e.kind != resources::MenuEntryKind::separator) {
            EXPECT_TRUE(ids.insert(e.id).second) << "item " << e.id << " twice";
        }
    }
}

TEST(MenuText, TildeBecomesTheMnemonicAndAmpersandsStayLiteral)
{
    EXPECT_EQ(platform::MenuModel::qtMenuText("~File"), QString("&File"));
    EXPECT_EQ(platform::MenuModel::qtMenuText("Zoom ~in\tz"), QString("Zoom &in\tz"));
    // A single ampersand would be taken by Qt as a mnemonic mark, so a literal one is doubled.
    EXPECT_EQ(platform::MenuModel::qtMenuText("Sun & Moon"), QString("Sun && Moon"));
}

} // namespace
