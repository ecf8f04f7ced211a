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

TVerifyListModel::TVerifyListModel(const TImageList& images, QObject* parent)
    : QAbstractListModel(parent), images_{images.Image(0), images.Image(1)} {}

void TVerifyListModel::Clear() {
    beginResetModel();
    rows_.clear();
    rows_.shrink_to_fit();
    blocks_.clear();
    blocks_.shrink_to_fit();
    shown_ = 0;
    failures_ = 0;
    endResetModel();
}

void TVerifyListModel::Add(std::string_view listedName, bool nameCut, TEntryOutcome outcome,
                           TChecksumAlgorithm algorithm) {
    // No file name comes near this length; the row shows what fits.
    listedName = listedName.substr(0, INT32_MAX);
    if (blocks_.empty() || blocks_.back().size - blocks_.back().used < listedName.size()) {
        const std::size_t size = std::max(kBlockSize, listedName.size());
        blocks_.push_back({std::make_unique<char[]>(size), size, 0});
    }
    TBlock& block = blocks_.back();
    std::copy(listedName.begin(), listedName.end(), block.bytes.get() + block.used);
    rows_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1),
                     static_cast<std::uint32_t>(block.used),
                     static_cast<std::uint32_t>(listedName.size()), nameCut, outcome, algorithm});
    block.used += listedName.size();
    if (outcome != TEntryOutcome::Matched)
        ++failures_;
}

std::string_view TVerifyListModel::Name(int row) const {
    const TRow& entry = rows_[static_cast<std::size_t>(row)];
    return {blocks_[entry.block].bytes.get() + entry.offset, entry.length};
}

void TVerifyListModel::Publish() {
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
    if (!index.isValid() || index.column() != 0 || static_cast<std::size_t>(index.row()) >= shown_)
        return {};
    const TRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return Caption(index.row());
    case Qt::DecorationRole:
        return images_[row.outcome == TEntryOutcome::Matched ? 1 : 0];
    case Qt::ToolTipRole:
        // The whole name, which the column may cut short, wrapped where it is too long.
        return WrappableText(Caption(index.row())) + QLatin1Char('\n') + RowText(row);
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
    if (rows_[static_cast<std::size_t>(row)].nameCut)
        caption += QChar(0x2026); // "…"
    return caption;
}

QString TVerifyListModel::RowText(const TRow& row) const {
    return RowOutcomeText(row.outcome, row.algorithm, md5List_);
}

bool TVerifyListModel::Failed(int row) const {
    return rows_[static_cast<std::size_t>(row)].outcome != TEntryOutcome::Matched;
}

int TVerifyListModel::NextFailure(int from, int step) const {
    const auto count = static_cast<qint64>(shown_);
    if (failures_ == 0 || count == 0)
        return -1;
    // Each shown row once, beginning with the one after from, round the end.
    qint64 row = from;
    for (qint64 looked = 0; looked < count; ++looked) {
        row = ((row + step) % count + count) % count;
        if (Failed(static_cast<int>(row)))
            return static_cast<int>(row);
    }
    return -1;
}

QString TVerifyListModel::ResultLine(int row) const {
    return Caption(row) + QStringLiteral(": ") + RowText(rows_[static_cast<std::size_t>(row)]);
}

std::string TVerifyListModel::ResultsFileText() const {
    std::string text;
    for (std::size_t row = 0; row < shown_; ++row) {
        text += EscapedName(Name(static_cast<int>(row)));
        if (rows_[row].nameCut)
            text += "\xE2\x80\xA6"; // "…" in UTF-8, as the row shows it
        text += ": ";
        text += RowText(rows_[row]).toStdString();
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
    if (outcome == TEntryOutcome::NotAChecksumLine)
        return md5List ? OutcomeText(outcome) : QStringLiteral("Not a checksum line");
    if (algorithm == TChecksumAlgorithm::MD5)
        return OutcomeText(outcome);
    const std::string_view name = AlgorithmName(algorithm);
    return OutcomeText(outcome) + QStringLiteral(" (") +
           QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) + QLatin1Char(')');
}
