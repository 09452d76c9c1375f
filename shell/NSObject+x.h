#pragma once

#include <QString>

#include <functional>

// Dispatch helpers available to every object; the receiver plays no part, so the category
// becomes a namespace of free functions. The main queue is the shared scheduler's; the
// default-priority global queue is Qt's global thread pool.
namespace NSObject {

using Task = std::function<void()>;

// On the main thread: runs the work at once. Elsewhere: runs it on the main thread and waits
// for it, so the caller must not hold the main thread waiting on itself.
void dispatch_main_sync_safe(const Task& block);

void asyncTask(Task block);
// Queued behind the current work: on the main queue from the main thread, on the global pool
// from any other thread.
void syncTask(Task block);
void syncTaskOnMain(Task block);

// The same after a delay in seconds (truncated to whole nanoseconds); the delay is kept by the
// main queue's clock.
void asyncTask(Task block, double seconds);
void syncTask(Task block, double seconds);
void syncTaskOnMain(Task block, double seconds);

// Runs the work on the global pool, then its completion on the main queue.
void asyncTask(Task block, Task returnOnMain);

// Runs the work once per installation and key: unless the standard user defaults hold true
// under the key, runs it, then stores true there and writes the store to disk.
void execOnceOnKey(const QString& key, const Task& block);

} // namespace NSObject
