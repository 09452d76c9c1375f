#pragma once

#include "platform/services/SimulatedAdBehaviour.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace platform {

// A simulated ad as drawn on screen: a coloured panel labelled as a test ad of its network and
// kind. A click on it (outside any button it holds) is reported through `onClick`. Every such
// view is known, so the ads on screen can be listed.
class SimulatedAdView : public QWidget {
public:
    struct OnScreen {
        AdNetwork network;
        AdKind kind;
    };

    SimulatedAdView(AdNetwork network, AdKind kind, QWidget* parent = nullptr);
    ~SimulatedAdView() override;

    AdNetwork network() const { return network_; }
    // "Test ad · Tencent interstitial"
    QString caption() const;

    void setOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

    // The simulated ads visible in a shown window, oldest first.
    static QList<OnScreen> adsOnScreen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AdNetwork network_;
    AdKind kind_;
    std::function<void()> onClick_;
};

} // namespace platform
