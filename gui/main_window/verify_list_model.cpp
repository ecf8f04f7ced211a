/*
 * Stores verified rows as they arrive and reveals them to the view in batches. Add appends to
 * rows_ and blocks_ without a signal; Publish then moves shown_ up to the number stored and
 * announces the difference. While only failures show, failedShown_ maps each model row to its
 * place in rows_, and At and ListRowOf do that translation for the accessors. Whatever changes the
 * visible row count must happen between the matching begin and end calls, as views rely on
 * rowCount() agreeing with them.
 */
#include "gui/main_window/verify_list_model.h"

#include "checksum_list/name_escapes.h"
#include "gui/text/visible_text.h"
#include "gui/text/wrappable_text.h"
#include "gui/widgets/image_list.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;

} // namespace

// Picture 0 goes with a failed row and picture 1 with a matched one, as data() picks them.
TVerifyListModel::TVerifyListModel(const TImageList& images, QObject* parent)
    : QAbstractListModel(parent), images_{images.Image(0), images.Image(1)} {}

// Drops the rows but keeps the settings: the failures filter and the MD5 wording outlast it. Views
// returned by Name() are invalid afterwards.
void TVerifyListModel::Clear() {
    beginResetModel();
    rows_.clear();
    rows_.shrink_to_fit();
    blocks_.clear();
    blocks_.shrink_to_fit();
    shown_ = 0;
    failures_ = 0;
    linesOfUnnamed_.clear();
    linesOfUnnamed_.shrink_to_fit();
    failedShown_.clear();
    failedShown_.shrink_to_fit();
    endResetModel();
}

void TVerifyListModel::Add(std::string_view listedName, bool nameCut, TEntryOutcome outcome,
                           TChecksumAlgorithm algorithm, std::uint64_t line) {
    // No file name comes near this length; the row shows what fits.
    listedName = listedName.substr(0, INT32_MAX);
    // A name never straddles two blocks: with 100 bytes left, one of 120 starts a new block and
    // the 100 stay unused. A name longer than kBlockSize gets a block of exactly its own size. The
    // first row makes a block even if its name is empty, so back() below is valid.
    if (blocks_.empty() || blocks_.back().size - blocks_.back().used < listedName.size()) {
        const std::size_t size = std::max(kBlockSize, listedName.size());
        blocks_.push_back({std::make_unique<char[]>(size), size, 0});
    }
    TBlock& block = blocks_.back();
    std::copy(listedName.begin(), listedName.end(), block.bytes.get() + block.used);
    // The cut to INT32_MAX above makes the length fit its 31 bits, and keeps block sizes, and so
    // offsets, within 32 bits.
    rows_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1),
                     static_cast<std::uint32_t>(block.used),
                     static_cast<std::uint32_t>(listedName.size()), nameCut, outcome, algorithm});
    block.used += listedName.size();
    if (outcome != TEntryOutcome::Matched)
        ++failures_;
    // Rows are only appended, so these pairs stay sorted by row, which the binary search in
    // LineOfUnnamed needs.
    if (listedName.empty() && !nameCut)
        linesOfUnnamed_.emplace_back(rows_.size() - 1, line);
}

// The view points into the block, whose bytes stay in place when blocks_ grows, so it holds until
// Clear().
std::string_view TVerifyListModel::Name(int row) const {
    const TRow& entry = At(row);
    return {blocks_[entry.block].bytes.get() + entry.offset, entry.length};
}

void TVerifyListModel::Publish() {
    if (shown_ == rows_.size())
        return;
    const std::size_t first = shown_;
    if (!onlyFailures_) {
        // The last row is inclusive: with 10 rows shown and 14 stored, rows 10 to 13 are
        // announced.
        beginInsertRows(QModelIndex(), static_cast<int>(first), static_cast<int>(rows_.size()) - 1);
        shown_ = rows_.size();
        endInsertRows();
        return;
    }
    // Counted ahead because beginInsertRows needs the range before failedShown_ grows.
    const auto failed =
        std::count_if(rows_.begin() + static_cast<std::ptrdiff_t>(first), rows_.end(),
                      [](const TRow& row) { return row.outcome != TEntryOutcome::Matched; });
    const auto before = static_cast<int>(failedShown_.size());
    if (failed > 0)
        beginInsertRows(QModelIndex(), before, before + static_cast<int>(failed) - 1);
    // Moves up even when no new row failed, so that the next call does not look at these rows
    // again. It must come before CollectFailures, which reads up to shown_.
    shown_ = rows_.size();
    CollectFailures(first);
    if (failed > 0)
        endInsertRows();
}

void TVerifyListModel::CollectFailures(std::size_t first) {
    for (std::size_t row = first; row < shown_; ++row)
        if (rows_[row].outcome != TEntryOutcome::Matched)
            failedShown_.push_back(row);
}

void TVerifyListModel::ShowOnlyFailures(bool only) {
    if (only == onlyFailures_)
        return;
    beginResetModel();
    onlyFailures_ = only;
    failedShown_.clear();
    failedShown_.shrink_to_fit();
    if (only)
        CollectFailures(0);
    endResetModel();
}

// The row must be one the model shows; nothing is checked here.
int TVerifyListModel::ListRowOf(int row) const {
    return onlyFailures_ ? static_cast<int>(failedShown_[static_cast<std::size_t>(row)]) : row;
}

int TVerifyListModel::RowOf(int listRow) const {
    const auto wanted = static_cast<std::size_t>(listRow);
    if (!onlyFailures_)
        return listRow >= 0 && wanted < shown_ ? listRow : -1;
    // failedShown_ is in rising order, so a binary search will do: with {2, 5, 9}, list row 5 is
    // at row 1, while 4 is not found and gives -1.
    const auto found = std::lower_bound(failedShown_.begin(), failedShown_.end(), wanted);
    return found != failedShown_.end() && *found == wanted
               ? static_cast<int>(found - failedShown_.begin())
               : -1;
}

int TVerifyListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: no row has children.
    if (parent.isValid())
        return 0;
    return static_cast<int>(onlyFailures_ ? failedShown_.size() : shown_);
}

QVariant TVerifyListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() != 0 || index.row() >= rowCount())
        return {};
    const TRow& row = At(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return Caption(index.row());
    case Qt::DecorationRole:
        return images_[row.outcome == TEntryOutcome::Matched ? 1 : 0];
    case Qt::ToolTipRole:
        // The whole name, which the column may cut short, wrapped where it is too long.
        return WrappableText(Caption(index.row())) + QLatin1Char('\n') + RowText(row);
    // Nothing is returned for a named row, for which Qt's accessibility falls back on the display
    // text.
    case Qt::AccessibleTextRole:
        // A row without a name is read out by its line.
        return LineOfUnnamed(index.row()).isEmpty() ? QVariant() : ResultLine(index.row());
    case Qt::AccessibleDescriptionRole:
        return RowText(row);
    default:
        return {};
    }
}

// Names are bytes; bytes that are not UTF-8 show as replacement characters.
QString TVerifyListModel::Caption(int row) const {
    const std::string_view name = Name(row);
    QString caption =
        VisibleText(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (At(row).nameCut)
        caption += QChar(0x2026); // "…"
    return caption;
}

QString TVerifyListModel::LineOfUnnamed(int row) const {
    const auto listRow = static_cast<std::size_t>(ListRowOf(row));
    // Looked up by the row's place among all rows added, so the answer is the same with the filter
    // on or off.
    const auto found = std::lower_bound(
        linesOfUnnamed_.begin(), linesOfUnnamed_.end(), listRow,
        [](const auto& unnamed, std::size_t wanted) { return unnamed.first < wanted; });
    if (found == linesOfUnnamed_.end() || found->first != listRow)
        return {};
    return QStringLiteral("line %1").arg(found->second);
}

QString TVerifyListModel::RowText(const TRow& row) const {
    return RowOutcomeText(row.outcome, row.algorithm, md5List_);
}

bool TVerifyListModel::Failed(int row) const {
    return At(row).outcome != TEntryOutcome::Matched;
}

int TVerifyListModel::NextFailure(int from, int step) const {
    const auto count = static_cast<qint64>(rowCount());
    // The counter spares a walk through a long list without failures. It also counts waiting rows,
    // so the loop below may still find none.
    if (failures_ == 0 || count == 0)
        return -1;
    // Each shown row once, beginning with the one after from, round the end.
    qint64 row = from;
    for (qint64 looked = 0; looked < count; ++looked) {
        // The remainder of a negative number is negative in C++, hence the added count: from row 0
        // of 5 going back, -1 becomes 4. The last row looked at is from itself, so a lone failure
        // that is current is found again.
        row = ((row + step) % count + count) % count;
        if (Failed(static_cast<int>(row)))
            return static_cast<int>(row);
    }
    return -1;
}

QString TVerifyListModel::ResultLine(int row) const {
    const QString line = LineOfUnnamed(row);
    return (line.isEmpty() ? Caption(row) : line) + QStringLiteral(": ") + RowText(At(row));
}

std::string TVerifyListModel::ResultsFileText() const {
    std::string text;
    for (int row = 0; row < rowCount(); ++row) {
        const QString line = LineOfUnnamed(row);
        // Takes the raw bytes, not Caption(), whose decoding would replace those that are not
        // UTF-8.
        text += line.isEmpty() ? EscapedName(Name(row)) : line.toStdString();
        if (At(row).nameCut)
            text += "\xE2\x80\xA6"; // "…" in UTF-8, as the row shows it
        text += ": ";
        text += RowText(At(row)).toStdString();
        text += '\n';
    }
    return text;
}

QVariant TVerifyListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("Filename");
    return {};
}

Qt::ItemFlags TVerifyListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString OutcomeText(TEntryOutcome outcome) {
    switch (outcome) {
    case TEntryOutcome::Matched:
        return QStringLiteral("OK");
    case TEntryOutcome::DifferentSum:
        return QStringLiteral("Different sum");
    case TEntryOutcome::FileNotFound:
        return QStringLiteral("File not found");
    case TEntryOutcome::CannotRead:
        return QStringLiteral("Cannot read");
    case TEntryOutcome::NotAChecksumLine:
        return QStringLiteral("Not an MD5 line");
    }
    return {};
}

QString RowOutcomeText(TEntryOutcome outcome, TChecksumAlgorithm algorithm, bool md5List) {
    // Tested first, since such a line has no sum whose algorithm could be named. A differing
    // SHA-256 sum gets past both tests and reads "Different sum (SHA-256)".
    if (outcome == TEntryOutcome::NotAChecksumLine)
        return md5List ? OutcomeText(outcome) : QStringLiteral("Not a checksum line");
    if (algorithm == TChecksumAlgorithm::MD5)
        return OutcomeText(outcome);
    const std::string_view name = AlgorithmName(algorithm);
    return OutcomeText(outcome) + QStringLiteral(" (") +
           QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) + QLatin1Char(')');
}
