#pragma once
// Dialog templates: a dialog's frame and its controls, laid out in dialog units with the origin at the
// bottom left of the dialog's inside (the window manager's title bar and border lie outside it).
//
// A horizontal dialog unit is a quarter of the dialog font's average character width, a vertical unit
// an eighth of its height; the platform layer converts to pels.
#include <span>

namespace resources {

enum class ControlClass {
    staticText,
    staticIcon, // shows icon `resourceId`, sized by the icon when width and height are 0
    groupBox,
    pushButton,
    entryField,
    listBox,
    checkBox,
    radioButton,
    spinButton,
    slider,          // horizontal, `positions` positions (0 at the left), a tick at each
    bitmap,          // shows symbol bitmap `resourceId` at its own size, centred in its place
    filledRectangle, // a rectangle filled with the dialog's text colour
};

// Control style bits. The first four apply to every class, the others to the classes named.
enum ControlStyle : unsigned long {
    visible = 1ul << 0,
    tabStop = 1ul << 1,
    group = 1ul << 2, // starts a group: arrow keys move within a group, Tab from one to the next
    disabled = 1ul << 3,
    // Static text: left-aligned unless centred; at the top unless vertically centred. A spin button's
    // text may be centred too.
    textCentred = 1ul << 4,
    textVerticallyCentred = 1ul << 5,
    // Push button.
    defaultButton = 1ul << 6,
    helpButton = 1ul << 7,     // shows the dialog's help panel instead of issuing a command
    noPointerFocus = 1ul << 8, // a click does not move the input focus to it
    // Entry field and spin button.
    autoScroll = 1ul << 9,
    readOnly = 1ul << 10,
    // Spin button.
    rightAligned = 1ul << 11,
    padWithZeros = 1ul << 12, // numbers padded with leading zeros to the text limit
    numeric = 1ul << 13,      // else text items
    master = 1ul << 14,       // has the arrows; they spin the field of its group with the focus
    servant = 1ul << 15,      // no arrows of its own
    // Check box and radio button: the control changes its own state when clicked.
    automatic = 1ul << 16,
    // Slider: the arm comes to rest only on a position.
    snapToIncrement = 1ul << 17,
};

// Frame style bits.
enum FrameStyle : unsigned long {
    frameTitleBar = 1ul << 0,
    frameDialogBorder = 1ul << 1, // a border that does not size the dialog
    frameSystemMenu = 1ul << 2,
    frameSaveBits = 1ul << 3,     // no effect here
    frameClipSiblings = 1ul << 4, // no effect here
};

// Id of a control that no code refers to (static texts, icons).
inline constexpr unsigned long unnamedControl = 0xFFFF;

struct DialogControl {
    unsigned long id;
    ControlClass controlClass;
    const char* text; // code page 850
    unsigned long style;
    int x, y, width, height;
    // Presentation parameter "points.face", for example "10.System Monospaced"; nullptr for the
    // dialog's font.
    const char* font = nullptr;
    unsigned long textLimit = 0;  // entry fields; 0 for the default
    unsigned long resourceId = 0; // static icons and bitmaps
    int positions = 0;            // sliders
};

struct DialogTemplate {
    unsigned long id;
    const char* title; // code page 850
    unsigned long frameStyle;
    int x, y, width, height;
    std::span<const DialogControl> controls; // in tab order
};

// Template `id`, or nullptr when there is none.
const DialogTemplate* dialogTemplate(unsigned long id);

} // namespace resources
