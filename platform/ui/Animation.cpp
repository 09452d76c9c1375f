/*
 * Moves the opacity or geometry of widgets over time, with a scheduler deadline and not the Qt
 * animation deciding the outcome. While animate() runs its callback, current points to a
 * transaction that collects the changes made by setAlpha() and setFrame(); the deadline later
 * stops each motion, sets its end value and calls the completion. What has to outlast a
 * transaction is kept in dynamic properties of the view, such as a generation counter per
 * property. Since current is a plain global and widgets are touched, all of it belongs on the GUI
 * thread.
 */
#include "platform/ui/Animation.h"

#include "platform/foundation/Scheduler.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>
#include <vector>

namespace platform {

namespace {

enum class Property { Alpha, Frame };

// The name serves twice: stopMotion() finds running motions by it, and generationKey() builds the
// counter's key from it.
const char* name(Property property) {
    return property == Property::Alpha ? "platform-animation-alpha" : "platform-animation-frame";
}

QByteArray generationKey(Property property) {
    return QByteArray("_platform_generation_") + name(property);
}

// Each change of a property bumps its generation, so a deadline of an older animation can
// tell that a later change has taken the property over.
quint64 bumpGeneration(QWidget* view, Property property) {
    const QByteArray key = generationKey(property);
    // A property never set reads as 0, so the first change gets generation 1.
    const quint64 next = view->property(key).toULongLong() + 1;
    view->setProperty(key, next);
    return next;
}

quint64 generation(const QWidget* view, Property property) {
    return view->property(generationKey(property)).toULongLong();
}

void stopMotion(QWidget* view, Property property) {
    // This relies on change() making the view the parent of every motion, including an opacity
    // motion whose target is the effect.
    const auto motions = view->findChildren<QPropertyAnimation*>(
        QString::fromLatin1(name(property)), Qt::FindDirectChildrenOnly);
    for (QPropertyAnimation* motion : motions) {
        motion->stop();
        delete motion;
    }
}

constexpr const char* kAlphaKey = "_platform_alpha";
constexpr const char* kAlphaBlocksTouchesKey = "_platform_alpha_blocks_touches";

QGraphicsOpacityEffect* opacityEffect(QWidget* view, bool create) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect && create) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    return effect;
}

void applyAlpha(QWidget* view, double alpha) {
    // Stored apart from the effect, because a fully opaque view has no effect to read the value
    // from.
    view->setProperty(kAlphaKey, alpha);
    if (alpha >= 1.0) {
        // Removing the effect also deletes it, so a motion that targets it has to be stopped
        // first, as both callers of apply() do. An opaque view is then drawn directly again,
        // without the detour through an effect.
        if (opacityEffect(view, false))
            view->setGraphicsEffect(nullptr);
    } else {
        opacityEffect(view, true)->setOpacity(alpha);
    }
    // A view that cannot be seen does not take touches, as with a hidden one.
    const bool transparent = alpha < 0.01;
    // The mark tells whether the attribute was set here. A view that already let the mouse through
    // for another reason keeps doing so when it becomes visible again.
    const bool ours = view->property(kAlphaBlocksTouchesKey).toBool();
    if (transparent && !view->testAttribute(Qt::WA_TransparentForMouseEvents)) {
        view->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        view->setProperty(kAlphaBlocksTouchesKey, true);
    } else if (!transparent && ours) {
        view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        view->setProperty(kAlphaBlocksTouchesKey, false);
    }
}

void apply(QWidget* view, Property property, const QVariant& value) {
    if (property == Property::Alpha)
        applyAlpha(view, value.toDouble());
    else
        view->setGeometry(value.toRect());
}

struct Change {
    QPointer<QWidget> view;
    Property property;
    QVariant to;
    quint64 generation = 0;
};

struct Transaction {
    double seconds = 0;
    std::vector<Change> changes;
};

Transaction* current = nullptr;

void change(QWidget* view, Property property, const QVariant& to) {
    // The old motion has to go before anything is applied, or its next frame would overwrite the
    // new value.
    stopMotion(view, property);
    const quint64 gen = bumpGeneration(view, property);
    if (!current || current->seconds <= 0) {
        apply(view, property, to);
        // Recorded even though it is already applied, so that the completion of an animation
        // without duration can still tell whether a later change took over.
        if (current)
            current->changes.push_back({view, property, to, gen});
        return;
    }
    current->changes.push_back({view, property, to, gen});
    // In-between frames only; the deadline sets the end value whatever they reached.
    QObject* target = view;
    QByteArray qtProperty = "geometry";
    QVariant from = view->geometry();
    if (property == Property::Alpha) {
        // The start is read before the stored alpha becomes the target, or the motion would run
        // from the target to itself. From here on alpha() answers the end value, not what is on
        // screen.
        from = Animation::alpha(view);
        view->setProperty(kAlphaKey, to);
        target = opacityEffect(view, true);
        // A new opacity effect begins at 0.7, not 1, so it is set to the start value before it can
        // be painted.
        qobject_cast<QGraphicsOpacityEffect*>(target)->setOpacity(from.toDouble());
        qtProperty = "opacity";
    }
    auto* motion = new QPropertyAnimation(target, qtProperty, view);
    motion->setObjectName(QString::fromLatin1(name(property)));
    motion->setDuration(static_cast<int>(current->seconds * 1000));
    motion->setStartValue(from);
    motion->setEndValue(to);
    motion->start();
}

} // namespace

void Animation::animate(double seconds, const std::function<void()>& animations,
                        std::function<void(bool)> completion) {
    Transaction transaction{seconds, {}};
    // Restoring the outer transaction afterwards lets animate() be called inside another one; each
    // collects only its own changes.
    Transaction* outer = current;
    current = &transaction;
    animations();
    current = outer;
    Scheduler::shared().runAfter(
        seconds > 0 ? seconds : 0,
        [changes = std::move(transaction.changes), completion = std::move(completion)] {
            bool finished = true;
            for (const Change& c : changes) {
                // A view destroyed in the meantime is skipped and does not make the animation
                // count as unfinished.
                if (!c.view)
                    continue;
                // A later change of the same property owns the view now, so neither its motion nor
                // its value is touched. A change made outside animate() counts as well.
                if (generation(c.view, c.property) != c.generation) {
                    finished = false;
                    continue;
                }
                stopMotion(c.view, c.property);
                apply(c.view, c.property, c.to);
            }
            if (completion)
                completion(finished);
        });
}

void Animation::setAlpha(QWidget* view, double alpha) {
    change(view, Property::Alpha, qBound(0.0, alpha, 1.0));
}

double Animation::alpha(const QWidget* view) {
    const QVariant stored = view->property(kAlphaKey);
    // A view whose alpha was never set is opaque.
    return stored.isValid() ? stored.toDouble() : 1.0;
}

void Animation::setFrame(QWidget* view, const QRect& frame) {
    change(view, Property::Frame, frame);
}

} // namespace platform
