#pragma once

#include "engine/MSElement.h"
#include "engine/NSError.h"
#include "engine/NSRange.h"

#include <QStringList>
#include <functional>

// Turns an expression text into its ordered list of elements.
class MSScaner {
public:
    // (element, index in the final list, whether it is the last, stop flag)
    using ElementBlock = std::function<void(const std::shared_ptr<MSElement>& element,
                                            qsizetype index, bool isLast, bool* stop)>;
    // (element, index of its piece)
    using ObserverBlock =
        std::function<void(const std::shared_ptr<MSElement>& element, qsizetype pieceIndex)>;

    // Delivers the elements of the text to the block. A failing piece ends the scan; with an
    // error slot the failure is stored and nothing is delivered, without one the elements
    // accepted before the failing piece are still delivered.
    static void scanParluneExpression(const QString& expression, std::optional<NSError>* error,
                                      const ElementBlock& block);
    // Never fails: unknown pieces stay in the list as unknown elements.
    static MSElementList scanParluneElementsFromExpression(const QString& expression);
    static QStringList scanSplitString(const QString& text);
    static void scanCombineConstantAndFuncBySplited(QStringList& pieces,
                                                    const QString& originString);
    // Each range of piece indexes becomes one piece, from the last range to the first.
    static void toolCombineArr(QStringList& pieces, const QList<NSRange>& ranges);
    // Inserts the multiplication signs that the text leaves out, as in 2(3), 2PI and 3sin(1).
    static void scanRepairSpellByInElements(MSElementList& elements);
    static void scanParluneElementsUsingBlock(ObserverBlock block);
    static bool hasElementObserver();

    // The steps of a scan, for a caller that scans a text piece by piece.
    // The element of piece `index` of a split text, found at character `position` after the
    // elements `accepted` for the pieces before it. The strict scan answers null for a piece it
    // refuses and stores the failure; the lenient one takes a best guess.
    static std::shared_ptr<MSElement> scanParluneElementOfPiece(const QStringList& pieces,
                                                                qsizetype index, qsizetype position,
                                                                const MSElementList& accepted,
                                                                bool lenient,
                                                                std::optional<NSError>* error);
    // Whether the text leaves out a multiplication sign between an element and the nearest
    // non-blank element before it, and the hidden sign put there.
    static bool scanNeedsMultiplication(const MSElement& previous, const MSElement& element);
    static std::shared_ptr<MSElement> scanHiddenMultiplicationSign();
};
