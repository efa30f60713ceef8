/*
 * Checks the platform's message boxes without putting one on the screen. The fixture tests install
 * a hook that takes the place of the user: it keeps a record of what show() was given and hands
 * back a chosen answer. The set-up tests instead fill a real QMessageBox from a style word, read
 * its properties back and never run it. A last test maps Qt's buttons to the responses that
 * callers of show() receive.
 */
#include "platform/imessagebox.hpp"
#include "platform/iwindow.hpp"
#include "platform/qt/message_box_setup.hpp"

#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

namespace {

class MessageBoxTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // The hook is set through the class, not on a box, and captures this fixture. It must
        // therefore be cleared in TearDown, or a later box would call into a destroyed object.
        IMessageBox::setTestHook([this](const IMessageBox::Record& record) {
            seen.push_back(record);
            return answer;
        });
    }
    void TearDown() override { IMessageBox::setTestHook({}); }

    std::vector<IMessageBox::Record> seen;
    // Read at the time of each call, so a test can change the answer between two boxes without
    // installing the hook again.
    IMessageBox::Response answer = IMessageBox::ok;
};

TEST_F(MessageBoxTest, HookSeesOwnerTitleTextAndStyle)
{
    IMessageBox box(IWindow::desktopWindow());
    box.setTitle("Orlamber");
    const unsigned long style = IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable;
    EXPECT_EQ(box.show("Cannot open city file \"ORLM.CTY\".", style), IMessageBox::ok);

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].owner, IWindow::desktopWindow());
    EXPECT_EQ(seen[0].title, "Orlamber");
    EXPECT_EQ(seen[0].text, "Cannot open city file \"ORLM.CTY\".");
    EXPECT_EQ(seen[0].style, style);
}

TEST_F(MessageBoxTest, ShowReturnsTheHooksAnswer)
{
    IMessageBox box(IWindow::desktopWindow());
    // Yes and no come back even from an OK/Cancel box: the hook's answer is passed through without
    // being matched against the buttons in the style.
    for (auto response : {IMessageBox::cancel, IMessageBox::yes, IMessageBox::no, IMessageBox::ok}) {
        answer = response;
        EXPECT_EQ(box.show("Do you wish to end Orlamber?", IMessageBox::okCancelButton), response);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(MessageBoxTest, ABoxWithoutATitleOfItsOwnTakesItsOwners)
{
    // The desktop has no title.
    IMessageBox box(IWindow::desktopWindow());
    box.show("text", IMessageBox::okButton);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "");

    // An empty title set on purpose is the box's own.
    box.setTitle("");
    box.show("text", IMessageBox::okButton);
    EXPECT_EQ(seen[1].title, "");
}

TEST(MessageBoxSetupTest, StyleGivesButtonsDefaultAndIcon)
{
    struct Case {
        unsigned long style;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::Icon icon;
    };
    // The default is the affirmative button: OK for OK/Cancel, Yes for Yes/No. A style of 0 still
    // gives an OK button, but no icon.
    const Case cases[] = {
        {IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable, QMessageBox::Ok,
         QMessageBox::Ok, QMessageBox::Critical},
        {IMessageBox::okButton | IMessageBox::informationIcon, QMessageBox::Ok, QMessageBox::Ok,
         QMessageBox::Information},
        {IMessageBox::okCancelButton | IMessageBox::informationIcon, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Ok, QMessageBox::Information},
        {IMessageBox::yesNoButton | IMessageBox::queryIcon | IMessageBox::moveable,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Question},
        {IMessageBox::okButton | IMessageBox::warningIcon, QMessageBox::Ok, QMessageBox::Ok,
         QMessageBox::Warning},
        {0, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::NoIcon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        QMessageBox box;
        platform::setUpMessageBox(box, "title", "text", c.style);
        EXPECT_EQ(box.standardButtons(), c.buttons);
        // Stops the test here, because the next check looks the button up through this pointer.
        ASSERT_NE(box.defaultButton(), nullptr);
        EXPECT_EQ(box.standardButton(box.defaultButton()), c.defaultButton);
        EXPECT_EQ(box.icon(), c.icon);
    }
}

TEST(MessageBoxSetupTest, TitleAndTextAreConvertedFromCodePage850)
{
    QMessageBox box;
    // In code page 850, 0x81 is u umlaut and 0xF8 the degree sign. The text literal is split after
    // \x81 because a hex escape takes in every hex digit that follows, and the f of "fen" is one.
    // The r of "rich" is not, so the title needs no split.
    platform::setUpMessageBox(box, "Z\x81rich",
                              "Pr\x81"
                              "fen  \xF8",
                              IMessageBox::okButton);
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("Z\u00FCrich"));
    EXPECT_EQ(box.text(), QString::fromUtf8("Pr\u00FC"
                                            "fen  \u00B0"));
}

TEST(MessageBoxSetupTest, ButtonsGiveTheirAnswers)
{
    EXPECT_EQ(platform::messageBoxResponse(QMessageBox::Ok), IMessageBox::ok);
    EXPECT_EQ(platform::messageBoxResponse(QMessageBox::Cancel), IMessageBox::cancel);
    EXPECT_EQ(platform::messageBoxResponse(QMessageBox::Yes), IMessageBox::yes);
    EXPECT_EQ(platform::messageBoxResponse(QMessageBox::No), IMessageBox::no);
    // NoButton stands for no choice at all and must not be taken for one of the real answers.
    EXPECT_EQ(platform::messageBoxResponse(QMessageBox::NoButton), IMessageBox::unknown);
}

} // namespace
