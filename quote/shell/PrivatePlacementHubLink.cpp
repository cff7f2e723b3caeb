// The private-placement window's link to the hub's private-placement service.
#include "platform/Paths.h"
#include "common/ClientMessages.h"
#include "quote/hub/HubServices.h"
#include "quote/hub/info/InfoService.h"
#include "quote/shell/PrivatePlacementWindow.h"

namespace velmora {
namespace {

// Turns the hub's private-placement records into the row types the window shows and serves them
// through the window's source interface. Converters copy the records field by field, and the
// source class applies them both to the files saved on disk and to the lists the info service
// holds. The placement and stock data share one record layout and therefore one converter, while
// the stat data have their own. The source keeps only a reference to the hub, so the hub must
// outlive it.
TPlacementHolder HolderOf(const TPrivatePlacementRec& rec) {
    TPlacementHolder holder{rec.name, rec.value, {}};
    for (const auto& s : rec.items) holder.stocks.push_back({s.code, s.name, s.shares, s.ratio, s.amount});
    return holder;
}

std::vector<TPlacementHolder> HoldersOf(const TPrivatePlacement& placement) {
    std::vector<TPlacementHolder> holders;
    for (const auto& rec : placement.entries) holders.push_back(HolderOf(rec));
    return holders;
}

std::vector<TPlacementHistory> HistoryOf(const TPrivatePlacementList& list) {
    std::vector<TPlacementHistory> history;
    for (const auto& info : list.entries) {
        TPlacementHistory h{info.name, {}};
        for (const auto& i : info.items)
            h.items.push_back({i.reportDate, i.stockCode, i.stockName, i.shares, i.ratio, i.shareKind, i.added, i.rank});
        history.push_back(std::move(h));
    }
    return history;
}

// The hub keeps the three files: what it saved is read at creation, its copies on message 1235.
class THubPlacementSource final : public IPrivatePlacementSource {
public:
    explicit THubPlacementSource(IHubServices& hub) : hub_(hub) {}

    TPlacementLists LoadSaved() const override {
        auto saved = [](TPrivatePlacementFileKind kind) {
            return platform::LocalPath("Data\\PrivatePlacement\\" + std::string(PrivatePlacementSavedName(kind)));
        };
        // Each file is loaded on its own: one that cannot be loaded leaves its list empty and the
        // others are still filled.
        TPlacementLists lists;
        if (auto p = TPrivatePlacementFile::LoadPrivatePlacement(saved(TPrivatePlacementFileKind::Placement)))
            lists.holders = HoldersOf(*p);
        if (auto l = TPrivatePlacementFile::LoadPrivatePlacementList(saved(TPrivatePlacementFileKind::Stat)))
            lists.history = HistoryOf(*l);
        if (auto s = TPrivatePlacementFile::LoadPrivatePlacement(saved(TPrivatePlacementFileKind::Stock)))
            lists.stocks = HoldersOf(*s);
        return lists;
    }
    // Nothing comes back from here. The window learns of a new file by message and then fetches
    // the lists with Copy.
    void RequestDownloads() override {
        hub_.Info().Request(TInfoService::PrivatePlacement, TPrivatePlacementFileKind::Placement);
        hub_.Info().Request(TInfoService::PrivatePlacement, TPrivatePlacementFileKind::Stat);
        hub_.Info().Request(TInfoService::PrivatePlacement, TPrivatePlacementFileKind::Stock);
    }
    // The rows are converted into strings and vectors of their own, so what the window keeps does
    // not point back into the hub's data.
    TPlacementLists Copy() const override {
        return {HoldersOf(hub_.Info().GetPrivatePlacement()), HistoryOf(hub_.Info().GetPrivatePlacementStat()),
                HoldersOf(hub_.Info().GetPrivatePlacementStock())};
    }
    // The window passes its handle when it is built and kNoWindow when it is destroyed.
    void SetWindow(platform::WindowHandle window) override { hub_.AddReceiver(WM_PRIVATEPLACEMENT_DATA, window); }

private:
    IHubServices& hub_;
};

}  // namespace

std::unique_ptr<IPrivatePlacementSource> CreateHubPlacementSource(IHubServices& hub) {
    return std::make_unique<THubPlacementSource>(hub);
}

}  // namespace velmora
