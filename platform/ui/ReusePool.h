#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace platform {

// Cells put aside by a list for reuse, by reuse identifier, and the factories that make new
// ones. Cell types name the pool their friend.
template <typename Cell> class ReusePool {
public:
    void registerFactory(const QString& identifier, std::function<Cell*()> factory) {
        factories_.insert(identifier, std::move(factory));
    }

    // A cell put aside (made ready again), else a new one, else none.
    Cell* dequeue(const QString& identifier) {
        QList<Cell*>& pool = pool_[identifier];
        if (!pool.isEmpty()) {
            Cell* cell = pool.takeLast();
            cell->prepareForReuse();
            return cell;
        }
        auto factory = factories_.constFind(identifier);
        if (factory == factories_.constEnd())
            return nullptr;
        Cell* cell = (*factory)();
        if (cell)
            cell->reuseIdentifier_ = identifier;
        return cell;
    }

    // Hides a cell that left the list; one without a reuse identifier goes for good, once the
    // touch that may have led here is over.
    void recycle(Cell* cell) {
        cell->hide();
        if (cell->reuseIdentifier().isEmpty())
            cell->deleteLater();
        else
            pool_[cell->reuseIdentifier()].append(cell);
    }

    // A cell handed out again by the data source leaves the pool.
    void take(Cell* cell) {
        for (auto [identifier, pool] : pool_.asKeyValueRange())
            pool.removeAll(cell);
    }

private:
    QHash<QString, QList<Cell*>> pool_;
    QHash<QString, std::function<Cell*()>> factories_;
};

} // namespace platform
