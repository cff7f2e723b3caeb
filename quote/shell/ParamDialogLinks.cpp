// The parameter dialogs the chart commands ask for, previewing on the chart through the command hub.
#include "quote/shell/ParamDialogLinks.h"

#include <QPointer>
#include <QTimer>

#include "platform/GbText.h"
#include "quote/charts/kline/DrawObjects.h"
#include "quote/charts/paramdialogs/MAConfigDialog.h"
#include "quote/charts/paramdialogs/TechParamDialog.h"
#include "quote/charts/technical/TechParam.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/MainWindow.h"

namespace velmora {
namespace {

// What the dialogs ask of the chart while the user edits: the chart's numbered commands.
class TCommandHubPreview final : public charts::IChartPreview {
public:
    explicit TCommandHubPreview(TControlCenter& hub) : hub_(hub) {}
    void SelectTech(const std::string& name, bool show) override {
        hub_.Execute({.id = TCommandId::SelectTech, .value = show ? 1 : 0, .text = name});
    }
    void RepaintGraph() override { hub_.Execute({.id = TCommandId::RepaintGraph}); }
    void ApplyVolumeMAParams() override { hub_.Execute({.id = TCommandId::ApplyVolumeMAParams}); }
    void SelectMAGroup(int group) override { hub_.Execute({.id = TCommandId::SelectMAGroup, .value = group}); }

private:
    TControlCenter& hub_;
};

// The process-wide parameter set; nothing when its file is missing (the user is told).
charts::TTechParam* Params(const std::function<void(const QString&, const QString&)>& warn) {
    try {
        return &charts::TTechParamFactory::GetTechParam();
    } catch (const charts::TTechParamMissing& missing) {
        if (warn) warn(MainCaption(), QString::fromUtf8(missing.what()));
        return nullptr;
    }
}

}  // namespace

void ConnectParamDialogs(TControlCenter& commandHub, QWidget* owner,
                         std::function<void(const QString& caption, const QString& text)> warn) {
    // A damaged user parameter file is replaced on first use, wherever that is, and a damaged
    // drawings file is kept aside when a K-line chart first reads it; the user is told once that
    // caller is done.
    const auto later = [window = QPointer<QWidget>(owner), warn](const std::string& text) {
        if (!window || !warn) return;
        QTimer::singleShot(0, window.data(), [warn, text] { warn(MainCaption(), QString::fromStdString(text)); });
    };
    charts::TTechParamFactory::SetWarningSink(later);
    charts::TDrawCenter::SetWarningSink(later);
    commandHub.AddCommandHandler(TCommandId::RunTechParam, [&commandHub, owner, warn](const TCommand& command) {
        charts::TTechParam* params = Params(warn);
        if (!params) return;
        TCommandHubPreview preview(commandHub);
        charts::TfrmTechParam dialog(*params, preview, owner);
        dialog.SetIndicator(command.text);
        dialog.exec();
    });
    commandHub.AddCommandHandler(TCommandId::RunMAConfig, [&commandHub, owner, warn](const TCommand& command) {
        charts::TTechParam* params = Params(warn);
        if (!params) return;
        TCommandHubPreview preview(commandHub);
        charts::TfrmMAConfig dialog(*params, preview, owner);
        dialog.SetGroup("MA" + std::to_string(command.value));
        dialog.exec();
    });
    // The typed indicator commands and the menu's indicator buttons: the parameter file's
    // sections from the sixth on, but for "VOLMA", the volume averages' periods, which have no
    // pane of their own; none while the file is missing.
    commandHub.Services().indicatorNames = [] {
        std::vector<std::string> names;
        try {
            for (const std::string& name : charts::TTechParamFactory::GetTechParam().GetIndicatorNames())
                if (name != "VOLMA") names.push_back(platform::GbToUtf8(name));
        } catch (const charts::TTechParamMissing&) {
            names.clear();
        }
        return names;
    };
}

}  // namespace velmora
