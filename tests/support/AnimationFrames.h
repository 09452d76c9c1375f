#pragma once

#include <QAbstractAnimation>
#include <QtGlobal>

// Qt's animations, stepped a frame at a time by the caller instead of by the wall clock, so that
// every run draws the same frames however busy the machine is. Installed for its lifetime.
class AnimationFrames : public QAnimationDriver {
public:
    static constexpr int kFrameMs = 16;

    AnimationFrames() { install(); }
    ~AnimationFrames() override { uninstall(); }

    qint64 elapsed() const override { return elapsed_; }
    void step() {
        elapsed_ += kFrameMs;
        advance();
    }

protected:
    // Qt reads the time from the start of the driver on.
    void start() override {
        elapsed_ = 0;
        QAnimationDriver::start();
    }

private:
    qint64 elapsed_ = 0;
};
