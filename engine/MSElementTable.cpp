/*
 * Turns a piece of expression text into fresh elements by copying matching prototypes from an
 * operator map and a constant map. The maps and the conflict rules are optional values that fill
 * themselves with built-in defaults when read while unset. Changing them raises generation
 * counters, which index() compares to decide whether its name lookups must be rebuilt before
 * candidatesFromString uses them. The default operator rows serve twice: they fill the table, and
 * they back a separate store of built-in operators that table changes do not reach. Reading an
 * archive replaces the contents of the one shared table.
 */
#include "engine/MSElementTable.h"

#include "engine/JSContext.h"
#include "engine/MSCharacterClass.h"
#include "engine/MSFunctionOperator.h"
#include "engine/MSPairOperator.h"
#include "engine/MSValueOperator.h"
#include "engine/NSError.h"

#include <QRandomGenerator>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace {

const QString transferNameFormat = QStringLiteral("Math.%@");
const QString descriptionFormat = QStringLiteral("operatorTable=%@\nconstantTable=%@");
const QString minusName = QStringLiteral("-");
const QString operatorTableKey = QStringLiteral("operatorTable");
const QString constantTableKey = QStringLiteral("constantTable");
const QString conflictOperatorDictKey = QStringLiteral("conflictOperatorDict");
const QString operatorSearchTypeKey = QStringLiteral("operatorSearchType");

using Unary = double (*)(double);
using Binary = double (*)(double, double);

// Closures check the argument count themselves: a caller may change an operator's count.
MSComputeBlock unary(Unary f) {
    // The closure holds just a plain function pointer, so it depends on nothing that could go
    // away. An empty argument list gives no value instead of a read past the end of the span.
    return [f](std::span<const double> a) -> std::optional<double> {
        if (a.size() < 1)
            return std::nullopt;
        return f(a[0]);
    };
}

MSComputeBlock binary(Binary f) {
    return [f](std::span<const double> a) -> std::optional<double> {
        // Extra arguments are ignored; a missing one means no value.
        if (a.size() < 2)
            return std::nullopt;
        return f(a[0], a[1]);
    };
}

std::optional<double> divide(std::span<const double> a) {
    // A zero divisor, negative zero included, gives no value, so 1/0 never reaches the caller as
    // infinity.
    if (a.size() < 2 || a[1] == 0)
        return std::nullopt;
    return a[0] / a[1];
}

std::optional<double> random(std::span<const double>) {
    // The remainder is 0 to 98, so the result runs from 0.01 to 0.99 in steps of 0.01 and is never
    // 0 or 1. A generated 198 leaves 0 and gives 0.01.
    return double(QRandomGenerator::global()->generate() % 99 + 1) / 100;
}

enum class Kind { Pair, Function, Value };

// One built-in operator as plain data. An unset argsCount or direction is left out of the values
// the operator is made from, which is different from passing 0. A null compute marks an operator
// that yields no number itself, such as a bracket or the comma.
struct OperatorRow {
    Kind kind;
    const char16_t* name;
    qint64 level;
    std::optional<qint64> argsCount;
    std::optional<qint32> direction;
    MSComputeBlock compute;
    // The script library's name of a function where it differs from the function's own.
    const char16_t* scriptName = nullptr;
};

// Builds a new list on each call, so the table and the built-in store never share closures or
// rows. Two rows are spelled "-": negation with one argument at level 2 and subtraction at level
// 4. Sorting by level therefore puts negation first, and minusConflictRule depends on that order.
// The "%" row takes two operands and multiplies by 0.01, so 200 % 50 is 100.
QList<OperatorRow> defaultOperatorRows() {
    const auto f1 = [](const char16_t* name, Unary f) {
        return OperatorRow{Kind::Function, name, 1, std::nullopt, std::nullopt, unary(f)};
    };
    const auto f2 = [](const char16_t* name, Binary f) {
        return OperatorRow{Kind::Function, name, 1, 2, std::nullopt, binary(f)};
    };
    const auto v2 = [](const char16_t* name, qint64 level, MSComputeBlock compute) {
        return OperatorRow{Kind::Value,  name,         level,
                           std::nullopt, std::nullopt, std::move(compute)};
    };
    // The row is taken by value, so the script name is set on a copy that is then returned.
    const auto scriptNamed = [](OperatorRow row, const char16_t* scriptName) {
        row.scriptName = scriptName;
        return row;
    };
    // One closure serves both spellings of multiplication, "*" and "x".
    const auto multiply = binary([](double a, double b) { return a * b; });
    return {
        {Kind::Pair, u"(", 0, std::nullopt, std::nullopt, nullptr},
        {Kind::Pair, u")", 0, std::nullopt, std::nullopt, nullptr},
        f1(u"abs", [](double a) { return a < 0 ? -a : a; }),
        f1(u"acos", [](double a) { return std::acos(a); }),
        f1(u"asin", [](double a) { return std::asin(a); }),
        f1(u"atan", [](double a) { return std::atan(a); }),
        f2(u"atan2", [](double a, double b) { return std::atan2(a, b); }),
        f1(u"ceil", [](double a) { return std::ceil(a); }),
        f1(u"cos", [](double a) { return std::cos(a); }),
        f1(u"exp", [](double a) { return std::exp(a); }),
        f1(u"floor", [](double a) { return std::floor(a); }),
        scriptNamed(f1(u"ln", [](double a) { return std::log(a); }), u"log"),
        f2(u"max", [](double a, double b) { return a < b ? b : a; }),
        f2(u"min", [](double a, double b) { return a < b ? a : b; }),
        // The operands of pow are reduced to single precision first; the power is then a double
        // one ("pow" of 2 and 0.1 is 2 to the float nearest 0.1).
        f2(u"pow", [](double a, double b) { return std::pow(double(float(a)), double(float(b))); }),
        {Kind::Function, u"random", 1, 0, std::nullopt, random},
        f1(u"round", [](double a) { return std::round(a); }),
        f1(u"sin", [](double a) { return std::sin(a); }),
        f1(u"sqrt", [](double a) { return std::sqrt(a); }),
        f1(u"tan", [](double a) { return std::tan(a); }),
        {Kind::Value, u"-", 2, 1, 1, unary([](double a) { return -a; })},
        v2(u"*", 3, multiply),
        v2(u"x", 3, multiply),
        v2(u"/", 3, divide),
        v2(u"÷", 3, divide),
        v2(u"%", 2, binary([](double a, double b) { return a * b * 0.01; })),
        v2(u"+", 4, binary([](double a, double b) { return a + b; })),
        v2(u"-", 4, binary([](double a, double b) { return a - b; })),
        v2(u",", 16, nullptr),
        {Kind::Value, u"=", 16, 1, std::nullopt, unary([](double a) { return a; })},
    };
}

// Makes a new operator from a row. The kind selects the class; functions and value operators then
// receive their closure, while a bracket has none to receive.
std::shared_ptr<MSOperator> makeOperator(const OperatorRow& row) {
    QVariantMap keyValue{{MSElementKey::name, QString::fromUtf16(row.name)},
                         {MSElementKey::level, row.level}};
    // The key is inserted just when the row states a value, so the operator class keeps its own
    // setting otherwise.
    if (row.argsCount)
        keyValue.insert(MSElementKey::argsCount, *row.argsCount);
    if (row.direction)
        keyValue.insert(MSElementKey::direction, *row.direction);
    switch (row.kind) {
    case Kind::Pair:
        return MSPairOperator::operatorWithParluneKeyValue(keyValue);
    case Kind::Function: {
        auto op = MSFunctionOperator::operatorWithParluneKeyValue(keyValue);
        op->computeParluneWithBlock(row.compute);
        // This must come before the renaming below, because it creates the script-side operator
        // that is renamed.
        MSElementTable::setDefaultJSFuncTransferOp(op);
        // For "ln" the step above produced "Math.ln"; this replaces it with "Math.log", while the
        // operator itself is still called "ln" in expressions.
        if (row.scriptName) {
            op->jsTransferOperator()->setValue(
                NSError::stringWithFormat(transferNameFormat, QString::fromUtf16(row.scriptName)),
                MSElementKey::name);
        }
        return op;
    }
    case Kind::Value: {
        auto op = MSValueOperator::operatorWithParluneKeyValue(keyValue);
        op->computeParluneWithBlock(row.compute);
        return op;
    }
    }
    // Each kind has returned by now; this covers a value outside the enumeration.
    return nullptr;
}

template <class Map> QString describeMap(const Map& map) {
    QStringList keys = map.keys();
    // A QHash has no stable iteration order, so sorting is what makes the text the same from one
    // run to the next.
    keys.sort();
    QString text = QStringLiteral("{\n");
    // Both markers are filled in a single arg call, so a percent sign followed by a digit inside a
    // key is not mistaken for a marker.
    for (const QString& key : keys)
        text += QStringLiteral("    %1 = %2;\n").arg(key, map.value(key)->description());
    return text + u'}';
}

// Each value is dereferenced, so the map must not hold null pointers.
template <class Map> QVariantMap archiveMap(const Map& map) {
    QVariantMap archived;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        archived.insert(it.key(), MSElement::archivedDataWithRootObject(*it.value()));
    return archived;
}

// Keeps "nothing archived" apart from "archived as empty". The first gives no map, which later
// makes the table refill itself with defaults; the second gives an empty map that stays empty.
template <class Element>
std::optional<QHash<QString, std::shared_ptr<Element>>> unarchiveMap(const QVariant& data) {
    if (!data.isValid())
        return std::nullopt;
    QHash<QString, std::shared_ptr<Element>> map;
    const QVariantMap archived = data.toMap();
    for (auto it = archived.cbegin(); it != archived.cend(); ++it) {
        // An entry that does not unarchive to the wanted class is dropped and the rest are still
        // read. Entries keep their archived key.
        auto element = MSElementCast<Element>(MSElement::unarchiveObjectWithData(it->toMap()));
        if (element)
            map.insert(it.key(), element);
    }
    return map;
}

// Prototypes matching a piece by name or shown name, each once, in lookup order.
template <class Element>
QVarLengthArray<Element*, 4>
matching(const QHash<QString, QList<std::shared_ptr<Element>>>& byName,
         const QHash<QString, QList<std::shared_ptr<Element>>>& byShowName, const QString& piece,
         qint32 searchType) {
    // The pointers are borrowed from the index, so they must be used before the index is rebuilt.
    QVarLengthArray<Element*, 4> found;
    const auto collect = [&](const auto& lookup) {
        const auto it = lookup.constFind(piece);
        if (it == lookup.cend())
            return;
        for (const auto& prototype : *it) {
            // An operator whose name and shown name are both the piece would be found by both
            // lookups; without this test it would look like two competing candidates.
            if (!found.contains(prototype.get()))
                found.append(prototype.get());
        }
    };
    // The search type is a bit set: 1 looks at names, 2 at shown names, and 3 at both with name
    // matches first.
    if (searchType & MSElementTable::SearchByName)
        collect(byName);
    if (searchType & MSElementTable::SearchByShowName)
        collect(byShowName);
    return found;
}

// Hands out copies, so a caller can change its elements without touching the prototypes. The copy
// takes the piece as its text because the match may have been on the shown name.
template <class Element>
void appendCopies(MSElementTable::Candidates& found, const QVarLengthArray<Element*, 4>& prototypes,
                  const QString& piece) {
    for (Element* prototype : prototypes) {
        auto element = prototype->copy();
        element->setStringValue(piece);
        found.append(std::move(element));
    }
}

// Candidate lists are a handful of operators: an insertion sort keeps ties in place without
// the buffer a library stable sort allocates.
void sortByLevel(MSElementTable::Candidates& candidates) {
    // Sorted only when the list holds operator copies and nothing else.
    const auto level = [](const std::shared_ptr<MSElement>& element) {
        return static_cast<const MSOperator&>(*element).level();
    };
    for (qsizetype i = 1; i < candidates.size(); ++i) {
        // The strict comparison stops at an equal level, which keeps ties in their order. Levels
        // 4, 2, 4 become 2, 4, 4 after one swap.
        for (qsizetype k = i; k > 0 && level(candidates[k]) < level(candidates[k - 1]); --k)
            std::swap(candidates[k], candidates[k - 1]);
    }
}

} // namespace

// The search type is set last because filling the maps does not use it; the index is not built
// until the first lookup.
MSElementTable::MSElementTable() {
    setDefauleConstantTable();
    setDefauleOperatorTable();
    operatorSearchType_ = SearchByName | SearchByShowName;
}

MSElementTable& MSElementTable::defaultTable() {
    static MSElementTable table;
    return table;
}

MSElementList MSElementTable::elementsParluneFromString(const QString& piece) {
    Candidates candidates;
    candidatesFromString(piece, candidates);
    return MSElementList(candidates.begin(), candidates.end());
}

// Tries the readings in a fixed order: digits, blank, operator, constant, unknown. The first that
// fits wins, so an operator spelled with digits alone is never found, and an operator hides a
// constant of the same spelling. "12" gives one number, while "-" gives two operators with
// negation first.
void MSElementTable::candidatesFromString(const QString& piece, Candidates& candidates) {
    candidates.clear();
    // The emptiness test is needed because all_of is true for an empty range, which would turn an
    // empty piece into a number.
    if (!piece.isEmpty() && std::all_of(piece.cbegin(), piece.cend(), [](QChar c) {
            return MSCharacterClass::isDigitUnit(c.unicode());
        })) {
        auto number = std::make_shared<MSNumber>();
        number->setStringValue(piece);
        candidates.append(std::move(number));
        return;
    }
    if (MSCharacterClass::isBlank(piece)) {
        auto blank = std::make_shared<MSElement>();
        blank->setStringValue(piece);
        blank->setParluneAppearance();
        candidates.append(std::move(blank));
        return;
    }
    const Index& lookup = index();
    const auto operators =
        matching(lookup.operatorsByName, lookup.operatorsByShowName, piece, operatorSearchType_);
    if (!operators.isEmpty()) {
        appendCopies(candidates, operators, piece);
        // Matches come in hash order, so this is what gives conflict rules the lowest level first.
        sortByLevel(candidates);
        return;
    }
    const auto constants =
        matching(lookup.constantsByName, lookup.constantsByShowName, piece, operatorSearchType_);
    if (!constants.isEmpty()) {
        appendCopies(candidates, constants, piece);
        return;
    }
    // A piece that matches nothing still yields a plain element, which keeps the list from ever
    // being empty.
    auto unknown = std::make_shared<MSElement>();
    unknown->setStringValue(piece);
    candidates.append(std::move(unknown));
}

// Adds or replaces a prototype. Operators are keyed by uuid, so several may share a name;
// constants are keyed by name, so a second one of the same name replaces the first. Elements of
// other classes are ignored.
void MSElementTable::setParluneElement(const std::shared_ptr<MSElement>& element) {
    if (auto op = MSElementCast<MSOperator>(element)) {
        // Called for its side effect: it fills an unset map, so the dereference below is valid and
        // the new operator joins the defaults instead of standing alone.
        operatorTable();
        operatorTable_->insert(op->uuid(), op);
        tableChanged();
    } else if (auto constant = MSElementCast<MSConstant>(element)) {
        constantTable();
        constantTable_->insert(constant->name(), constant);
        tableChanged();
    }
}

void MSElementTable::removeParluneElement(const std::shared_ptr<MSElement>& element) {
    if (auto op = MSElementCast<MSOperator>(element)) {
        // Filling first means that removing from an unset map leaves the remaining defaults in
        // place. Removing an unknown uuid changes nothing but still raises the counter.
        operatorTable();
        operatorTable_->remove(op->uuid());
        tableChanged();
    } else if (auto constant = MSElementCast<MSConstant>(element)) {
        constantTable();
        constantTable_->remove(constant->name());
        tableChanged();
    }
}

void MSElementTable::handleParluneConflictOperator(const QString& name, ConflictRule rule) {
    // An empty function would throw when called, so it is not stored.
    if (!rule)
        return;
    conflictOperatorDict();
    conflictOperatorDict_->insert(name, std::move(rule));
    // Rules are not part of the index, so their own counter is raised and the name lookups stay
    // valid.
    ++rulesGeneration_;
}

// Writes the default rows over whatever is there without clearing it: operators under other uuids
// stay.
void MSElementTable::setDefauleOperatorTable() {
    for (const OperatorRow& row : defaultOperatorRows())
        setParluneElement(makeOperator(row));
}

// Looks in a store built once from the default rows, with its own operator instances, so replacing
// or removing table entries does not affect it. An unknown uuid gives null.
std::shared_ptr<const MSOperator> MSElementTable::builtInOperator(const QString& uuid) {
    static const QHash<QString, std::shared_ptr<const MSOperator>> builtIn = [] {
        QHash<QString, std::shared_ptr<const MSOperator>> operators;
        for (const OperatorRow& row : defaultOperatorRows()) {
            auto op = makeOperator(row);
            operators.insert(op->uuid(), op);
        }
        return operators;
    }();
    return builtIn.value(uuid);
}

// The constants carry the names of the script library's Math constants. As with operators,
// existing entries under other names are kept.
void MSElementTable::setDefauleConstantTable() {
    static const std::pair<const char16_t*, double> rows[] = {
        {u"E", 2.718281828459045},        {u"PI", 3.141592653589793},
        {u"LN2", 0.6931471805599453},     {u"LN10", 2.302585092994046},
        {u"LOG2E", 1.4426950408889634},   {u"LOG10E", 0.4342944819032518},
        {u"SQRT1_2", 0.7071067811865476}, {u"SQRT2", 1.4142135623730951},
    };
    for (const auto& [name, value] : rows) {
        setParluneElement(MSConstant::constantWithParluneKeyValue(
            {{MSElementKey::name, QString::fromUtf16(name)}, {MSElementKey::numberValue, value}}));
    }
}

void MSElementTable::setDefauleConflictOperator() {
    handleParluneConflictOperator(minusName, minusConflictRule);
}

// Gives an operator its script-side counterpart: a copy whose name has the library prefix, so
// "abs" is paired with "Math.abs". Renaming the copy leaves the operator's own name alone.
void MSElementTable::setDefaultJSFuncTransferOp(const std::shared_ptr<MSOperator>& op) {
    // An operator's copy is an operator of the same class.
    auto transfer = std::static_pointer_cast<MSOperator>(op->copy());
    transfer->setValue(NSError::stringWithFormat(transferNameFormat, op->name()),
                       MSElementKey::name);
    op->setJsTransferOperator(std::move(transfer));
}

// Chooses between negation and subtraction by looking back. In "5-3" the last accepted element is
// a number, so the last candidate, subtraction, is taken. In "5*-3" it is "*" at level 3, so the
// first, negation, is taken. The candidates must be sorted by level; with a single candidate both
// choices are the same.
std::shared_ptr<MSElement> MSElementTable::minusConflictRule(const MSElementList& candidates,
                                                             qsizetype index,
                                                             const MSElementList& accepted,
                                                             const QStringList&) {
    if (candidates.isEmpty())
        return nullptr;
    bool unary = index == 0;
    if (!unary && !accepted.isEmpty()) {
        if (const auto* last = MSElementCast<MSOperator>(accepted.last().get())) {
            // Negation also follows an opening bracket, as in "(-3". After a closing bracket or a
            // function the minus stays a subtraction.
            unary = last->isOpeningBracket() ||
                    (MSElementCast<MSValueOperator>(last) && last->level() >= 2);
        }
    }
    return unary ? candidates.first() : candidates.last();
}

// Shared body of the three lazy accessors.
template <class Map>
const Map& MSElementTable::filled(std::optional<Map>& map, void (MSElementTable::*fill)()) {
    if (!map) {
        // The map must exist before the fill runs, because the fill adds entries through the same
        // accessor. If it were still unset there, the calls would recurse without end.
        map.emplace();
        tableChanged();
        (this->*fill)();
    }
    return *map;
}

const MSElementTable::OperatorTable& MSElementTable::operatorTable() {
    return filled(operatorTable_, &MSElementTable::setDefauleOperatorTable);
}

// Passing no map resets the table to its defaults at the next read; passing an empty map leaves it
// without operators.
void MSElementTable::setOperatorTable(std::optional<OperatorTable> table) {
    operatorTable_ = std::move(table);
    tableChanged();
}

const MSElementTable::ConstantTable& MSElementTable::constantTable() {
    return filled(constantTable_, &MSElementTable::setDefauleConstantTable);
}

void MSElementTable::setConstantTable(std::optional<ConstantTable> table) {
    constantTable_ = std::move(table);
    tableChanged();
}

const MSElementTable::ConflictTable& MSElementTable::conflictOperatorDict() {
    return filled(conflictOperatorDict_, &MSElementTable::setDefauleConflictOperator);
}

void MSElementTable::setConflictOperatorDict(std::optional<ConflictTable> table) {
    conflictOperatorDict_ = std::move(table);
    ++rulesGeneration_;
}

// Compares the function pointer stored in each rule. A lambda that merely calls minusConflictRule
// has another stored type, so it counts as a different rule and the answer is false. With no rules
// at all the answer is true.
bool MSElementTable::conflictRulesLookBackOnly() {
    using Rule = decltype(&minusConflictRule);
    const ConflictTable& rules = conflictOperatorDict();
    return std::all_of(rules.cbegin(), rules.cend(), [](const ConflictRule& rule) {
        const Rule* target = rule.target<Rule>();
        return target && *target == &minusConflictRule;
    });
}

JSContext& MSElementTable::jsContext() {
    if (!jsContext_)
        jsContext_ = new JSContext();
    return *jsContext_;
}

QString MSElementTable::description() {
    const QString operators = describeMap(operatorTable());
    // Each call supplies one argument, so the format passes through twice, operators first and
    // constants second.
    return NSError::stringWithFormat(NSError::stringWithFormat(descriptionFormat, operators),
                                     describeMap(constantTable()));
}

// Reads through the accessors, so unset maps are archived as their filled defaults.
void MSElementTable::encodeWithCoder(QVariantMap& coder) {
    coder.insert(operatorTableKey, archiveMap(operatorTable()));
    coder.insert(constantTableKey, archiveMap(constantTable()));
    // A closure cannot be written out, so just the names of the rules are kept.
    coder.insert(conflictOperatorDictKey, QStringList(conflictOperatorDict().keys()));
    coder.insert(operatorSearchTypeKey, qint64(operatorSearchType_));
}

// Everything is decoded before the table is changed, because the archived rule names are resolved
// against the rules it holds now.
MSElementTable& MSElementTable::initWithCoder(const QVariantMap& coder) {
    MSElementTable& table = defaultTable();
    auto operators = unarchiveMap<MSOperator>(coder.value(operatorTableKey));
    auto constants = unarchiveMap<MSConstant>(coder.value(constantTableKey));
    std::optional<ConflictTable> rules;
    const QVariant ruleNames = coder.value(conflictOperatorDictKey);
    if (ruleNames.isValid()) {
        const ConflictTable& held = table.conflictOperatorDict();
        rules.emplace();
        for (const QString& name : ruleNames.toStringList()) {
            // A name without a held rule is dropped, so custom rules must be registered before the
            // archive is read.
            if (held.contains(name))
                rules->insert(name, held.value(name));
        }
    }
    table.setOperatorTable(std::move(operators));
    table.setConstantTable(std::move(constants));
    table.setConflictOperatorDict(std::move(rules));
    table.setOperatorSearchType(qint32(coder.value(operatorSearchTypeKey).toLongLong()));
    return table;
}

// Returns the name lookups, rebuilding them when the maps or an element's naming have changed
// since the last build. The reference stays the same object, but its contents are replaced by a
// rebuild.
const MSElementTable::Index& MSElementTable::index() {
    // Both maps are read before the counters are taken, since reading may fill them and raise the
    // table counter.
    const OperatorTable& operators = operatorTable();
    const ConstantTable& constants = constantTable();
    const std::pair generations{tableGeneration_, MSElement::namingGeneration()};
    if (indexGenerations_ == generations)
        return index_;
    // The loops below append, so old entries must be cleared first.
    index_ = Index();
    for (const auto& op : operators) {
        // A null name is not indexed; an empty but non-null one is.
        if (!op->name().isNull())
            index_.operatorsByName[op->name()].append(op);
        if (!op->showName().isNull())
            index_.operatorsByShowName[op->showName()].append(op);
        if (op->opStyle() == MSOperator::Function)
            index_.joiningNames.append(op->name());
    }
    for (const auto& constant : constants) {
        if (!constant->name().isNull())
            index_.constantsByName[constant->name()].append(constant);
        if (!constant->showName().isNull())
            index_.constantsByShowName[constant->showName()].append(constant);
        index_.joiningNames.append(constant->name());
    }
    for (const QString& name : std::as_const(index_.joiningNames)) {
        // front() needs a non-empty string. The set has 65536 bits, one for each UTF-16 unit, so
        // the index is within range.
        if (!name.isEmpty())
            index_.joiningInitials.set(name.front().unicode());
    }
    indexGenerations_ = generations;
    return index_;
}

// A cheap test on first characters alone. With the defaults "2+3" gives false, while "a" gives
// true because "abs" starts with it; true therefore means that a closer look is needed, not that a
// name is present.
bool MSElementTable::mayContainJoiningName(QStringView text) {
    const Index& lookup = index();
    return std::any_of(text.cbegin(), text.cend(),
                       [&](QChar c) { return lookup.joiningInitials.test(c.unicode()); });
}
