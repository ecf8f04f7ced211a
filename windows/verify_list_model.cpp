/*
 * Keeps a list of checksum results for Qt views, with the name bytes packed into large shared
 * blocks and each row holding only a position, a length and its outcome. Add stores rows without
 * telling the views; they appear when Publish raises shown_, the count that rowCount and data go
 * by. Clear drops everything under a model reset. The text functions at the end word each row's
 * outcome.
 */
#include "windows/verify_list_model.h"

#include "windows/image_list.h"
#include "windows/visible_text.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;

} // namespace

TVerifyListModel::TVerifyListModel(const TImageList& images, QObject* parent)
    : QAbstractListModel(parent), images_{images.Image(0), images.Image(1)} {}

// Rows and blocks must go together, since each row refers to a block by index; the reset makes
// views drop their old indexes.
void TVerifyListModel::Clear() {
    beginResetModel();
    rows_.clear();
    rows_.shrink_to_fit();
    blocks_.clear();
    blocks_.shrink_to_fit();
    shown_ = 0;
    endResetModel();
}

void TVerifyListModel::Add(std::string_view listedName, bool nameCut, TEntryOutcome outcome,
                           TChecksumAlgorithm algorithm) {
    // No file name comes near this length; the row shows what fits.
    listedName = listedName.substr(0, INT32_MAX);
    // A name is never split: if the last block has 10 bytes left and the name needs 12, those 10
    // stay unused and a new block starts. A name longer than kBlockSize gets a block of exactly
    // its own size.
    if (blocks_.empty() || blocks_.back().size - blocks_.back().used < listedName.size()) {
        const std::size_t size = std::max(kBlockSize, listedName.size());
        blocks_.push_back({std::make_unique<char[]>(size), size, 0});
    }
    TBlock& block = blocks_.back();
    std::copy(listedName.begin(), listedName.end(), block.bytes.get() + block.used);
    // The offset must be recorded before used grows, as it marks where this name begins.
    rows_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1),
                     static_cast<std::uint32_t>(block.used),
                     static_cast<std::uint32_t>(listedName.size()), nameCut, outcome, algorithm});
    block.used += listedName.size();
}

std::string_view TVerifyListModel::Name(int row) const {
    const TRow& entry = rows_[static_cast<std::size_t>(row)];
    return {blocks_[entry.block].bytes.get() + entry.offset, entry.length};
}

void TVerifyListModel::Publish() {
    // With nothing new, the inclusive range below would end before it starts. With 3 rows shown
    // and 5 stored, it announces rows 3 to 4.
    if (shown_ == rows_.size())
        return;
    beginInsertRows(QModelIndex(), static_cast<int>(shown_), static_cast<int>(rows_.size()) - 1);
    shown_ = rows_.size();
    endInsertRows();
}

int TVerifyListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_);
}

QVariant TVerifyListModel::data(const QModelIndex& index, int role) const {
    // Tests against shown_, not rows_.size(), so rows added but not yet published stay hidden.
    if (!index.isValid() || index.column() != 0 || static_cast<std::size_t>(index.row()) >= shown_)
        return {};
    const TRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole: {
        // Names are bytes; bytes that are not UTF-8 show as replacement characters.
        const std::string_view name = Name(index.row());
        QString caption =
            VisibleText(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        if (row.nameCut)
            caption += QChar(0x2026); // "…"
        return caption;
    }
    case Qt::DecorationRole:
        // Image 1 marks a match; every other outcome shares image 0.
        return images_[row.outcome == TEntryOutcome::Matched ? 1 : 0];
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return RowOutcomeText(row.outcome, row.algorithm, md5List_);
    default:
        return {};
    }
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
    case TEntryOutcome::NotMD5Line:
        return QStringLiteral("Not an MD5 line");
    }
    return {};
}

QString RowOutcomeText(TEntryOutcome outcome, TChecksumAlgorithm algorithm, bool md5List) {
    // Handled before the algorithm is looked at, so such a line never gets an algorithm suffix.
    if (outcome == TEntryOutcome::NotMD5Line)
        return md5List ? OutcomeText(outcome) : QStringLiteral("Not a checksum line");
    if (algorithm == TChecksumAlgorithm::MD5)
        return OutcomeText(outcome);
    // Other algorithms are named after the outcome, as in "OK (name)"; MD5 rows carry the plain
    // text.
    const std::string_view name = AlgorithmName(algorithm);
    return OutcomeText(outcome) + QStringLiteral(" (") +
           QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) + QLatin1Char(')');
}
