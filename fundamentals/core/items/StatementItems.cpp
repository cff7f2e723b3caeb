// The financial statement data item.
#include "fundamentals/core/items/StatementItems.h"

namespace f10 {
namespace {

TModuleFiles StatementFilesOf(const TStatementFiles& files) {
    return TModuleFiles{.Folder = files.Folder, .FileClass = files.FileClass, .DataKind = files.RecordKind,
                        .DataFile = "%s_%d.F10"};
}

std::shared_ptr<const TStatementRecord> Cleared(const TStatementFiles& files, TGeneration generation) {
    return std::make_shared<const TStatementRecord>(EmptyStatement(files, generation, true));
}

}  // namespace

TStatementItem::TStatementItem(TStatement statement, std::string_view area)
    : TDatedReportItemBase(StatementFilesOf(StatementFiles(statement, area))), files_(StatementFiles(statement, area)) {
    // With no date chosen yet this publishes an empty record for both generations, so Data() and
    // DataNewRpt() give prepared records from the start. The class is final, so the call reaches
    // the ClearReport below even from the constructor.
    ClearReport();
}

TStatementItem::TStatementItem(common::THttpDownCenter& centre, TStatement statement, std::string_view area)
    : TDatedReportItemBase(centre, StatementFilesOf(StatementFiles(statement, area))), files_(StatementFiles(statement, area)) {
    ClearReport();
}

bool TStatementItem::DecodeReport(std::span<const std::uint8_t> content) {
    // The generation comes from the chosen date, not from the content, and it settles both the
    // layout to decode and the snapshot to fill.
    const TGeneration generation = GenerationOf(CurrentDate());
    auto rec = std::make_shared<TStatementRecord>();
    // A failed decoding returns before Publish, so the emptied record stays in place.
    if (!LoadStatement(files_, generation, content, *rec)) return false;
    // The stamp is read first because the move leaves rec null. A record with stamp 0 is still
    // published, but reported as not present.
    const bool present = rec->Stamp() > 0;
    (generation == TGeneration::Pre2007 ? old_ : new_).Publish(std::move(rec));
    return present;
}

// With no date chosen (Clear) both records; else the record of the chosen date's generation.
void TStatementItem::ClearReport() {
    const std::uint32_t date = CurrentDate();
    if (date == 0 || GenerationOf(date) == TGeneration::Pre2007) old_.Publish(Cleared(files_, TGeneration::Pre2007));
    if (date == 0 || GenerationOf(date) == TGeneration::From2007) new_.Publish(Cleared(files_, TGeneration::From2007));
}

}  // namespace f10
