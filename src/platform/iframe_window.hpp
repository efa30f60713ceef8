#pragma once
// A top-level frame: title bar and borders around a client window, with frame extensions (child windows
// placed next to the client, such as a status line above it).
//
// The frame's position and size are those of the whole frame on the desktop. The client fills what the
// extensions leave. A frame is created invisible.
//
// Default processing: the system command SC_CLOSE (also what closing the frame from its title bar
// sends) closes the frame; other commands that reach a frame go no further. The application's message
// loop ends when the last visible frame has closed.
#include "platform/iresource.hpp"
#include "platform/iwindow.hpp"

class IFrameWindow : public IWindow {
  public:
    // Frame style bits.
    enum Style : unsigned long {
        titleBar = 0x0001,
        systemMenu = 0x0002,
        minimizeButton = 0x0004,
        maximizeButton = 0x0008,
        sizingBorder = 0x0010,
        windowList = 0x0020,
        dialogBorder = 0x0040, // a border that does not size the frame
        // Taken from the frame's resource id by the menu and accelerator support.
        icon = 0x0100,
        accelerator = 0x0200,
        menuBar = 0x0400,
        verticalScrollBar = 0x0800,
        horizontalScrollBar = 0x1000,
        noByteAlign = 0x2000, // no effect here: frames are placed to the pixel
    };
    static constexpr unsigned long defaultStyle =
        titleBar | systemMenu | minimizeButton | maximizeButton | sizingBorder | windowList;

    // `windowId` doubles as the resource id of the frame's icon, menu and accelerator table.
    explicit IFrameWindow(const IString& title, unsigned long windowId = 0,
                          unsigned long style = defaultStyle);
    // A dialog from dialog template `dialogTemplate` of the resources, owned by `owner` (the commands that
    // no handler of the dialog takes go on to it): the template's title and frame style, the inside as
    // large as the template says, and the template's controls (see icontrol.hpp). Created invisible, at
    // the template's position on the desktop. Throws IInvalidParameter when there is no such template.
    //
    // The dialog's own keys (Enter, Esc, the arrows among buttons) are its default processing of
    // WM_CHAR: they come after its handlers and after the control with the focus. Closing it from the
    // window manager is command 2, as Esc.
    IFrameWindow(const IResourceId& dialogTemplate, IWindow* owner);
    ~IFrameWindow() override;

    // Shows the frame and runs a message loop until the frame is closed; the frame that holds the owner
    // is disabled meanwhile and enabled and activated again afterwards. A dialog that the window manager
    // minimises meanwhile comes back at once.
    IFrameWindow& showModally();
    bool isModal() const;

    unsigned long style() const { return style_; }

    IFrameWindow& setTitle(const IString& title);
    IString title() const;

    // The client window: a child of the frame that fills the frame's client area. Not owned.
    IFrameWindow& setClient(IWindow* client);
    IWindow* client() const;

    enum Location { aboveClient, belowClient };
    enum Separator { noSeparator, thinLine };
    // As tall as the maximum character height of the extension's own font.
    static constexpr int fontHeight = -1;
    // Places `extension` (a child of the frame; not owned) next to the client, `height` pixels high
    // (or fontHeight), with a one-pixel line between it and the client unless noSeparator. Extensions
    // on the same side follow each other outwards in the order added.
    IFrameWindow& addExtension(IWindow* extension, Location location, int height = fontHeight,
                               Separator separator = thinLine);

    // The frame rectangle (on the desktop) whose client area is `clientRect`; the title bar and borders
    // count only once the window manager has framed the window.
    IRectangle frameRectFor(const IRectangle& clientRect) const;

    // Closes the frame at once (no SC_CLOSE message): it is hidden and the message loop may end.
    IFrameWindow& close();

  protected:
    void defaultProcedure(IEvent& event) override;

  private:
    unsigned long style_;
};
