/*
 * Turns a typed line into a value by carrying on from a saved point of the line before. A line
 * goes through a check that it may resume, a return to the last shared boundary, and a loop that
 * scans each new piece, orders it into reverse Polish and computes as far as it can. The running
 * state is saved after each piece, so the lists of pieces, elements and output must be cut back
 * together with it. Closing the line works on copies, which leaves the state ready for more text.
 */
#include "engine/MSIncrementalParser.h"

#include "engine/MSCharacterClass.h"
#include "engine/MSElementTable.h"
#include "engine/MSParser.h"
#include "engine/MSScaner.h"

#include <algorithm>

namespace {

// Distance in pieces between the boundaries kept far from the end. After a line of 200 pieces
// those at 64 and 128 stay, together with those from 136 to 200.
constexpr qsizetype kSpacing = 64;

} // namespace

std::optional<double> MSIncrementalParser::compute(const QString& expression,
                                                   std::optional<NSError>* error) {
    // A line that may not resume also drops the kept state, so the next line cannot continue from
    // text that was never scanned here.
    if (!resumable(expression)) {
        forget();
        return MSParser::parserParluneComputeExpression(expression, error);
    }
    const quint64 generation = MSElementTable::defaultTable().lookupGeneration();
    // Kept elements came from lookups in the table as it was, so a new generation makes them stale
    // and the line starts from nothing.
    if (generation != tableGeneration_)
        forget();
    tableGeneration_ = generation;
    restore(expression);
    expression_ = expression;
    // Only the text after the restored position is split; the pieces before it are still in the
    // list.
    pieces_ += MSScaner::scanSplitString(expression.sliced(state_.position));
    std::optional<NSError> scanFailure;
    for (qsizetype i = state_.pieces; i < pieces_.size(); ++i) {
        const std::shared_ptr<MSElement> element = MSScaner::scanParluneElementOfPiece(
            pieces_, i, state_.position, elements_, false, &scanFailure);
        // The loop goes on after an order or compute failure, so a scan failure further right is
        // still found, and it is reported ahead of the other two.
        if (!element)
            break;
        elements_.append(element);
        step(element);
        state_.pieces = i + 1;
        state_.position += pieces_.at(i).size();
        boundaries_.append(state_);
    }
    thin();
    if (scanFailure) {
        MSStoreError(error, *scanFailure);
        return std::nullopt;
    }
    return finish(error);
}

bool MSIncrementalParser::resumable(const QString& expression) {
    MSElementTable& table = MSElementTable::defaultTable();
    return !MSScaner::hasElementObserver() &&
           std::all_of(expression.cbegin(), expression.cend(),
                       [](QChar c) { return MSCharacterClass::standsAlone(c.unicode()); }) &&
           !table.mayContainJoiningName(expression) && table.conflictRulesLookBackOnly();
}

void MSIncrementalParser::restore(const QString& expression) {
    const qsizetype common = std::mismatch(expression.cbegin(), expression.cend(),
                                           expression_.cbegin(), expression_.cend())
                                 .first -
                             expression.cbegin();
    // A boundary inside the shared text stays a boundary, since a piece ends where the
    // characters on either side of it tell; one where the shared text ends only when the new
    // line ends there too.
    const auto shared =
        std::find_if(boundaries_.crbegin(), boundaries_.crend(), [&](const Boundary& boundary) {
            // With "12+3" followed by "12+34" the shared text is 4 long. A boundary at 4 is
            // refused because more text follows and the 3 may grow into 34, while one at 3 is
            // accepted.
            return boundary.position < common ||
                   (boundary.position == common && common == expression.size());
        });
    if (shared == boundaries_.crend()) {
        boundaries_.clear();
        state_ = Boundary();
    } else {
        state_ = *shared;
        // The reverse distance counts the boundaries up to and including the shared one, so only
        // later ones are dropped.
        boundaries_.resize(boundaries_.crend() - shared);
    }
    pieces_.resize(state_.pieces);
    elements_.resize(state_.pieces);
    output_.pops(output_.count() - state_.output);
}

void MSIncrementalParser::step(const std::shared_ptr<MSElement>& element) {
    // The sign left out, as between 2 and a bracket in "2(3)", is ordered before the element
    // itself. Blanks do not replace lastShown, so a space between the two does not hide the need
    // for it.
    if (state_.lastShown && MSScaner::scanNeedsMultiplication(*state_.lastShown, *element)) {
        const std::shared_ptr<MSElement> sign = MSScaner::scanHiddenMultiplicationSign();
        sign->setOriginIndex(element->originIndex());
        order(sign);
    }
    order(element);
    if (element->elementType() != MSElement::Blank)
        state_.lastShown = element;
}

void MSIncrementalParser::order(const std::shared_ptr<MSElement>& element) {
    if (state_.orderFailure)
        return;
    state_.orderFailure =
        MSParser::parseParluneReversePolishStep(element, output_, state_.operators);
    state_.output = output_.count();
    // The newest element waits: the one after a percent sign decides how it reads.
    while (!state_.computeFailure && state_.computed + 1 < output_.count()) {
        // With 4 outputs and 2 computed, this handles index 2 and leaves index 3 until another
        // output arrives or the line is finished.
        state_.computeFailure =
            MSParser::parseParluneComputeStep(output_.stack(), state_.computed++, state_.values);
    }
}

std::optional<double> MSIncrementalParser::finish(std::optional<NSError>* error) {
    if (state_.orderFailure) {
        MSStoreError(error, *state_.orderFailure);
        return std::nullopt;
    }
    // The open operators end the list for this line only; the state stays as the pieces left it.
    MSStack<std::shared_ptr<MSOperator>> operators = state_.operators;
    qsizetype closing = 0;
    while (std::optional<std::shared_ptr<MSOperator>> op = operators.pop()) {
        output_.push(std::move(*op));
        ++closing;
    }
    MSStack<double> values = state_.values;
    std::optional<NSError> failed = state_.computeFailure;
    for (qsizetype i = state_.computed; i < output_.count() && !failed; ++i)
        failed = MSParser::parseParluneComputeStep(output_.stack(), i, values);
    // The closing operators had to be in the list while the last steps ran, since a percent sign
    // looks at the element after it. They go again here, so the output matches state_.output for
    // the next line.
    output_.pops(closing);
    return MSParser::parseParluneComputeResult(values, std::move(failed), error);
}

void MSIncrementalParser::thin() {
    const qsizetype last = state_.pieces;
    boundaries_.removeIf([last](const Boundary& boundary) {
        return boundary.pieces % kSpacing != 0 && boundary.pieces + kSpacing < last;
    });
}

void MSIncrementalParser::forget() {
    expression_.clear();
    pieces_.clear();
    elements_.clear();
    output_ = {};
    state_ = Boundary();
    boundaries_.clear();
}
