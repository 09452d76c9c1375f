#pragma once

#include <QString>
#include <optional>

class QKeyEvent;
class QVCalculatorInputModel;

// The calculator keys both screens show, with what each types into the input model and the
// keyboard keys that press it. A key button's object name is the key's name, so drivers and
// the keyboard find the same button a click would press.
namespace CalculatorKeys {

// Digit and point keys carry a tag: 100 to 109 the digits, 110 the point.
inline constexpr int kFirstDigitTag = 100;
inline constexpr int kPointTag = 110;
constexpr int digitTag(int digit) {
    return kFirstDigitTag + digit;
}

enum class Key {
    Zero,
    One,
    Two,
    Three,
    Four,
    Five,
    Six,
    Seven,
    Eight,
    Nine,
    Point,
    Plus,
    Minus,
    Multiply,
    Divide,
    LeftPair,
    RightPair,
    Percent,
    Enter,
    AC,
    Backspace,
};

// "key_0" to "key_9", "key_point", "key_plus", "key_minus", "key_multiply", "key_divide",
// "key_open", "key_close", "key_percent", "key_equal", "key_AC", "key_BS".
QString objectName(Key key);
// What a screen reader says for the key: the digit, "Point", "Plus", "Minus", "Multiply",
// "Divide", "Open parenthesis", "Close parenthesis", "Percent", "Equals", "All clear", "Delete".
QString accessibleName(Key key);
// The digit or point tag; 0 for the other keys.
int tag(Key key);
// The handler of the model the key calls.
void press(QVCalculatorInputModel& model, Key key);

// The key a keyboard press stands for: digits; "." and ","; "+", "-", "*" and "x" (also "X"),
// "/", "(", ")", "%"; Enter, Return and "=" for "="; Backspace; Escape for AC. None for any
// other press, and for presses with Ctrl, Alt or Meta held.
std::optional<Key> keyForKeyboard(int qtKey, const QString& text, bool commandHeld);
std::optional<Key> keyForKeyboard(const QKeyEvent& event);

} // namespace CalculatorKeys
