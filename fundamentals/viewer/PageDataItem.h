// What a page frame asks of its data item.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"

namespace corvane {

// The part of a data item that the frame base drives.
class IPageDataItem {
public:
    virtual ~IPageDataItem() = default;
    virtual void SetInnerCode(std::int64_t innerCode) = 0;
    virtual void SetCode(const std::string& codeText) = 0;
    virtual void SetCodeTable(std::shared_ptr<common::ITickerbook> table) = 0;
    virtual void SetConfig(std::shared_ptr<common::ISetwellCenter> config) = 0;
    // A forced new download of the current file.
    virtual void Refresh() = 0;
    // Status reports (0 offline without cache, 1 empty, 2 data); may fire on any thread.
    virtual void SetOnStatus(std::function<void(std::uint8_t kind)> handler) = 0;
};

}  // namespace corvane
