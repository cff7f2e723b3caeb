// Opens the indicator and moving-average parameter dialogs for the command hub.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace velmora {

class TControlCenter;

// Takes on the numbered commands that open the parameter dialogs (TCommandId::RunTechParam and
// RunMAConfig): modal over `owner`, previewing on the chart through the command hub. A missing
// parameter file is shown through `warn`, and so are a damaged user parameter file that was
// replaced by the shipped values and a damaged drawings file that was kept aside. Also the list of indicator names (typed commands, the indicator
// menu) read from the parameter file.
void ConnectParamDialogs(TControlCenter& commandHub, QWidget* owner,
                         std::function<void(const QString& caption, const QString& text)> warn);

}  // namespace velmora
