// The two generic data items that most pages use: a dated-report module and a single-file module.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <tuple>
#include <utility>
#include <vector>
#include <string>
#include <string_view>

#include "fundamentals/core/F10File.h"
#include "fundamentals/core/items/F10DataItem.h"
#include "fundamentals/core/items/Snapshot.h"

// A page of a module is a row of data: where its files lie, their class and kind, its record and
// its decoder. For example the related-companies page and the audit-opinions page:
//
//   const TModuleFiles kGLGS{.Folder = "Stock/GLGS", .FileClass = 6, .DataKind = 13, .DataFile = "%s_%d.F10"};
//   auto item = MakeItem<TDatedReportItem<TStockGLGSData>>(kGLGS, TRecordDecoder<TStockGLGSData>{&LoadGLGS, &HasRows});
//
//   const TModuleFiles kSJYJ{.Folder = "Stock/SJYJ", .FileClass = 7, .DataKind = 14, .DataFile = "%s_Audit.F10"};
//   auto item = MakeItem<TSingleFileItem<TStockSJYJData>>(kSJYJ, TRecordDecoder<TStockSJYJData>{&LoadSJYJ, &HasRows});
//
// The page sets the events, the code table and the configuration, then calls SetInnerCode; on
// each event it posts itself a message and, when the message arrives, reads DateList() / Data().
namespace f10 {

// A further file of a dated module besides its date list and reports (the holder counts of the
// last periods, a share structure's history), fetched fresh (mode 0) into its own record.
struct TSideFile {
    std::uint8_t Kind = 0;
    std::string_view Name;    // "%s_Last12.F10"
    bool AfterDates = false;  // asked for once the date list has arrived, not at the start
    bool Refreshed = false;   // asked for again by Refresh
};

// Where a module's files lie and what they are. The texts are views of constants.
struct TModuleFiles {
    std::string_view Folder;       // below the cache root: "Stock/GLGS", "Fund/CPTJ", "Index/HYBK"
    std::uint8_t FileClass = 0;
    std::uint8_t DataKind = 0;     // the record kind of the data file
    std::string_view DataFile;     // its name: "%s_%d.F10" for a dated module, "%s_Audit.F10" for a single file
    std::string_view DateListFile = "%s_DateList.F10";
    bool PerSecurity = true;       // files lie in a folder per security (not so for market information)
    std::span<const TSideFile> Sides{};
    // The report of the list's first date is fetched fresh (mode 0) when that date is a half-year
    // or year end (30 June, 31 December): those reports grow after their first publication.
    bool FreshLatestHalfYear = false;
    // The report of the list's first date is always fetched fresh (mode 0): it grows during the day.
    bool FreshLatest = false;
    // Reports from the cache at once and, on line, fresh as well (mode 2) instead of the cache first.
    bool ReportCacheThenFresh = false;
    // A date list whose stamp is 0 shows the no-data picture, dates or not.
    bool DateStampStatus = false;
    // How a single-file module fetches its file (FetchFile's modes; a list that changes seldom
    // reads its cached copy until refreshed).
    std::uint8_t SingleFileMode = kFetchCacheThenFresh;
};

// A module's decoder: fills a fresh record from unpacked content (checking the header itself),
// and tells whether the record holds data (status 2) or not (status 1).
template <typename Record>
struct TRecordDecoder {
    void (*Load)(std::span<const std::uint8_t> content, Record& rec) = nullptr;
    bool (*HasData)(const Record& rec) = nullptr;
};

// Formats a file name pattern: "%s" the code text, "%d" the number.
std::string FormatFileName(std::string_view pattern, std::string_view code, std::int64_t number = 0);
// Runs a page's event handler taken under `mutex`; what the handler throws stays with it.
void FireItemEvent(std::mutex& mutex, const TF10DataItem::TItemEvent& event, TF10DataItem& sender);

// A dated module: the date list (fetch mode 0), then the report of the chosen date (mode 1).
// A report answered after another date was chosen is dropped, never decoded or shown.
class TDatedReportItemBase : public TF10DataItem {
public:
    explicit TDatedReportItemBase(const TModuleFiles& files);
    TDatedReportItemBase(common::THttpDownCenter& centre, const TModuleFiles& files);

    void SetInnerCode(std::int64_t innerCode) override;
    void SetCode(std::string_view codeText) override;
    // Empties the date list and the report (OnDatesReady, then OnDataReady) and forgets the date.
    void Clear() override;
    // The report of the chosen date again, forced; nothing while no date is chosen. The report
    // shown stays until the new one arrives (or stays, when the download fails). A date list that
    // did not come (its download failed, nothing cached) is asked for again, and the side files
    // marked Refreshed; each is fetched anew even while a download of it is in flight.
    void Refresh() override;

    // Chooses a date of the list: empties the report (OnDataReady) and asks for the date's report,
    // from the cache when there. Date 0 chooses nothing.
    void SelectDate(std::uint32_t date);
    std::uint32_t CurrentDate() const;

    std::shared_ptr<const TF10DateListRec> DateList() const { return dates_.Get(); }

    void SetOnDatesReady(TItemEvent handler);
    void SetOnDataReady(TItemEvent handler);
    // The event of side file `index` (the order of TModuleFiles::Sides).
    void SetOnSideReady(std::size_t index, TItemEvent handler);

    // Another date list file ("%s_ReportDates.F10"): fetched when it differs; the dates shown stay
    // until the new list arrives.
    void SetDateListFile(std::string_view pattern);
    // Another file for side `index` ("%s_ReportHistory.F10"): emptied and fetched when it differs.
    void SetSideFile(std::size_t index, std::string_view pattern);
    // Empties side `index` (its event fires) and fetches it fresh.
    void RequestSide(std::size_t index);

protected:
    // Decodes the report into a fresh record and publishes it; true when it holds data.
    virtual bool DecodeReport(std::span<const std::uint8_t> content) = 0;
    virtual void ClearReport() = 0;
    virtual void DecodeSide(std::size_t, std::span<const std::uint8_t>) {}
    virtual void ClearSide(std::size_t) {}

    bool ParseData(std::span<const std::uint8_t> content) override;
    bool Accepts(const TF10FileHeader& header) const override;
    bool IsStale(const std::string& localPath) const override;

private:
    void Start();
    // `force`: a refresh, fetched anew even while a download of the file is in flight.
    void RequestDateList(bool force);
    void RequestReport(std::uint32_t date, bool force);
    void FetchSide(std::size_t index, bool force);
    void FireDatesReady();
    void FireDataReady();
    void FireSideReady(std::size_t index);
    std::uint8_t ReportMode(std::uint32_t date) const;

    const TModuleFiles files_;
    TSnapshot<TF10DateListRec> dates_;
    // Under state_: the date chosen, the file names chosen and the files of the current security
    // and date.
    std::uint32_t date_ = 0;
    bool datesTaken_ = false;  // the date list asked for last has been decoded
    std::string dateListFile_;
    std::vector<std::string> sideFiles_;
    std::string dateListPath_;
    std::string reportPath_;
    std::vector<std::string> sidePaths_;
    std::mutex pageEventsMutex_;
    TItemEvent onDatesReady_;
    TItemEvent onDataReady_;
    std::vector<TItemEvent> onSideReady_;
};

// A side file's decoder (the module's side files in the order of TModuleFiles::Sides).
template <typename Record>
using TSideDecoder = void (*)(std::span<const std::uint8_t> content, Record& rec);

template <typename Record, typename... Sides>
class TDatedReportItem final : public TDatedReportItemBase {
public:
    TDatedReportItem(const TModuleFiles& files, TRecordDecoder<Record> decoder, TSideDecoder<Sides>... sides)
        : TDatedReportItemBase(files), decoder_(decoder), sideDecoders_(sides...) {}
    TDatedReportItem(common::THttpDownCenter& centre, const TModuleFiles& files, TRecordDecoder<Record> decoder,
                     TSideDecoder<Sides>... sides)
        : TDatedReportItemBase(centre, files), decoder_(decoder), sideDecoders_(sides...) {}
    ~TDatedReportItem() override { Detach(); }

    // The report shown now (an empty record before one arrived).
    std::shared_ptr<const Record> Data() const { return data_.Get(); }
    // Side file I's record (an empty record before one arrived).
    template <std::size_t I>
    auto Side() const {
        return std::get<I>(sides_).Get();
    }

private:
    bool DecodeReport(std::span<const std::uint8_t> content) override {
        auto rec = std::make_shared<Record>();
        decoder_.Load(content, *rec);
        const bool hasData = decoder_.HasData && decoder_.HasData(*rec);
        data_.Publish(std::move(rec));
        return hasData;
    }
    void ClearReport() override { data_.Reset(); }
    void DecodeSide(std::size_t index, std::span<const std::uint8_t> content) override {
        OnSide(index, [&]<std::size_t I>() {
            using Side = std::tuple_element_t<I, std::tuple<Sides...>>;
            auto rec = std::make_shared<Side>();
            std::get<I>(sideDecoders_)(content, *rec);
            std::get<I>(sides_).Publish(std::move(rec));
        });
    }
    void ClearSide(std::size_t index) override {
        OnSide(index, [&]<std::size_t I>() { std::get<I>(sides_).Reset(); });
    }
    template <typename F>
    void OnSide(std::size_t index, F&& f) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((index == I ? (f.template operator()<I>(), 0) : 0), ...);
        }(std::index_sequence_for<Sides...>{});
    }

    const TRecordDecoder<Record> decoder_;
    TSnapshot<Record> data_;
    const std::tuple<TSideDecoder<Sides>...> sideDecoders_;
    std::tuple<TSnapshot<Sides>...> sides_;
};

// A single-file module: its one file from the cache at once and, on line, fresh from the server
// (fetch mode 2).
class TSingleFileItemBase : public TF10DataItem {
public:
    explicit TSingleFileItemBase(const TModuleFiles& files);
    TSingleFileItemBase(common::THttpDownCenter& centre, const TModuleFiles& files);

    void SetInnerCode(std::int64_t innerCode) override;
    void SetCode(std::string_view codeText) override;
    // Empties the record (OnDataReady).
    void Clear() override;
    // The file again, forced; the record shown stays until the new one arrives.
    void Refresh() override;

    void SetOnDataReady(TItemEvent handler);

protected:
    virtual bool DecodeRecord(std::span<const std::uint8_t> content) = 0;
    virtual void ClearRecord() = 0;

    bool ParseData(std::span<const std::uint8_t> content) override;
    bool Accepts(const TF10FileHeader& header) const override;

private:
    void Start();
    void RequestFile(bool force);
    void FireDataReady();

    const TModuleFiles files_;
    std::mutex pageEventsMutex_;
    TItemEvent onDataReady_;
};

template <typename Record>
class TSingleFileItem final : public TSingleFileItemBase {
public:
    TSingleFileItem(const TModuleFiles& files, TRecordDecoder<Record> decoder)
        : TSingleFileItemBase(files), decoder_(decoder) {}
    TSingleFileItem(common::THttpDownCenter& centre, const TModuleFiles& files, TRecordDecoder<Record> decoder)
        : TSingleFileItemBase(centre, files), decoder_(decoder) {}
    ~TSingleFileItem() override { Detach(); }

    std::shared_ptr<const Record> Data() const { return data_.Get(); }

private:
    bool DecodeRecord(std::span<const std::uint8_t> content) override {
        auto rec = std::make_shared<Record>();
        decoder_.Load(content, *rec);
        const bool hasData = decoder_.HasData && decoder_.HasData(*rec);
        data_.Publish(std::move(rec));
        return hasData;
    }
    void ClearRecord() override { data_.Reset(); }

    const TRecordDecoder<Record> decoder_;
    TSnapshot<Record> data_;
};

}  // namespace f10
