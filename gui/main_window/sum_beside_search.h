#pragma once
// The search for a sum beside the first file of the first tab, on a worker thread, so
// that a folder crowded with lists never holds up the window. A newer search supersedes
// an older one, whose result is dropped.

#include "checksum_list/sum_beside_file.h"

#include <QFutureWatcher>
#include <QObject>

#include <memory>
#include <string>

class TSumBesideSearch : public QObject {
    Q_OBJECT
public:
    explicit TSumBesideSearch(QObject* parent);
    ~TSumBesideSearch() override;

    // Looks beside file (bytes); found follows on the window's thread.
    void Start(const std::string& file);
    // Drops the result of the search under way, if any.
    void Cancel();

signals:
    void found(const std::string& file, const TSumBesideFile& sums);

private:
    std::string file_;
    std::unique_ptr<QFutureWatcher<TSumBesideFile>> watcher_;
};
