// The editors' list of all securities: code and name of the code table's items that pass a class
// filter and a code search, made only for the rows on screen.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Tickerbook.h"

namespace velmora {

class TSecurityListModel : public QAbstractTableModel {
public:
    explicit TSecurityListModel(std::shared_ptr<const common::ITickerbook> codeTable, QObject* parent = nullptr);

    // Every item whose code text contains `search` (case-sensitive); with `stockLike`, only classes
    // 2 to 6. The code table is read once; each call filters the copy.
    void Filter(const std::string& search, bool stockLike);
    std::int64_t CodeAt(int row) const;
    int RowOf(std::int64_t code) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct TItem {
        std::int64_t code;
        std::string codeText;
        std::uint8_t kind;
    };
    std::shared_ptr<const common::ITickerbook> codeTable_;
    std::vector<TItem> items_;
    std::vector<int> shown_;  // positions in items_
};

// The short name of a security in UTF-8; empty when the code table does not know it.
QString SecurityName(const common::ITickerbook* codeTable, std::int64_t code);

}  // namespace velmora
