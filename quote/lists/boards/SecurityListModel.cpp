// The all-securities list of the editors, filtered without copying the code table on every key.
#include "quote/lists/boards/SecurityListModel.h"

#include "platform/GbText.h"

namespace velmora {

// Supplies a table view with the securities of a code table, filtered by class and code text. The
// constructor copies code, code text and class once into items_; Filter then only rewrites shown_,
// a list of positions in items_, and the row methods go through it. Names are not copied but
// looked up here each time a cell is drawn, and an unknown code or a missing table gives an empty
// name.
QString SecurityName(const common::ITickerbook* codeTable, std::int64_t code) {
    common::TTickerbookItem item;
    if (codeTable == nullptr || codeTable->IndexOf(code) < 0 || !codeTable->GetItemByInnerCode(item, code)) return {};
    return QString::fromStdString(platform::GbToUtf8(item.name)).trimmed();
}

TSecurityListModel::TSecurityListModel(std::shared_ptr<const common::ITickerbook> codeTable, QObject* parent)
    : QAbstractTableModel(parent), codeTable_(std::move(codeTable)) {
    const int count = codeTable_ ? codeTable_->GetCount() : 0;
    // A negative count cast to size_t would become a huge reservation, so it is raised to 0 first.
    items_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    common::TTickerbookItem item;
    // Items the table fails to deliver are left out, so positions in items_ may differ from those
    // in the code table.
    for (int i = 0; i < count; ++i)
        if (codeTable_->GetItem(i, item)) items_.push_back({item.innerCode, item.code, item.kind});
}

void TSecurityListModel::Filter(const std::string& search, bool stockLike) {
    // The reset makes attached views drop their selection and current index, whose row numbers
    // would otherwise point at other securities.
    beginResetModel();
    shown_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const TItem& item = items_[i];
        if (stockLike && (item.kind < 2 || item.kind > 6)) continue;
        if (!search.empty() && item.codeText.find(search) == std::string::npos) continue;
        shown_.push_back(static_cast<int>(i));
    }
    endResetModel();
}

std::int64_t TSecurityListModel::CodeAt(int row) const {
    if (row < 0 || row >= static_cast<int>(shown_.size())) return -1;
    return items_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])].code;
}

// Searches only the shown rows, so a security that the filter hides gives -1, just like an unknown
// one.
int TSecurityListModel::RowOf(std::int64_t code) const {
    for (std::size_t row = 0; row < shown_.size(); ++row)
        if (items_[static_cast<std::size_t>(shown_[row])].code == code) return static_cast<int>(row);
    return -1;
}

// A valid parent has no children in a flat table, hence 0.
int TSecurityListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int TSecurityListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TSecurityListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(shown_.size())) return {};
    const TItem& item = items_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(index.row())])];
    if (index.column() == 0) return QString::fromStdString(platform::GbToUtf8(item.codeText));
    return SecurityName(codeTable_.get(), item.code);
}

QVariant TSecurityListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return section == 0 ? QStringLiteral("代码") : QStringLiteral("名称");
}

}  // namespace velmora
