#pragma once

#include <QtGlobal>

// Counts the calculations finished in this launch and decides when an idle calculator screen
// may ask for a store rating: after more than two calculations, once per launch. Nothing is
// stored, so every launch starts afresh.
class QVRateForAskManager {
public:
    static QVRateForAskManager& shareInstance();

    bool shouldAskForRate() const;

    qint64 calculationCount() const { return calculationCount_; }
    void setCalculationCount(qint64 count) { calculationCount_ = count; }
    bool haveAskForRate() const { return haveAskForRate_; }
    void setHaveAskForRate(bool asked) { haveAskForRate_ = asked; }

private:
    bool haveAskForRate_ = false;
    qint64 calculationCount_ = 0;
};
