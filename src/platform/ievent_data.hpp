#pragma once
// Message words and message ids.
//
// A message is an id and two parameters. Each parameter is a 32-bit word with a low and a high 16-bit
// half; a parameter also carries a whole pointer (the word is as wide as a pointer), so a message can
// hand the address of an object to a window of the same process without truncating it.
#include <concepts>
#include <cstdint>
#include <type_traits>

class IEventData {
  public:
    constexpr IEventData() = default;
    template <class T>
    requires std::integral<T> || std::is_enum_v<T>
    constexpr IEventData(T value) : value_(static_cast<std::uintptr_t>(value)) {}
    // Low half in bits 0-15, high half in bits 16-31.
    constexpr IEventData(std::uint16_t lowNumber, std::uint16_t highNumber)
        : value_(static_cast<std::uintptr_t>(lowNumber) | (static_cast<std::uintptr_t>(highNumber) << 16))
    {
    }
    IEventData(const void* pointer) : value_(reinterpret_cast<std::uintptr_t>(pointer)) {}

    // The whole word.
    constexpr unsigned long asUnsignedLong() const { return static_cast<unsigned long>(value_); }
    constexpr long asLong() const { return static_cast<long>(value_); }
    // The low and high 16 bits of the 32-bit word, unsigned.
    constexpr std::uint16_t number1() const { return static_cast<std::uint16_t>(value_ & 0xFFFF); }
    constexpr std::uint16_t number2() const { return static_cast<std::uint16_t>((value_ >> 16) & 0xFFFF); }
    // The same halves read as signed 16-bit numbers (pointer positions may lie left of or below a window).
    constexpr std::int16_t signedNumber1() const { return static_cast<std::int16_t>(number1()); }
    constexpr std::int16_t signedNumber2() const { return static_cast<std::int16_t>(number2()); }
    template <class T> T* asPointer() const { return reinterpret_cast<T*>(value_); }

    constexpr bool operator==(const IEventData&) const = default;

  private:
    std::uintptr_t value_ = 0;
};

using IEventParameter1 = IEventData;
using IEventParameter2 = IEventData;
using IEventResult = IEventData;

// Message ids.
inline constexpr unsigned long WM_COMMAND = 0x0020;    // parameter 1 low half: command id
inline constexpr unsigned long WM_SYSCOMMAND = 0x0021; // parameter 1 low half: system command (SC_CLOSE)
inline constexpr unsigned long WM_PAINT = 0x0023;
inline constexpr unsigned long WM_TIMER = 0x0024; // parameter 1 low half: timer id
inline constexpr unsigned long WM_CONTROL = 0x0030;
// Mouse: parameter 1 holds the pointer position in window pixels, origin at the bottom left:
// x in the low half, y in the high half, both signed.
inline constexpr unsigned long WM_MOUSEMOVE = 0x0070;
inline constexpr unsigned long WM_BUTTON1DOWN = 0x0071;
inline constexpr unsigned long WM_BUTTON1UP = 0x0072;
inline constexpr unsigned long WM_BUTTON1DBLCLK = 0x0073;
inline constexpr unsigned long WM_BUTTON2DOWN = 0x0074;
inline constexpr unsigned long WM_BUTTON2UP = 0x0075;
inline constexpr unsigned long WM_BUTTON2DBLCLK = 0x0076;
inline constexpr unsigned long WM_BUTTON3DOWN = 0x0077;
inline constexpr unsigned long WM_BUTTON3UP = 0x0078;
inline constexpr unsigned long WM_BUTTON3DBLCLK = 0x0079;
// A button released where it was pressed, the pointer not moved in between; follows the up message.
inline constexpr unsigned long WM_BUTTON1CLICK = 0x0413;
inline constexpr unsigned long WM_BUTTON2CLICK = 0x0416;
inline constexpr unsigned long WM_BUTTON3CLICK = 0x0419;
// Keyboard: see IKeyboardEvent for the layout of the parameters.
inline constexpr unsigned long WM_CHAR = 0x007A;

// System commands (WM_SYSCOMMAND).
inline constexpr unsigned long SC_CLOSE = 0x8004;
