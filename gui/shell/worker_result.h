#pragma once
// Work run on a worker thread whose result is handed back on the window's thread, so
// that the window goes on answering meanwhile. A newer start supersedes an older one,
// and a drop forgets the work under way: its result is never handed back.

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

template <class TResult> class TWorkerResult {
public:
    // done gets work's result on context's thread; work that throws gives TResult{}.
    void Start(QObject* context, std::function<TResult()> work, std::function<void(TResult)> done) {
        // A watcher of its own for each start: dropping the older one drops its result.
        watcher_ = std::make_unique<QFutureWatcher<TResult>>();
        QFutureWatcher<TResult>* watcher = watcher_.get();
        QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                         [this, watcher, done = std::move(done)] {
                             TResult result = watcher->result();
                             // Done with; done may start or drop another.
                             watcher_.release()->deleteLater();
                             done(std::move(result));
                         });
        auto promise = std::make_shared<QPromise<TResult>>();
        watcher->setFuture(promise->future());
        QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
            promise->start();
            TResult result{};
            try {
                result = work();
            } catch (const std::exception&) {
                // Work that fails, for want of memory say, gives nothing.
            }
            promise->addResult(std::move(result));
            promise->finish();
        });
    }

    void Drop() { watcher_.reset(); }

private:
    std::unique_ptr<QFutureWatcher<TResult>> watcher_;
};
