#pragma once

#include "platform/services/SimulatedAdBehaviour.h"

#include <QList>
#include <QString>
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
        QString variant; // empty for an ad that comes in one form only
        bool muted = false;
    };

    // The two forms of a Tencent interstitial.
    static constexpr char kFullScreenVariant[] = "fullScreen";
    static constexpr char kOrdinaryVariant[] = "ordinary";

    SimulatedAdView(AdNetwork network, AdKind kind, QWidget* parent = nullptr);
    ~SimulatedAdView() override;

    AdNetwork network() const { return network_; }
    void setVariant(const QString& variant);
    void setMuted(bool muted);
    // "Test ad · Tencent interstitial", followed by " · full screen" or " · ordinary" for an ad
    // of two forms and " · muted" for a muted one.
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
    QString variant_;
    bool muted_ = false;
    std::function<void()> onClick_;
};

} // namespace platform
