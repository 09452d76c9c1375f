#pragma once

#include "engine/MSConstant.h"
#include "engine/MSOperator.h"

#include <QHash>
#include <QStringList>
#include <QVarLengthArray>
#include <bitset>
#include <functional>
#include <memory>
#include <optional>

class JSContext;

// The engine's one vocabulary: operator and constant prototypes, the rules that choose between
// operators spelled alike, and whether names, shown names or both are matched.
class MSElementTable {
public:
    using OperatorTable = QHash<QString, std::shared_ptr<MSOperator>>;
    using ConstantTable = QHash<QString, std::shared_ptr<MSConstant>>;
    // (candidates sorted by level, index of the piece, elements accepted so far, all pieces)
    // -> the chosen element, or none when the rule cannot decide.
    using ConflictRule = std::function<std::shared_ptr<MSElement>(
        const MSElementList& candidates, qsizetype index, const MSElementList& accepted,
        const QStringList& pieces)>;
    using ConflictTable = QHash<QString, ConflictRule>;

    enum OperatorSearchType : qint32 { SearchByName = 1, SearchByShowName = 2 };
    using Candidates = QVarLengthArray<std::shared_ptr<MSElement>, 4>;

    static MSElementTable& defaultTable();
    MSElementTable(const MSElementTable&) = delete;
    MSElementTable& operator=(const MSElementTable&) = delete;

    // New elements for one piece of text; never empty.
    MSElementList elementsParluneFromString(const QString& piece);
    // The same lookup into a list that needs no allocation for the usual one or two elements.
    void candidatesFromString(const QString& piece, Candidates& candidates);

    void setParluneElement(const std::shared_ptr<MSElement>& element);
    void removeParluneElement(const std::shared_ptr<MSElement>& element);
    void handleParluneConflictOperator(const QString& name, ConflictRule rule);
    void setDefauleOperatorTable();
    void setDefauleConstantTable();
    void setDefauleConflictOperator();
    static void setDefaultJSFuncTransferOp(const std::shared_ptr<MSOperator>& op);
    // The built-in operator of a default row, whatever the table holds now; archives restore
    // closures from it.
    static std::shared_ptr<const MSOperator> builtInOperator(const QString& uuid);
    static std::shared_ptr<MSElement> minusConflictRule(const MSElementList& candidates,
                                                        qsizetype index,
                                                        const MSElementList& accepted,
                                                        const QStringList& pieces);

    qint32 operatorSearchType() const { return operatorSearchType_; }
    void setOperatorSearchType(qint32 type) {
        operatorSearchType_ = type;
        ++rulesGeneration_;
    }
    // Each map is filled with its defaults when it is read while unset.
    const OperatorTable& operatorTable();
    void setOperatorTable(std::optional<OperatorTable> table);
    const ConstantTable& constantTable();
    void setConstantTable(std::optional<ConstantTable> table);
    const ConflictTable& conflictOperatorDict();
    void setConflictOperatorDict(std::optional<ConflictTable> table);
    // The script route's one context, made on first request and kept for the whole process;
    // lines that never use the script route never make it.
    JSContext& jsContext();

    // Changes whenever a lookup may answer differently: after a change of the maps, of an
    // element's name, of the conflict rules or of the search type.
    quint64 lookupGeneration() const {
        return tableGeneration_ + rulesGeneration_ + MSElement::namingGeneration();
    }
    // Whether every conflict rule decides from the elements before its piece alone, as the
    // built-in rule does.
    bool conflictRulesLookBackOnly();
    // False when no joining name can occur in the text.
    bool mayContainJoiningName(QStringView text);

    QString description();
    QString debugDescription() { return description(); }

    // Conflict rules are archived by name and read back from the rules this table holds.
    void encodeWithCoder(QVariantMap& coder);
    static MSElementTable& initWithCoder(const QVariantMap& coder);

private:
    friend class MSScaner;

    MSElementTable();

    // Lookups by name built from the maps, rebuilt after any change of the maps or of a name.
    struct Index {
        QHash<QString, QList<std::shared_ptr<MSOperator>>> operatorsByName;
        QHash<QString, QList<std::shared_ptr<MSOperator>>> operatorsByShowName;
        QHash<QString, QList<std::shared_ptr<MSConstant>>> constantsByName;
        QHash<QString, QList<std::shared_ptr<MSConstant>>> constantsByShowName;
        QStringList joiningNames;
        std::bitset<65536> joiningInitials;
    };
    const Index& index();
    void tableChanged() { ++tableGeneration_; }
    template <class Map> const Map& filled(std::optional<Map>& map, void (MSElementTable::*fill)());

    // Names of functions, then of constants, that pieces may be re-joined into.
    const QStringList& joiningNames() { return index().joiningNames; }

    qint32 operatorSearchType_ = 0;
    std::optional<OperatorTable> operatorTable_;
    std::optional<ConstantTable> constantTable_;
    std::optional<ConflictTable> conflictOperatorDict_;
    // Never destroyed: JavaScriptCore's virtual machine is not taken down while the process
    // exits.
    JSContext* jsContext_ = nullptr;

    Index index_;
    quint64 tableGeneration_ = 0;
    quint64 rulesGeneration_ = 0;
    std::optional<std::pair<quint64, quint64>> indexGenerations_;
};
