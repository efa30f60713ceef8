// The colours dialog through its live lists: the fifteen colours, the index/position rules, working
// colours per class until OK, Cancel and Esc.
#include "app/dialogs/colors_dialog.hpp"
#include "dialog_test_support.hpp"
#include "platform/ihelp_window.hpp"
#include "settings/settings.hpp"

#include <QPushButton>

namespace {

using dialogtest::click;
using dialogtest::clickRow;
using dialogtest::controlOf;
using dialogtest::key;
using dialogtest::runModally;

// Works the dialog's two lists with clicks and keys and compares what the settings hold
// afterwards. A test first stores eight colour indices and then builds the dialog, because the
// dialog opens with the colours found in the settings. The input runs inside the modal loop of
// runModally, and the result and stored colours are read once it has returned. Two numberings run
// through the tests: the settings keep a colour index, while a list line has a position with index
// 7 left out.
class ColorsTest : public ::testing::Test {
  protected:
    // Control 501 lists the classes and 502 the colours; row n of the class list belongs to colour
    // slot n of the settings.
    QListWidget* classes(ColorsDialog& d) const { return controlOf<QListWidget>(d, 501); }
    QListWidget* colours(ColorsDialog& d) const { return controlOf<QListWidget>(d, 502); }
    // The selected line of a list, or "" for none.
    static QString selectedText(QListWidget* list)
    {
        // Asks for the selection rather than the current row, since a list can have a cursor line
        // that is not selected.
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? QString() : selected.front()->text();
    }
    void storeColours(const std::vector<int>& indices)
    {
        // Slots past the end of a shorter vector keep their old colour, so the tests pass all
        // eight.
        for (int slot = 0; slot < static_cast<int>(indices.size()); ++slot)
            settings.setColour(slot, indices[static_cast<std::size_t>(slot)]);
    }
    std::vector<int> storedColours() const
    {
        std::vector<int> result;
        for (int slot = 0; slot < ColorsDialog::classCount; ++slot)
            result.push_back(settings.colour(slot));
        return result;
    }

    apptest::BoxRecorder boxes;
    // As fixture members, the owner and the settings outlive the dialogs, which are locals of the
    // test bodies and are given pointers to both.
    dialogtest::OwnerFrame owner;
    Settings settings;
};

TEST(ColourPositions, LeaveOutBlack)
{
    for (int index = 0; index < 16; ++index) {
        // Index 7 has no line of its own, so it cannot survive the round trip: it goes to position
        // 7, which reads back as 8.
        if (index == 7)
            continue;
        EXPECT_EQ(colourPositionToIndex(colourIndexToPosition(index)), index) << index;
    }
    EXPECT_EQ(colourIndexToPosition(7), 7);
    EXPECT_EQ(colourPositionToIndex(7), 8);
    // Above the gap, position and index differ by one: 12 is shown at 11, and position 14 means
    // 15.
    EXPECT_EQ(colourIndexToPosition(12), 11);
    EXPECT_EQ(colourPositionToIndex(14), 15);
}

TEST_F(ColorsTest, OpensOnTheFirstClassWithItsColour)
{
    storeColours({12, 5, 6, 15, 5, 15, 13, 13});
    ColorsDialog dialog(&owner.client, &settings);
    EXPECT_EQ(dialog.title(), "Orlamber - Set colors");
    ASSERT_EQ(classes(dialog)->count(), 8);
    EXPECT_EQ(classes(dialog)->item(0)->text(), "Constellations");
    EXPECT_EQ(classes(dialog)->item(7)->text(), "Star names");
    ASSERT_EQ(colours(dialog)->count(), 15);
    EXPECT_EQ(colours(dialog)->item(6)->text(), "yellow");
    EXPECT_EQ(colours(dialog)->item(7)->text(), "dark gray");
    EXPECT_EQ(colours(dialog)->item(14)->text(), "pale gray");
    EXPECT_TRUE(colours(dialog)->findItems("black", Qt::MatchExactly).isEmpty());
    EXPECT_EQ(selectedText(classes(dialog)), "Constellations");
    EXPECT_EQ(colours(dialog)->currentRow(), 11);
    EXPECT_EQ(selectedText(colours(dialog)), "dark green");
}

struct ChoiceCase {
    const char* name;
    int slot;
    int position;
    int storedIndex;
};

// GoogleTest finds this by the argument's type and prints the case name on failure instead of the
// raw bytes of the struct.
void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ColourChoice : public ColorsTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ColourChoice, IsStoredAsItsColourIndex)
{
    const ChoiceCase& c = GetParam();
    // No case picks the colour its slot already has, so a dialog that wrote nothing would fail
    // them all.
    const std::vector<int> before{12, 5, 6, 15, 5, 15, 13, 13};
    storeColours(before);
    ColorsDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        // The class comes first, because a colour click applies to the class selected at that
        // moment.
        clickRow(classes(dialog), c.slot);
        clickRow(colours(dialog), c.position);
        key(Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.result());
    std::vector<int> expected = before;
    expected[static_cast<std::size_t>(c.slot)] = c.storedIndex;
    EXPECT_EQ(storedColours(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ColourChoice,
                         ::testing::Values(ChoiceCase{"DarkGrayIs8", 4, 7, 8},
                                           ChoiceCase{"YellowIs6", 0, 6, 6}, ChoiceCase{"WhiteIs0", 7, 0, 0},
                                           ChoiceCase{"PaleGrayIs15", 1, 14, 15},
                                           ChoiceCase{"DarkBlueIs9", 3, 8, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorsTest, AChangeIsKeptAcrossAClassSwitchAndOkWritesEveryClass)
{
    storeColours({12, 5, 6, 15, 5, 15, 13, 13});
    ColorsDialog dialog(&owner.client, &settings);
    std::vector<QString> shown;
    runModally(dialog, [&] {
        clickRow(colours(dialog), 2); // constellations: red
        clickRow(classes(dialog), 3); // the Moon shows its own colour
        shown.push_back(selectedText(colours(dialog)));
        clickRow(classes(dialog), 0); // and the constellations their new one
        shown.push_back(selectedText(colours(dialog)));
        click(controlOf<QPushButton>(dialog, 1));
    });
    EXPECT_EQ(shown, (std::vector<QString>{"pale gray", "red"}));
    EXPECT_TRUE(dialog.result());
    EXPECT_EQ(storedColours(), (std::vector<int>{2, 5, 6, 15, 5, 15, 13, 13}));
}

TEST_F(ColorsTest, KeysOnTheColourListChangeTheSelectedClass)
{
    storeColours({12, 5, 6, 15, 5, 15, 13, 13});
    ColorsDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        // Class 6 starts at index 13, which is row 12; Down moves to row 13, which is stored as
        // 14.
        clickRow(classes(dialog), 6);
        colours(dialog)->setFocus();
        key(Qt::Key_Down);
        key(Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.result());
    EXPECT_EQ(storedColours(), (std::vector<int>{12, 5, 6, 15, 5, 15, 14, 13}));
}

TEST_F(ColorsTest, OkWithoutAChangeReportsTrueAndAStored7ComesBackAs8)
{
    storeColours({7, 5, 6, 15, 5, 15, 13, 13});
    ColorsDialog dialog(&owner.client, &settings);
    EXPECT_EQ(selectedText(colours(dialog)), "dark gray");
    runModally(dialog, [&] { key(Qt::Key_Return); });
    EXPECT_TRUE(dialog.result());
    EXPECT_EQ(storedColours(), (std::vector<int>{8, 5, 6, 15, 5, 15, 13, 13}));
}

TEST_F(ColorsTest, CancelAndEscDiscardEveryChange)
{
    for (const bool escape : {false, true}) {
        storeColours({12, 5, 6, 15, 5, 15, 13, 13});
        ColorsDialog dialog(&owner.client, &settings);
        runModally(dialog, [&] {
            // One change ends up on a class no longer shown and one on the class still shown, so
            // both kinds must be discarded.
            clickRow(colours(dialog), 0);
            clickRow(classes(dialog), 5);
            clickRow(colours(dialog), 1);
            if (escape)
                key(Qt::Key_Escape);
            else
                click(controlOf<QPushButton>(dialog, 2));
        });
        EXPECT_FALSE(dialog.result()) << (escape ? "Esc" : "Cancel");
        EXPECT_EQ(storedColours(), (std::vector<int>{12, 5, 6, 15, 5, 15, 13, 13}));
    }
}

TEST_F(ColorsTest, HelpShowsTheDialogsPanel)
{
    // The help window is set up on the owner frame before the dialog is built, and the dialog's
    // constructor is not given it.
    IHelpWindow help(100, &owner.frame);
    help.addLibraries(IString(ORLM_RUN_DIR) + "/ORLM.HLP");
    ColorsDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        click(controlOf<QPushButton>(dialog, 503));
        EXPECT_EQ(help.currentPanel(), 500u);
        key(Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.result());
}

} // namespace
