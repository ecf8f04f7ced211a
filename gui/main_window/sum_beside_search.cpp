#include "gui/main_window/sum_beside_search.h"

#include <QPromise>
#include <QThreadPool>

#include <exception>

TSumBesideSearch::TSumBesideSearch(QObject* parent) : QObject(parent) {}

TSumBesideSearch::~TSumBesideSearch() = default;

void TSumBesideSearch::Start(const std::string& file) {
    file_ = file;
    // A watcher of its own for each search: dropping the older one drops its result.
    watcher_ = std::make_unique<QFutureWatcher<TSumBesideFile>>();
    QFutureWatcher<TSumBesideFile>* watcher = watcher_.get();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const TSumBesideFile sums = watcher->result();
        // Done with; what the receiver does next may start or cancel another search.
        watcher_.release()->deleteLater();
        emit found(file_, sums);
    });
    auto promise = std::make_shared<QPromise<TSumBesideFile>>();
    watcher->setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, file] {
        promise->start();
        TSumBesideFile sums;
        try {
            sums = SumBesideFile(file);
        } catch (const std::exception&) {
            // A search that fails, for want of memory say, offers nothing.
        }
        promise->addResult(std::move(sums));
        promise->finish();
    });
}

void TSumBesideSearch::Cancel() {
    watcher_.reset();
}
