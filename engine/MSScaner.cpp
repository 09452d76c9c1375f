/*
 * Turns an expression text into elements in stages: the text is cut into pieces by character
 * class, neighbouring pieces that spell a joining name of the element table are merged, each piece
 * is looked up in the table, and hidden multiplication signs are inserted last. The strict and the
 * lenient scan share these stages and differ only where a piece is unknown or ambiguous: the
 * strict one stores an error and stops, the lenient one falls back to the first candidate.
 * Splitting and merging keep each character of the text in order, which lets positions be computed
 * by adding up piece lengths. The default element table and a single observer slot are shared by
 * all scans.
 */
#include "engine/MSScaner.h"

#include "engine/MSCharacterClass.h"
#include "engine/MSConstant.h"
#include "engine/MSElementTable.h"
#include "engine/MSOperator.h"

#include <QTextBoundaryFinder>
#include <QVarLengthArray>

namespace {

const QString unknownPieceFormat = QStringLiteral("未知元素'%@'");
const QString missingRuleFormat = QStringLiteral("需要提供'%@'的判定");
const QString undecidedFormat = QStringLiteral("不能判断'%@'的含义");
const QString multiplicationName = QStringLiteral("*");

// One slot for the whole program, built at first use. An empty function in it means that nobody
// observes.
MSScaner::ObserverBlock& observer() {
    static MSScaner::ObserverBlock block;
    return block;
}

// Calls f(start, length) for each composed character sequence of the text; only text with
// characters that may extend one another needs the boundary finder.
template <class F> void forEachCharacter(const QString& text, F f) {
    const bool simple = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return MSCharacterClass::standsAlone(c.unicode());
    });
    if (simple) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // The boundary finder treats CR LF as one character, so the quick path must do the
            // same to give the same pieces.
            const bool crlf = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
            f(i, crlf ? 2 : 1);
            i += crlf ? 1 : 0;
        }
        return;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // The finder answers -1 past the last boundary, which is below start and ends the loop.
    for (qsizetype end = finder.toNextBoundary(); end > start; end = finder.toNextBoundary()) {
        f(start, end - start);
        start = end;
    }
}

enum class CharacterClass { Digit, Letter, Blank, Other };

CharacterClass classify(QStringView character) {
    // Only a character of one UTF-16 unit can be a digit or a letter. A letter with a combining
    // mark, or a surrogate pair, is Blank or Other and so becomes a piece of its own.
    if (character.size() == 1) {
        const char16_t c = character.front().unicode();
        if (MSCharacterClass::isDigitUnit(c))
            return CharacterClass::Digit;
        if (MSCharacterClass::isLetterUnit(c))
            return CharacterClass::Letter;
    }
    return MSCharacterClass::isBlank(character) ? CharacterClass::Blank : CharacterClass::Other;
}

// Runs of digits and runs of letters become one piece each, and any other character stands alone:
// "12+sin(3)" gives "12", "+", "sin", "(", "3", ")". Blanks are kept as pieces, because dropping
// them would shift the position of everything after them.
QStringList splitByClass(const QString& text) {
    QStringList pieces;
    pieces.reserve(text.size());
    qsizetype start = 0;
    qsizetype end = 0;
    CharacterClass current = CharacterClass::Other;
    forEachCharacter(text, [&](qsizetype at, qsizetype length) {
        const CharacterClass next = classify(QStringView(text).sliced(at, length));
        const bool grows = end > 0 && next == current &&
                           (next == CharacterClass::Digit || next == CharacterClass::Letter);
        if (!grows) {
            if (end > start)
                pieces.append(text.sliced(start, end - start));
            start = at;
            current = next;
        }
        end = at + length;
    });
    // The loop stores a piece only when the next one begins, so the last one is still pending
    // here. Empty text leaves end equal to start and gives an empty list.
    if (end > start)
        pieces.append(text.sliced(start, end - start));
    return pieces;
}

// When error is set, elements holds what was accepted before the failing piece.
struct WalkResult {
    MSElementList elements;
    std::optional<NSError> error;
};

// Attaches the failing stretch of the text, counted in UTF-16 units, for failures that don't carry
// an element with its own origin index.
NSError errorWithRange(quint32 reason, const QString& description, NSRange range) {
    NSError error = NSError::errorWithReason(reason, description);
    error.setInfo(QVariant::fromValue(range), MSExpressionRangeKey);
    return error;
}

QString candidateName(const MSElement& element) {
    if (const auto* constant = MSElementCast<MSConstant>(&element))
        return constant->name();
    return element.stringValue();
}

// Looks every piece up in the table. The lenient walk takes a best guess where the strict one
// fails.
WalkResult walkPieces(const QStringList& pieces, bool lenient) {
    WalkResult result;
    result.elements.reserve(pieces.size());
    qsizetype position = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        std::shared_ptr<MSElement> chosen = MSScaner::scanParluneElementOfPiece(
            pieces, i, position, result.elements, lenient, &result.error);
        if (!chosen)
            break;
        result.elements.append(std::move(chosen));
        // The position advances by the length of the piece, not of the element's text, so it stays
        // an offset into the original expression: the pieces of "12+3" start at 0, 2 and 3.
        position += pieces.at(i).size();
    }
    return result;
}

// A constant also casts to MSNumber, so it has to be excluded explicitly.
bool isPlainNumber(const MSElement& element) {
    return MSElementCast<MSNumber>(&element) && !MSElementCast<MSConstant>(&element);
}

// Whether a multiplication sign belongs between an element and the nearest non-blank element
// before it: 2(3), PI(2), 2PI, 3sin(1).
bool needsMultiplication(const MSElement& previous, const MSElement& element) {
    // An opening bracket takes a sign after a number or a constant, while a function or a constant
    // takes one only after a plain number. So 2PI and PI(2) are completed, but a constant directly
    // followed by a function or by another constant is not.
    if (const auto* op = MSElementCast<MSOperator>(&element)) {
        if (op->isOpeningBracket())
            return MSElementCast<MSNumber>(&previous);
        return op->opStyle() == MSOperator::Function && isPlainNumber(previous);
    }
    return MSElementCast<MSConstant>(&element) && isPlainNumber(previous);
}

} // namespace

// Settles one piece in one of three ways: a single candidate is taken as it is, several candidates
// led by an operator go to the conflict rule for that operator's name, and several led by anything
// else can't be decided. The lenient scan ends each of these with the first candidate at worst.
// The table has to offer at least one candidate per piece, since the first is dereferenced at
// once.
std::shared_ptr<MSElement> MSScaner::scanParluneElementOfPiece(const QStringList& pieces,
                                                               qsizetype index, qsizetype position,
                                                               const MSElementList& accepted,
                                                               bool lenient,
                                                               std::optional<NSError>* error) {
    MSElementTable& table = MSElementTable::defaultTable();
    const QString& piece = pieces.at(index);
    const NSRange range{position, piece.size()};
    MSElementTable::Candidates candidates;
    table.candidatesFromString(piece, candidates);
    const std::shared_ptr<MSElement> first = candidates.first();
    std::shared_ptr<MSElement> chosen;
    if (candidates.size() == 1) {
        if (first->elementType() == MSElement::Unknown && !lenient) {
            // The failing element travels inside the error, and the assignment at the end of the
            // method isn't reached on this path, so its position is set here.
            first->setOriginIndex(position);
            MSStoreError(error, NSError::errorWithReason(
                                    MSReasonUnknownElement,
                                    NSError::stringWithFormat(unknownPieceFormat, piece), first));
            return nullptr;
        }
        chosen = first;
    } else if (const auto* op = MSElementCast<MSOperator>(first.get())) {
        const auto rule = table.conflictOperatorDict().value(op->name());
        if (!rule && !lenient) {
            MSStoreError(error,
                         errorWithRange(MSReasonAmbiguous,
                                        NSError::stringWithFormat(missingRuleFormat, op->name()),
                                        range));
            return nullptr;
        }
        // The rule gets the accepted elements to look back and the full piece list to look ahead.
        // It may answer null when the surroundings don't settle the meaning.
        if (rule)
            chosen =
                rule(MSElementList(candidates.begin(), candidates.end()), index, accepted, pieces);
        if (!chosen && !lenient) {
            MSStoreError(error, NSError::errorWithReason(
                                    MSReasonAmbiguous,
                                    NSError::stringWithFormat(undecidedFormat, op->name())));
            return nullptr;
        }
        if (!chosen)
            chosen = first;
    } else {
        if (!lenient) {
            MSStoreError(error, errorWithRange(MSReasonUnknownElement,
                                               NSError::stringWithFormat(unknownPieceFormat,
                                                                         candidateName(*first)),
                                               range));
            return nullptr;
        }
        chosen = first;
    }
    chosen->setOriginIndex(position);
    // Reached only for accepted pieces, and before hidden signs are inserted, so the index counts
    // pieces and can be lower than the element's index in the final list.
    if (observer())
        observer()(first, index);
    return chosen;
}

bool MSScaner::scanNeedsMultiplication(const MSElement& previous, const MSElement& element) {
    return needsMultiplication(previous, element);
}

std::shared_ptr<MSElement> MSScaner::scanHiddenMultiplicationSign() {
    std::shared_ptr<MSElement> sign =
        MSElementTable::defaultTable().elementsParluneFromString(multiplicationName).first();
    // The mark tells this sign from one that was typed in the text.
    sign->setValue(true, MSElementKey::hidden);
    return sign;
}

bool MSScaner::hasElementObserver() {
    return bool(observer());
}

void MSScaner::scanParluneExpression(const QString& expression, std::optional<NSError>* error,
                                     const ElementBlock& block) {
    WalkResult result = walkPieces(scanSplitString(expression), false);
    if (result.error)
        MSStoreError(error, *result.error);
    // The failure is kept in the local result, so it is known here even when the caller passes no
    // slot.
    if ((error && result.error) || !block)
        return;
    // Repairing before counting makes the index and the last flag refer to the completed list:
    // "2(3)" is delivered as five elements, with the hidden sign at index 1.
    scanRepairSpellByInElements(result.elements);
    bool stop = false;
    const qsizetype count = result.elements.size();
    for (qsizetype i = 0; i < count && !stop; ++i)
        block(result.elements.at(i), i, i == count - 1, &stop);
}

MSElementList MSScaner::scanParluneElementsFromExpression(const QString& expression) {
    WalkResult result = walkPieces(scanSplitString(expression), true);
    scanRepairSpellByInElements(result.elements);
    return result.elements;
}

QStringList MSScaner::scanSplitString(const QString& text) {
    QStringList pieces = splitByClass(text);
    // A single piece has no neighbour to merge with.
    if (pieces.size() > 1)
        scanCombineConstantAndFuncBySplited(pieces, text);
    return pieces;
}

// Rejoins names that the class split tore apart, such as one mixing letters and digits. For a name
// "log10", the pieces "log", "10", "(" open a run at "log", extend it with "10" because the name
// contains "log10", and close it at "(", which records the range {0, 2}.
void MSScaner::scanCombineConstantAndFuncBySplited(QStringList& pieces,
                                                   const QString& originString) {
    MSElementTable& table = MSElementTable::defaultTable();
    // One test on the whole text spares the loop over names for expressions that can't hold any of
    // them.
    if (!table.mayContainJoiningName(originString))
        return;
    // The order of the names matters, because each name works on the pieces as the names before it
    // left them.
    const QStringList names = table.joiningNames();
    for (const QString& name : names) {
        if (name.isEmpty() || !originString.contains(name))
            continue;
        QList<NSRange> runs;
        std::optional<NSRange> run;
        QString buffer;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QString& piece = pieces.at(i);
            if (run) {
                buffer += piece;
                if (name.contains(buffer)) {
                    ++run->length;
                    // No later piece will close a run that reaches the end of the list, so it is
                    // recorded here.
                    if (i == pieces.size() - 1)
                        runs.append(*run);
                } else {
                    runs.append(*run);
                    run.reset();
                    buffer.clear();
                }
            } else if (name.startsWith(piece)) {
                run = NSRange{i, 1};
                buffer = piece;
            }
        }
        // Merging waits until the walk is over, since the ranges are indexes into the list as it
        // was during the walk.
        toolCombineArr(pieces, runs);
    }
}

void MSScaner::toolCombineArr(QStringList& pieces, const QList<NSRange>& ranges) {
    // Comparing with size minus length avoids adding location and length, which could overflow for
    // a huge range. The list is captured by reference, so the test follows its current size.
    const auto valid = [&](const NSRange& r) {
        return r.location >= 0 && r.length >= 1 && r.location <= pieces.size() - r.length;
    };
    // An invalid range also clears this flag, so the single pass below can rely on ranges that are
    // in bounds, ascending and separate.
    bool ordered = true;
    for (qsizetype i = 0; i < ranges.size() && ordered; ++i) {
        ordered = valid(ranges[i]) &&
                  (i == 0 || ranges[i - 1].location + ranges[i - 1].length <= ranges[i].location);
    }
    if (!ordered) {
        // Ranges that overlap or come out of order are joined one at a time, last first.
        for (qsizetype i = ranges.size() - 1; i >= 0; --i) {
            const NSRange& r = ranges[i];
            // Checked again because the joins already made have shortened the list, and a range
            // that no longer fits is skipped.
            if (!valid(r))
                continue;
            const QString joined = pieces.sliced(r.location, r.length).join(QString());
            pieces.remove(r.location + 1, r.length - 1);
            pieces[r.location] = joined;
        }
        return;
    }
    // Ascending, separate ranges: one pass gives the same list without moving the tail once per
    // range.
    if (std::none_of(ranges.cbegin(), ranges.cend(), [](const NSRange& r) { return r.length > 1; }))
        return;
    QStringList joined;
    joined.reserve(pieces.size());
    qsizetype next = 0;
    for (const NSRange& r : ranges) {
        // Copies the untouched pieces between two ranges. With "log", "10", "+", "2" and the range
        // {0, 2}, nothing is copied first, "log10" is appended, and the final loop adds "+" and
        // "2".
        for (; next < r.location; ++next)
            joined.append(pieces.at(next));
        joined.append(pieces.sliced(r.location, r.length).join(QString()));
        next = r.location + r.length;
    }
    for (; next < pieces.size(); ++next)
        joined.append(pieces.at(next));
    pieces = std::move(joined);
}

void MSScaner::scanRepairSpellByInElements(MSElementList& elements) {
    // The three kinds of insertion (before "(", before a constant, before a function) each go
    // directly before their element, which is never a blank, so no insertion changes another's
    // previous element: one pass over the list finds them all.
    QVarLengthArray<qsizetype, 8> positions;
    const MSElement* previous = nullptr;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const MSElement& element = *elements.at(i);
        if (previous && needsMultiplication(*previous, element))
            positions.append(i);
        // Blanks are passed over, so "2 (3)" gets its sign just as "2(3)" does.
        if (element.elementType() != MSElement::Blank)
            previous = &element;
    }
    if (positions.isEmpty())
        return;
    // The table is asked once per repair, and each insertion gets its own copy because each needs
    // a different origin index.
    const std::shared_ptr<MSElement> sign = scanHiddenMultiplicationSign();
    MSElementList repaired;
    repaired.reserve(elements.size() + positions.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (next < positions.size() && positions[next] == i) {
            auto inserted = sign->copy();
            // The sign has no character of its own in the text, so it borrows the position of the
            // element it precedes: in "2(3)" both the sign and the bracket have origin 1.
            inserted->setOriginIndex(elements.at(i)->originIndex());
            repaired.append(std::move(inserted));
            ++next;
        }
        repaired.append(elements.at(i));
    }
    elements = std::move(repaired);
}

// Replaces the observer set before, for all later scans. An empty function switches observing off.
void MSScaner::scanParluneElementsUsingBlock(ObserverBlock block) {
    observer() = std::move(block);
}
