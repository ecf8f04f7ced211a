#pragma once
// The rows of the verification list: the listed name and what became of the entry.
// Rows are collected as they are verified and shown in batches, so that the view is
// told about new rows only at the rate a person can see them.

#include "checksum_list/verify_entry.h"

#include <QAbstractListModel>
#include <QPixmap>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class TImageList;

class TVerifyListModel : public QAbstractListModel {
    Q_OBJECT
public:
    TVerifyListModel(const TImageList& images, QObject* parent);

    // Removes every row, shown or waiting.
    void Clear();
    // Adds a row at the end; it shows at the next Publish(). nameCut: listedName is only
    // the start of the name, and the row shows that it goes on; algorithm: the listed sum's;
    // line: the entry's line in the list, which names a row without a name where it is
    // copied, saved or read out ("line 7: Not an MD5 line").
    void Add(std::string_view listedName, bool nameCut, TEntryOutcome outcome,
             TChecksumAlgorithm algorithm = TChecksumAlgorithm::MD5, std::uint64_t line = 0);
    // Whether the rows come from an MD5 list, whose lines that are no checksum lines keep
    // the words "Not an MD5 line"; in lists of other sums they are "Not a checksum line".
    void SetMD5List(bool md5List) { md5List_ = md5List; }
    // Shows the rows added since the last call, in one batch.
    void Publish();
    // Shows only the rows that failed, in list order, or every row again; the rows waiting
    // for Publish() follow the choice when they show.
    void ShowOnlyFailures(bool only);
    bool OnlyFailures() const { return onlyFailures_; }
    // The row of the model that shows the row added as listRow, or -1 when it is hidden or
    // still waiting, and the other way round.
    int RowOf(int listRow) const;
    int ListRowOf(int row) const;

    // Below, rows are the rows of the model, as the view shows them.
    // The listed name of a row, bytes.
    std::string_view Name(int row) const;
    // Rows added that failed, shown or waiting.
    int Failures() const { return failures_; }
    bool Failed(int row) const;
    // The shown row that failed after (step 1) or before (step -1) row from, going round
    // the list's end; from may be -1 or the row count. -1 when no shown row failed.
    int NextFailure(int from, int step) const;
    // A row as one line of text, "name: result", the name as shown; a row without a name is
    // named by its line in the list, "line 7: Not an MD5 line".
    QString ResultLine(int row) const;
    // Every shown row, one line each in list order, "name: result" followed by a line
    // feed; the names byte for byte, escaped as md5sum escapes them where they hold a
    // backslash, CR or LF; a row without a name as ResultLine names it.
    std::string ResultsFileText() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Millions of rows are kept compactly: names packed one after another in large
    // blocks, each row naming its block, place and length. Neither container ever
    // moves what it holds, so growing never needs the old and the new copy at once.
    struct TRow {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t length : 31;
        std::uint32_t nameCut : 1;
        TEntryOutcome outcome;
        TChecksumAlgorithm algorithm;
    };
    struct TBlock {
        std::unique_ptr<char[]> bytes;
        std::size_t size;
        std::size_t used;
    };

    // Shared copies of the two pictures: the view may still ask while the window,
    // which owns the image list, is being destroyed.
    std::array<QPixmap, 2> images_;
    std::deque<TRow> rows_;
    std::vector<TBlock> blocks_;
    std::size_t shown_ = 0; // rows_[0, shown_) are published
    bool md5List_ = true;
    int failures_ = 0;
    // The lines in the list of the rows without a name, by row added, in order: the only
    // rows whose line is kept.
    std::vector<std::pair<std::size_t, std::uint64_t>> linesOfUnnamed_;
    // While only failures show: the rows added that the model shows, in order.
    bool onlyFailures_ = false;
    std::vector<std::size_t> failedShown_;

    const TRow& At(int row) const { return rows_[static_cast<std::size_t>(ListRowOf(row))]; }
    QString Caption(int row) const;
    // The row's result in words, with the algorithm where it is not MD5.
    QString RowText(const TRow& row) const;
    // "line 7: " for a row without a name; empty for any other.
    QString LineOfUnnamed(int row) const;
    // The published rows from first on that failed, added to failedShown_.
    void CollectFailures(std::size_t first);
};

// The words for an outcome: "OK", "Different sum", "File not found", "Cannot read",
// "Not an MD5 line".
QString OutcomeText(TEntryOutcome outcome);

// The words for a row: those of its outcome, followed by the algorithm's name in brackets
// for a sum other than MD5 ("OK (SHA-256)"); a line of a list other than an MD5 list that
// is no checksum line is "Not a checksum line".
QString RowOutcomeText(TEntryOutcome outcome, TChecksumAlgorithm algorithm, bool md5List);
