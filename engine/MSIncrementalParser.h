#pragma once

#include "engine/MSElement.h"
#include "engine/MSOperator.h"
#include "engine/MSStack.h"
#include "engine/NSError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Computes the lines of one typing session on the native route. It keeps the state of the
// line computed last at the end of each of its pieces, so that a line that begins as that one
// did resumes where the two part instead of starting over: a key at the end of a long line
// costs the key, not the line. Every answer, failure included, is the one
// MSParser::parserParluneComputeExpression gives.
//
// A line resumes only where nothing after a piece can change what came before it: every
// character stands alone, no function or constant name can occur, no element observer is set,
// every conflict rule looks back only and the element table is unchanged since the line
// before; any other line is computed from the start. Compute closures are taken to give the
// same value for the same arguments, and the table's elements not to be changed in place.
class MSIncrementalParser {
public:
    std::optional<double> compute(const QString& expression, std::optional<NSError>* error);

private:
    // The state at the end of a piece. The lists that only grow are kept by their length.
    struct Boundary {
        qsizetype position = 0;
        qsizetype pieces = 0;
        qsizetype output = 0;
        qsizetype computed = 0;
        // The nearest non-blank element, which decides whether a multiplication sign is left
        // out before the next one.
        std::shared_ptr<MSElement> lastShown;
        MSStack<std::shared_ptr<MSOperator>> operators;
        MSStack<double> values;
        std::optional<NSError> orderFailure;
        std::optional<NSError> computeFailure;
    };

    static bool resumable(const QString& expression);
    // Goes back to the last boundary that the new line shares with the line before.
    void restore(const QString& expression);
    void step(const std::shared_ptr<MSElement>& element);
    void order(const std::shared_ptr<MSElement>& element);
    std::optional<double> finish(std::optional<NSError>* error);
    // Keeps every boundary near the end and every kSpacing-th before that, so that the state
    // kept grows with the line only by a small fraction of it.
    void thin();
    void forget();

    QString expression_;
    quint64 tableGeneration_ = 0;
    QStringList pieces_;
    MSElementList elements_;
    MSStack<std::shared_ptr<MSElement>> output_;
    Boundary state_;
    QList<Boundary> boundaries_;
};
