// The print dialog and the printing-progress dialog through their live controls, over queues that the test
// puts in the spooler's place: the preselection, the queue texts, job properties, the last printer in the
// profile, one print per Enter or double click, Cancel while the job runs; and File, Print... through the
// main window's dispatcher to the chart's print job.
#include "app/dialogs/print_dialog.hpp"
#include "app/dialogs/printing_dialog.hpp"
#include "app/main_window.hpp"
#include "astronomy/city_list.hpp"
#include "dialog_test_support.hpp"
#include "platform/ialarm.hpp"
#include "platform/ihelp_window.hpp"
#include "platform/iprofile.hpp"
#include "settings/settings.hpp"

#include <QPushButton>
#include <atomic>
#include <optional>

namespace {

using dialogtest::click;
using dialogtest::clickRow;
using dialogtest::controlOf;
using dialogtest::key;
using dialogtest::runModally;

// The ids of the queue list and of the Job Properties button. The tests also use 1 for Print, 2
// for Cancel and 443 for Help.
constexpr unsigned long queueListId = 441;
constexpr unsigned long jobPropertiesId = 442;

// Bravo has no description, which forces the fallback to its name. Alpha's driver has a point in
// it, to test the cut before the device name. All three start in portrait, so an edit to landscape
// stands out.
std::vector<IPrinterQueue> testQueues()
{
    IPrinterDriverData portrait;
    return {
        {"Alpha", "Alpha printer", "ipp://alpha/", "Maker A.Model 1", portrait},
        {"Bravo", "", "ipp://bravo/", "Bravo model", portrait},
        {"Charlie", "Charlie printer", "ipp://charlie/", "Charlie", portrait},
    };
}

// What the chart would get with command 162, seen on the owner's frame (the chart window has no command
// handler, so the command goes on to its owner).
struct StartedJob {
    // The texts and driver data are copied, because the test reads them after the dialogs have
    // ended. The pointer serves to tell which request arrived and must not be followed once the
    // request is gone.
    PrintRequest* request;
    IString queue;
    IString driverName;
    IString dataType;
    IString comment;
    // Empty when the job came without driver data.
    std::optional<IPrinterDriverData> driverData;
};

// Takes the chart's place at the receiving end of command 162: it notes the job and then lets
// onStart decide how the job goes on.
class JobRecorder : public ICommandHandler {
  public:
    // What the job does once it has started: by default it ends at once (command 163 posted back);
    // without a function the test ends it.
    std::function<void(PrintRequest&)> onStart = [](PrintRequest& request) {
        // Posted and not sent, so the progress dialog gets the end of the job after this handler
        // has returned.
        request.progressWindow.postEvent(WM_COMMAND, 163, 0);
    };
    std::vector<StartedJob> jobs;

  protected:
    bool command(ICommandEvent& event) override
    {
        // Other commands are passed on unhandled.
        if (event.commandId() != 162)
            return false;
        auto* request = event.parameter2().asPointer<PrintRequest>();
        // A request without open data is still noted, with empty texts, so that the number of jobs
        // stays right.
        StartedJob job{request, {}, {}, {}, {}, {}};
        if (request && request->deviceOpenData) {
            const IDeviceOpenData& data = *request->deviceOpenData;
            job = {request, data.logicalAddress, data.driverName, data.dataType, data.comment, {}};
            if (data.driverData)
                job.driverData = *data.driverData;
        }
        // The job is noted before onStart runs, so it counts even if onStart stops early on a
        // failed ASSERT.
        jobs.push_back(job);
        if (onStart && request)
            onStart(*request);
        return true;
    }
};

// Puts test hooks in place of the spooler and the alarm and listens for jobs on the owner's frame.
// The hooks hold this fixture's address, so TearDown has to remove them before the members go.
class PrintDialogTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        settings.load();
        // The functions read the members when they are called, so a test may still change the
        // queues or the default after SetUp, as long as it does so before building the dialog.
        ISpooler::setTestSource({[this] { return queues; }, [this] { return defaultQueue; },
                                 [this](IWindow*, IPrinterQueue& queue) {
                                     ++jobPropertiesCalls;
                                     // An answer other than DEV_OK leaves the queue as it was.
                                     // With DEV_OK the orientation changes, which makes an
                                     // accepted edit visible.
                                     if (jobPropertiesAnswer == ISpooler::DEV_OK)
                                         queue.driverData.orientation = IPrinterDriverData::landscape;
                                     return jobPropertiesAnswer;
                                 }});
        IAlarm::setTestHook([this](int) { ++alarms; });
        recorder.handleEventsFor(&owner.frame);
    }
    void TearDown() override
    {
        recorder.stopHandlingEventsFor(&owner.frame);
        IAlarm::setTestHook({});
        ISpooler::setTestSource({});
    }

    QListWidget* list(PrintDialog& d) const { return controlOf<QListWidget>(d, queueListId); }
    QPushButton* button(PrintDialog& d, unsigned long id) const { return controlOf<QPushButton>(d, id); }

    // The profile's LASTPNTR as it is on disk now.
    static IString storedLastPrinter()
    {
        // The profile is opened anew on each call, so the answer comes from there and not from the
        // Settings object. A missing key gives an empty string.
        IProfile profile("ORLM.INI");
        return profile.containsKeyName("LASTPNTR", "ORLM") ? profile.elementWithKey("LASTPNTR", "ORLM")
                                                           : IString();
    }

    testsupport::ScratchDirectory scratch;
    apptest::BoxRecorder boxes;
    dialogtest::OwnerFrame owner;
    Settings settings;
    JobRecorder recorder;
    std::vector<IPrinterQueue> queues = testQueues();
    // Empty means that the spooler has no default queue.
    IString defaultQueue;
    long jobPropertiesAnswer = ISpooler::DEV_OK;
    int jobPropertiesCalls = 0;
    // Atomic, so the count holds even if the alarm is raised on another thread.
    std::atomic<int> alarms{0};
};

// The anonymous namespaces keep this struct apart from the one of the same name in the location
// tests.
struct PreselectionCase {
    const char* name;
    const char* lastPrinter;
    const char* defaultQueue; // as the spooler gives it
    int expected;             // -1: nothing selected
};

void PrintTo(const PreselectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintPreselection : public PrintDialogTest, public ::testing::WithParamInterface<PreselectionCase> {};

// The last printer is looked for first, then the default queue. If neither is in the list nothing
// is selected, and Print and Job Properties stay disabled until a line is picked.
TEST_P(PrintPreselection, SelectsTheLastOrTheDefaultQueueAndEnablesPrintOnlyWithASelection)
{
    const PreselectionCase& c = GetParam();
    settings.setLastPrinter(c.lastPrinter);
    // Set before the dialog is built, because the preselection is checked right after
    // construction.
    defaultQueue = c.defaultQueue;
    PrintDialog dialog(&owner.client, &settings);
    EXPECT_EQ(dialog.title(), "Orlamber - Print star chart");
    EXPECT_EQ(dialog.selectedIndex(), c.expected);
    const bool selected = c.expected >= 0;
    EXPECT_EQ(button(dialog, 1)->isEnabled(), selected);
    EXPECT_EQ(button(dialog, jobPropertiesId)->isEnabled(), selected);
    EXPECT_TRUE(button(dialog, 1)->isDefault());
    runModally(dialog, [&] {
        if (!selected) {
            // Enter has nothing to print; a selection enables both buttons.
            key(Qt::Key_Return);
            apptest::pump();
            EXPECT_TRUE(dialog.isVisible());
            clickRow(list(dialog), 2);
            EXPECT_TRUE(button(dialog, 1)->isEnabled());
            EXPECT_TRUE(button(dialog, jobPropertiesId)->isEnabled());
        }
        click(button(dialog, 1));
    });
    // One job in total: the Enter pressed without a selection must not have left one behind.
    ASSERT_EQ(recorder.jobs.size(), 1u);
    EXPECT_EQ(recorder.jobs[0].queue,
              dialog.queues()[static_cast<std::size_t>(selected ? c.expected : 2)].name);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrintPreselection,
    ::testing::Values(PreselectionCase{"LastPrinterBeforeTheDefault", "Bravo", "Charlie", 1},
                      PreselectionCase{"LastPrinterGoneTakesTheDefault", "Gone", "Charlie", 2},
                      // The spooler's name is the queue's whole name: no queue here is "Alpha;".
                      PreselectionCase{"ASemicolonBelongsToTheName", "", "Alpha;", -1},
                      PreselectionCase{"SemicolonAloneIsNoDefault", "", ";", -1},
                      PreselectionCase{"NamesCompareWithTheirCase", "bravo", "ALPHA", -1},
                      PreselectionCase{"NoLastAndNoDefault", "", "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The names become the lines of the list in this order, so expected is a position in queueNames.
struct SemicolonCase {
    const char* name;
    std::vector<const char*> queueNames;
    const char* defaultQueue;
    int expected;
};

void PrintTo(const SemicolonCase& c, std::ostream* os)
{
    *os << c.name;
}

class DefaultQueueNamedWithASemicolon : public PrintDialogTest,
                                        public ::testing::WithParamInterface<SemicolonCase> {};

// A semicolon at the end is part of the queue's name, from the preselection through the job to the
// stored last printer.
TEST_P(DefaultQueueNamedWithASemicolon, IsPreselectedAndPrintsThere)
{
    const SemicolonCase& c = GetParam();
    // The three usual queues would only be in the way of the positions in the table.
    queues.clear();
    for (const char* name : c.queueNames)
        queues.push_back({name, "", "ipp://office/", "Office", IPrinterDriverData()});
    defaultQueue = c.defaultQueue;
    PrintDialog dialog(&owner.client, &settings);
    EXPECT_EQ(dialog.selectedIndex(), c.expected);
    EXPECT_TRUE(button(dialog, 1)->isEnabled());
    runModally(dialog, [&] { key(Qt::Key_Return); });
    ASSERT_EQ(recorder.jobs.size(), 1u);
    EXPECT_EQ(recorder.jobs[0].queue, c.defaultQueue);
    EXPECT_EQ(storedLastPrinter(), c.defaultQueue);
}

// In the second case dropping the semicolon would find "Office" at 0 and not "Office;" at 1. The
// third is the reverse: "Office" must pass over "Office;" at 0 and match the exact name at 1.
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultQueueNamedWithASemicolon,
    ::testing::Values(SemicolonCase{"Alone", {"Office;"}, "Office;", 0},
                      SemicolonCase{"BesideTheNameWithout", {"Office", "Office;"}, "Office;", 1},
                      SemicolonCase{"TheNameWithoutBesideIt", {"Office;", "Office"}, "Office", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Only Bravo lacks a description, so its line shows the queue's name.
TEST_F(PrintDialogTest, ListsEachQueueByItsDescriptionOrElseItsName)
{
    PrintDialog dialog(&owner.client, &settings);
    QListWidget* lines = list(dialog);
    ASSERT_EQ(lines->count(), 3);
    EXPECT_EQ(lines->item(0)->text(), "Alpha printer");
    EXPECT_EQ(lines->item(1)->text(), "Bravo");
    EXPECT_EQ(lines->item(2)->text(), "Charlie printer");
    EXPECT_TRUE(lines->isEnabled());
    runModally(dialog, [&] { key(Qt::Key_Escape); });
    EXPECT_TRUE(recorder.jobs.empty());
}

TEST_F(PrintDialogTest, WithoutQueuesOnlyCancelAndHelpAreLeft)
{
    queues.clear();
    // The spooler names a default that is not in its empty list. It must not lead to a selection.
    defaultQueue = "Alpha";
    PrintDialog dialog(&owner.client, &settings);
    QListWidget* lines = list(dialog);
    // The single line is a notice, so it is disabled and does not count as a queue.
    ASSERT_EQ(lines->count(), 1);
    EXPECT_EQ(lines->item(0)->text(), "No printers available");
    EXPECT_FALSE(lines->isEnabled());
    EXPECT_EQ(dialog.selectedIndex(), -1);
    EXPECT_FALSE(button(dialog, 1)->isEnabled());
    EXPECT_FALSE(button(dialog, jobPropertiesId)->isEnabled());
    EXPECT_TRUE(button(dialog, 2)->isEnabled());
    runModally(dialog, [&] {
        // Clicking the disabled Print button must start nothing and leave the dialog open.
        click(button(dialog, 1));
        apptest::pump();
        EXPECT_TRUE(dialog.isVisible());
        // The focus is on Cancel, the first button left.
        EXPECT_EQ(QApplication::focusWidget(), button(dialog, 2));
        // With the focus on Cancel, Enter presses it and ends the dialog. No job starts and no
        // last printer is stored.
        key(Qt::Key_Return);
    });
    EXPECT_TRUE(recorder.jobs.empty());
    EXPECT_EQ(storedLastPrinter(), "");
}

TEST_F(PrintDialogTest, HelpShowsHowToPrint)
{
    IHelpWindow help(100, &owner.frame);
    help.addLibraries(IString(ORLM_RUN_DIR) + "/ORLM.HLP");
    // A queue is preselected, so Print is enabled and the empty job list at the end shows that
    // Help did not trigger it.
    defaultQueue = "Alpha";
    PrintDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        click(button(dialog, 443));
        EXPECT_EQ(help.currentPanel(), 440u);
        EXPECT_TRUE(dialog.isVisible());
        key(Qt::Key_Escape);
    });
    EXPECT_TRUE(recorder.jobs.empty());
}

// The two ways of printing straight from the list: each prints exactly once, with the queue under the
// cursor, and the dialog is gone afterwards.
struct FromTheListCase {
    const char* name;
    bool doubleClick; // else the cursor moved down and Enter
};

void PrintTo(const FromTheListCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintFromTheList : public PrintDialogTest, public ::testing::WithParamInterface<FromTheListCase> {};

TEST_P(PrintFromTheList, PrintsOnceWithThatQueue)
{
    defaultQueue = "Alpha";
    PrintDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        if (GetParam().doubleClick) {
            clickRow(list(dialog), 1, true);
        } else {
            list(dialog)->setFocus();
            key(Qt::Key_Down);
            key(Qt::Key_Return);
        }
        // Whatever else the key or the clicks could still reach has come by now.
        testsupport::pumpFor(300);
    });
    // A second job would mean that the same key or click had also reached the default button.
    ASSERT_EQ(recorder.jobs.size(), 1u);
    EXPECT_EQ(recorder.jobs[0].queue, "Bravo");
    EXPECT_EQ(settings.lastPrinter(), "Bravo");
}

INSTANTIATE_TEST_SUITE_P(Ways, PrintFromTheList,
                         ::testing::Values(FromTheListCase{"DoubleClick", true},
                                           FromTheListCase{"EnterInTheList", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintDialogTest, EnterOnThePrintButtonsDialogPrintsOnce)
{
    defaultQueue = "Charlie";
    PrintDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        button(dialog, jobPropertiesId)->setFocus();
        // The focus is on Job Properties...: Enter presses that one, not Print.
        key(Qt::Key_Return);
        // The call has been counted by the time the key returns, and the dialog is still there:
        // this Enter did not print.
        EXPECT_EQ(jobPropertiesCalls, 1);
        EXPECT_TRUE(dialog.isVisible());
        button(dialog, 1)->setFocus();
        key(Qt::Key_Return);
        // Leaves time for a second print that the key might still cause, so that the count of one
        // means something.
        testsupport::pumpFor(300);
    });
    ASSERT_EQ(recorder.jobs.size(), 1u);
    EXPECT_EQ(recorder.jobs[0].queue, "Charlie");
}

// The edit made in Job Properties is kept in the dialog's copy of the selected queue and travels
// with the job. Only Alpha turns to landscape, Bravo stays in portrait.
TEST_F(PrintDialogTest, PrintHandsTheQueueAndItsEditedJobPropertiesToTheJob)
{
    defaultQueue = "Alpha";
    PrintDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        click(button(dialog, jobPropertiesId));
        EXPECT_EQ(jobPropertiesCalls, 1);
        EXPECT_EQ(dialog.queues()[0].driverData.orientation, IPrinterDriverData::landscape);
        EXPECT_EQ(dialog.queues()[1].driverData.orientation, IPrinterDriverData::portrait);
        click(button(dialog, 1));
    });
    ASSERT_EQ(recorder.jobs.size(), 1u);
    const StartedJob& job = recorder.jobs[0];
    EXPECT_EQ(job.queue, "Alpha");
    // The driver's own name, without the device name after the point.
    EXPECT_EQ(job.driverName, "Maker A");
    EXPECT_EQ(job.dataType, "PM_Q_STD");
    EXPECT_EQ(job.comment, "Orlamber");
    // An ASSERT, because the next line reads the value and an empty optional must not be read.
    ASSERT_TRUE(job.driverData);
    EXPECT_EQ(job.driverData->orientation, IPrinterDriverData::landscape);
    EXPECT_TRUE(alarms == 0);
}

// When the properties cannot be shown the user hears one beep. Selection and driver data stay as
// they were, and the dialog remains open.
TEST_F(PrintDialogTest, JobPropertiesThatCannotBeShownBeepOnceAndChangeNothing)
{
    jobPropertiesAnswer = ISpooler::DPDM_ERROR;
    defaultQueue = "Bravo";
    PrintDialog dialog(&owner.client, &settings);
    // A copy, so the comparison after the click is with the old state and not with the same
    // object.
    const IPrinterDriverData before = dialog.queues()[1].driverData;
    runModally(dialog, [&] {
        click(button(dialog, jobPropertiesId));
        EXPECT_EQ(alarms.load(), 1);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.queues()[1].driverData, before);
        EXPECT_EQ(dialog.selectedIndex(), 1);
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(jobPropertiesCalls, 1);
    EXPECT_TRUE(recorder.jobs.empty());
}

// The profile is changed behind the settings' back: whatever Print writes shows there.
struct LastPrinterCase {
    // A line to print to and what the profile's LASTPNTR must hold afterwards.
    const char* name;
    int row;
    bool cancel; // Cancel in the progress dialog before the job ends
    const char* stored;
};

void PrintTo(const LastPrinterCase& c, std::ostream* os)
{
    *os << c.name;
}

class LastPrinterInProfile : public PrintDialogTest, public ::testing::WithParamInterface<LastPrinterCase> {};

TEST_P(LastPrinterInProfile, IsWrittenOnlyForAnotherQueue)
{
    const LastPrinterCase& c = GetParam();
    // The settings now hold Alpha while the profile gets a marker that is no queue's name. If the
    // marker survives, Print wrote nothing; otherwise the new queue's name is there.
    settings.setLastPrinter("Alpha");
    IProfile("ORLM.INI").addOrReplaceElementWithKey("LASTPNTR", IString("untouched"), "ORLM");
    if (c.cancel)
        recorder.onStart = [](PrintRequest& request) {
            // The request carries just a window handle, so the dialog is found through it. The
            // cast gives null if the window is of another type.
            auto* progress = dynamic_cast<PrintingDialog*>(IWindow::windowWithHandle(request.progressWindow));
            ASSERT_NE(progress, nullptr);
            click(controlOf<QPushButton>(*progress, 2));
            // Cancel clears the flag during the click, before the job has ended.
            EXPECT_EQ(request.continueFlag->load(), 0);
            // Cancelling does not close the dialog by itself. The job still has to report its end,
            // or the modal loop would go on.
            request.progressWindow.postEvent(WM_COMMAND, 163, 0);
        };
    PrintDialog dialog(&owner.client, &settings);
    EXPECT_EQ(dialog.selectedIndex(), 0);
    runModally(dialog, [&] {
        clickRow(list(dialog), c.row);
        click(button(dialog, 1));
    });
    ASSERT_EQ(recorder.jobs.size(), 1u);
    EXPECT_EQ(storedLastPrinter(), c.stored);
    // Whether or not the profile was written, the settings name the queue that was used.
    EXPECT_EQ(settings.lastPrinter(), dialog.queues()[static_cast<std::size_t>(c.row)].name);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LastPrinterInProfile,
    ::testing::Values(LastPrinterCase{"SameQueueWritesNothing", 0, false, "untouched"},
                      LastPrinterCase{"AnotherQueueIsWrittenAtOnce", 2, false, "Charlie"},
                      LastPrinterCase{"AnotherQueueEvenWhenTheJobIsCancelled", 1, true, "Bravo"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the printing-progress dialog ---

class PrintingDialogTest : public PrintDialogTest {
  protected:
    QPushButton* cancel(PrintingDialog& d) const { return controlOf<QPushButton>(d, 2); }
};

// Follows a job from the posted request to its end. The dialog fills in the request's flag and
// window handle when it is built, and command 163 closes it.
TEST_F(PrintingDialogTest, PostsTheRequestToItsOwnerAndClosesOnlyWhenTheJobHasEnded)
{
    // Without onStart the job stays open until the test itself posts 163.
    recorder.onStart = nullptr;
    IDeviceOpenData data;
    data.logicalAddress = "Alpha";
    // The flag and handle start empty. The request is declared before the dialog, so it outlives
    // the dialog that points to it.
    PrintRequest request{&data, nullptr, IWindowHandle()};
    PrintingDialog dialog(&owner.client, &request);
    EXPECT_EQ(dialog.title(), "Orlamber - Printing...");
    ASSERT_NE(request.continueFlag, nullptr);
    EXPECT_EQ(request.continueFlag->load(), 1);
    EXPECT_EQ(request.progressWindow, dialog.handle());
    // Posted: the job starts only in the modal loop, with the dialog on the screen.
    EXPECT_TRUE(recorder.jobs.empty());
    runModally(dialog, [&] {
        ASSERT_TRUE(apptest::pumpUntil([&] { return !recorder.jobs.empty(); }));
        // The same object and not a copy: the job has to see the flag that Cancel clears.
        EXPECT_EQ(recorder.jobs[0].request, &request);
        EXPECT_EQ(recorder.jobs[0].queue, "Alpha");
        EXPECT_TRUE(dialog.isVisible());
        request.progressWindow.postEvent(WM_COMMAND, 163, 0);
    });
    // Still 1, as nobody cancelled.
    EXPECT_EQ(dialog.continueFlag(), 1);
    EXPECT_EQ(recorder.jobs.size(), 1u);
}

// Cancel is a request to the job and not a close. The flag goes to 0, the button is disabled, and
// the dialog waits for 163.
TEST_F(PrintingDialogTest, CancelClearsTheFlagDisablesItselfAndWaitsForTheJob)
{
    recorder.onStart = nullptr;
    IDeviceOpenData data;
    PrintRequest request{&data, nullptr, IWindowHandle()};
    PrintingDialog dialog(&owner.client, &request);
    runModally(dialog, [&] {
        ASSERT_TRUE(apptest::pumpUntil([&] { return !recorder.jobs.empty(); }));
        EXPECT_TRUE(cancel(dialog)->isEnabled());
        click(cancel(dialog));
        EXPECT_EQ(request.continueFlag->load(), 0);
        EXPECT_FALSE(cancel(dialog)->isEnabled());
        apptest::pump();
        EXPECT_TRUE(dialog.isVisible());
        // A second Cancel (Esc) changes nothing more.
        apptest::pressKey(platform::widgetOf(&dialog), Qt::Key_Escape);
        // The button is disabled, so the command is sent directly to get past it.
        dialog.sendEvent(WM_COMMAND, IEventData(2), IEventData(0));
        apptest::pump();
        EXPECT_EQ(request.continueFlag->load(), 0);
        EXPECT_TRUE(dialog.isVisible());
        request.progressWindow.postEvent(WM_COMMAND, 163, 0);
    });
    EXPECT_EQ(dialog.continueFlag(), 0);
}

// --- File, Print... through the dispatcher ---

TEST_F(PrintDialogTest, FilePrintRunsTheDialogsAndCommand162StartsTheChartsJob)
{
    // The real chart is to answer command 162 here, so the recorder is taken off the frame.
    recorder.stopHandlingEventsFor(&owner.frame);
    // A queue the spooler does not have: the job cannot open it, beeps once and still ends the progress
    // dialog.
    queues = {{"Nowhere", "", "", "", IPrinterDriverData()}};
    // The queue is preselected as the default, so Enter in the list is enough to print.
    defaultQueue = "Nowhere";
    CityList cities(IString(ORLM_RUN_DIR) + "/ORLM.CTY");
    settings.disablePaintThread();
    MainWindow window("Orlamber", 100, &cities, &apptest::starDatabase(), &settings);
    window.show();
    apptest::pump();

    // Enter in the print dialog's list once it is on the screen (the command runs its modal loop).
    bool sawDialog = false;
    // The function has to schedule itself again, so it is kept where its own body can reach it. It
    // holds this pointer too, a cycle that is undone by clearing the function at the end.
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [&, attempt] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->windowTitle() != "Orlamber - Print star chart")
                continue;
            sawDialog = true;
            auto* queueList = top->findChild<QListWidget*>();
            // Ends this attempt if the window has no list. The enclosing lambda returns nothing,
            // as ASSERT needs.
            ASSERT_NE(queueList, nullptr);
            QApplication::setActiveWindow(top);
            queueList->setFocus();
            key(Qt::Key_Return);
            // Returns without a new timer, so Enter is pressed once.
            return;
        }
        // The dialog is not on the screen yet, so look again in 20 milliseconds.
        QTimer::singleShot(20, *attempt);
    };
    // The timer must be set before the command is sent, because sendEvent does not return until
    // the print dialog's modal loop has ended.
    QTimer::singleShot(0, *attempt);
    window.sendEvent(WM_COMMAND, IEventData(105), IEventData(0));
    *attempt = nullptr;
    EXPECT_TRUE(sawDialog);
    // One beep for the queue that could not be opened.
    EXPECT_EQ(alarms.load(), 1);
    // The last printer is stored although the job failed.
    EXPECT_EQ(storedLastPrinter(), "Nowhere");
    // The prefix fits both "Orlamber - Print star chart" and "Orlamber - Printing...", so neither
    // dialog may be left on the screen.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top->windowTitle().startsWith("Orlamber - Print"))
            << top->windowTitle().toStdString();
}

} // namespace
