#pragma once
// Help: a help window for a frame, its panels read from a help file, tied to windows and menu items by a
// help table of the resources.
//
// The help file is text of numbered panels in Markdown. A panel starts with a line of its own,
//     <!-- panel 100 -->
// and runs to the next such line; what comes before the first is ignored (help_file.hpp). A link
// [text](panel:125) opens panel 125; links are underlined. Files are code page 850.
//
// Once associated with a frame, the help window serves, for that frame and every window it owns:
// - the system commands SC_HELPEXTENDED (the window's extended-help panel) and SC_HELPKEYS (the panel
//   the frame's IHelpHandler names through HM_QUERY_KEYS_HELP);
// - F1: on a highlighted menu item the item's panel from the window's help subtable (the window's
//   extended-help panel when it has none), elsewhere the extended-help panel of the active window;
// - helpRequested (help push buttons of dialogs).
// Problems (no such panel, no keys-help panel, no help file) are sent to the frame as HM_ERROR and
// never shown. The help window takes input also while a modal dialog has disabled the frame.
#include "platform/ihandler.hpp"
#include "platform/istring.hpp"

#include <memory>

class IFrameWindow;
class IWindow;

// System commands of the help menu items.
inline constexpr unsigned long SC_HELPKEYS = 0x8012;
inline constexpr unsigned long SC_HELPEXTENDED = 0x8014;

// Sent to the associated frame. HM_QUERY_KEYS_HELP: the result is the keys-help panel (0: none).
// HM_ERROR: parameter 1 holds one of the error codes below.
inline constexpr unsigned long HM_ERROR = 0x022E;
inline constexpr unsigned long HM_QUERY_KEYS_HELP = 0x0232;

enum HelpError : unsigned long {
    HMERR_NO_LIBRARY = 1,
    HMERR_NO_PANEL = 2,
    HMERR_NO_KEYS_HELP = 3,
};

namespace platform {
class HelpViewer;
class HelpKeyFilter;
} // namespace platform

class IHelpWindow {
  public:
    enum HelpType { general, keys, usingHelp };

    // A help window for help table `helpTableId` of the resources, associated with `frame` (which must
    // outlive it). Nothing is shown yet, and no file is read until addLibraries.
    IHelpWindow(unsigned long helpTableId, IFrameWindow* frame);
    ~IHelpWindow();
    IHelpWindow(const IHelpWindow&) = delete;
    IHelpWindow& operator=(const IHelpWindow&) = delete;

    // Reads the help files named in `fileNames` (separated by blanks). Throws IAccessError when one
    // cannot be read or holds no panel; the panels read before stay.
    IHelpWindow& addLibraries(const IString& fileNames);
    IHelpWindow& setTitle(const IString& title);
    IString title() const;

    // Shows the window with a panel: the frame's extended help, its keys help, or the help window's
    // own page on how to use help.
    IHelpWindow& show(HelpType type);
    IHelpWindow& show(unsigned long panelId);
    // Back to the topic shown before the current one (Back, Alt+Left and Backspace in the window); nothing
    // when there is none.
    IHelpWindow& back();
    bool canGoBack() const;
    // The panel on display (0 for none, or for the page on using help) and whether the window is open.
    unsigned long currentPanel() const;
    bool isShowing() const;
    // The text of a panel read from the help files (Markdown, code page 850); empty when there is none.
    IString panelText(unsigned long panelId) const;

    // The help window associated with `window`, or with the nearest window it is owned by; nullptr
    // when there is none.
    static IHelpWindow* helpWindow(const IWindow* window);
    // What a help push button of `window` does: its extended-help panel, from the help window of the
    // frame that owns it. False when no help window serves it.
    static bool helpRequested(const IWindow* window);

  private:
    class FrameHandler;
    friend class FrameHandler;
    friend class platform::HelpViewer;
    friend class platform::HelpKeyFilter;

    // The extended-help panel of window `windowId`; 0 when the table does not name the window.
    unsigned long extendedHelpPanel(unsigned long windowId) const;
    // The panel of item `itemId` in the subtable of window `windowId`; 0 when there is none.
    unsigned long itemPanel(unsigned long windowId, unsigned long itemId) const;
    void reportError(HelpError error);
    enum Remember { keep, forget };
    // Shows panel `panelId` (0: the help window's own page) in the help window, opened when needed; with
    // `keep` the topic it replaces is kept for Back.
    void present(unsigned long panelId, Remember remember = keep);
    bool showExtendedHelpFor(const IWindow* window);

    struct State;
    std::unique_ptr<State> state_;
};

// The frame's side of help: the help window asks it for the keys-help panel and tells it of errors.
class IHelpHandler : public IHandler {
  public:
    ~IHelpHandler() override;

  protected:
    bool dispatchHandlerEvent(IEvent& event) override;
    // The keys-help panel; 0 for none.
    virtual unsigned long keysHelpId(IEvent& event);
    // Answers true when the error was dealt with.
    virtual bool helpError(IEvent& event);
};
