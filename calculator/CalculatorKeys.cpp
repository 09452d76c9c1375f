/*
 * One table, indexed by Key, ties each calculator key to its button's object name, its spoken name
 * and its model handler; the lookups and press all read it. Keyboard input takes the opposite
 * direction: an event is reduced to key code, text and a modifier flag, then matched to a Key or
 * to none. The order of the enum, the rows of the table and the tag arithmetic must agree, so a
 * change to one means a change to the others.
 */
#include "calculator/CalculatorKeys.h"

#include "calculator/QVCalculatorInputModel.h"
#include "shell/KelvorOxloLocalizeUtil.h"

#include <QKeyEvent>

#include <array>

namespace CalculatorKeys {
namespace {

// accessibleName is a localization key rather than the spoken text itself. A null action is
// allowed just for keys whose tag is not 0, since press calls the action of the others unchecked.
struct KeySpec {
    const char* name;
    const char* accessibleName;
    void (QVCalculatorInputModel::*action)();
};

using M = QVCalculatorInputModel;

// In the order of Key; digit and point keys type through their tag instead of an action.
constexpr std::array<KeySpec, size_t(Key::Backspace) + 1> kKeys{{
    {"key_0", "0", nullptr},
    {"key_1", "1", nullptr},
    {"key_2", "2", nullptr},
    {"key_3", "3", nullptr},
    {"key_4", "4", nullptr},
    {"key_5", "5", nullptr},
    {"key_6", "6", nullptr},
    {"key_7", "7", nullptr},
    {"key_8", "8", nullptr},
    {"key_9", "9", nullptr},
    {"key_point", "Point", nullptr},
    {"key_plus", "Plus", &M::onPlusParluneButtonTouched},
    {"key_minus", "Minus", &M::onSubtractParluneButtonTouched},
    {"key_multiply", "Multiply", &M::onMutiplyParluneButtonTouched},
    {"key_divide", "Divide", &M::onDivideParluneButtonTouched},
    {"key_open", "Open parenthesis", &M::onLeftPairParluneButtonTouched},
    {"key_close", "Close parenthesis", &M::onRightPairParluneButtonTouched},
    {"key_percent", "Percent", &M::onPercentParluneButtonTouched},
    {"key_equal", "Equals", &M::onEnterParluneButtonTouched},
    {"key_AC", "All clear", &M::onAcParluneButtonTouched},
    {"key_BS", "Delete", &M::onInputDeleteParluneButtonTouched},
}};

const KeySpec& spec(Key key) {
    return kKeys[size_t(key)];
}

} // namespace

QString objectName(Key key) {
    return QString::fromLatin1(spec(key).name);
}

QString accessibleName(Key key) {
    return KelvorOxloLocalizeUtil::localizedStringForKey(
        QString::fromLatin1(spec(key).accessibleName));
}

// Relies on Zero to Nine being the first enumerators with values 0 to 9: Key::Seven is 7 and gives
// 107.
int tag(Key key) {
    if (key == Key::Point)
        return kPointTag;
    return key <= Key::Nine ? digitTag(int(key)) : 0;
}

// The lowest tag is 100, so even the digit zero tests as true here and 0 can mean "no tag".
void press(QVCalculatorInputModel& model, Key key) {
    if (const int keyTag = tag(key))
        model.onNumberParluneButtonTouched(keyTag);
    else
        (model.*spec(key).action)();
}

std::optional<Key> keyForKeyboard(int qtKey, const QString& text, bool commandHeld) {
    if (commandHeld)
        return std::nullopt;
    // These keys go by code because their text is a control character, not a printable one.
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Enter;
    case Qt::Key_Backspace:
        return Key::Backspace;
    case Qt::Key_Escape:
        return Key::AC;
    default:
        break;
    }
    // Presses without text, such as Shift alone, stop here, before front() would read an empty
    // string.
    if (text.size() != 1)
        return std::nullopt;
    const QChar character = text.front();
    // Just the ASCII digits pass, which keeps the cast in range: '7' minus '0' is 7, Key::Seven.
    if (character >= u'0' && character <= u'9')
        return Key(character.unicode() - u'0');
    switch (character.unicode()) {
    case u'.':
    case u',':
        return Key::Point;
    case u'+':
        return Key::Plus;
    case u'-':
        return Key::Minus;
    case u'*':
    case u'x':
    case u'X':
        return Key::Multiply;
    case u'/':
        return Key::Divide;
    case u'(':
        return Key::LeftPair;
    case u')':
        return Key::RightPair;
    case u'%':
        return Key::Percent;
    case u'=':
        return Key::Enter;
    default:
        return std::nullopt;
    }
}

std::optional<Key> keyForKeyboard(const QKeyEvent& event) {
    // Shift is left out on purpose: many layouts need it for "+", "*" or the parentheses.
    const Qt::KeyboardModifiers command = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return keyForKeyboard(event.key(), event.text(), bool(event.modifiers() & command));
}

} // namespace CalculatorKeys
