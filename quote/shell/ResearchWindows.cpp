// The research windows and download dialogs as the main window creates and shows them.
#include "quote/shell/ResearchWindows.h"

#include <QWidget>

#include "common/SetwellCenter.h"
#include "common/download/HttpDownCenter.h"
#include "quote/hub/HubServices.h"
#include "quote/hub/store/UserProfile.h"
#include "quote/shell/ControlCenter.h"
#include "quote/shell/DownloadFileDialog.h"
#include "quote/shell/HistoryDownload.h"
#include "quote/shell/InstitutionStocks.h"
#include "quote/shell/PrivatePlacementWindow.h"

namespace velmora {

// Makes the two research windows on first use and keeps them, while the download dialogs last for
// one call. Each Show method fetches its window through the getter, centres it over the main
// window if it is hidden, and raises it. The placement source, built here from the hub, has to
// outlive the private-placement window that is given it.
TResearchWindows::TResearchWindows(QWidget& mainWindow, IHubServices& hub, TControlCenter& commandHub)
    : main_(mainWindow),
      hub_(hub),
      commandHub_(commandHub),
      placementSource_(CreateHubPlacementSource(hub)) {}

TResearchWindows::~TResearchWindows() {
    placement_.reset();
    institution_.reset();
}

void TResearchWindows::Centre(QWidget& window) const {
    // A main window of 1600 by 900 at 0,0 has its centre at 799,449; an 800 by 600 window then
    // moves to 400,150.
    window.move(main_.geometry().center() - window.rect().center());
}

TfrmInstitutionStocks& TResearchWindows::InstitutionStocks() {
    if (!institution_) institution_ = std::make_unique<TfrmInstitutionStocks>();
    return *institution_;
}

TFrmPrivatePlacement& TResearchWindows::PrivatePlacement() {
    if (!placement_) {
        placement_ =
            std::make_unique<TFrmPrivatePlacement>(*placementSource_, ProgramPlacementActions(hub_, commandHub_));
    }
    return *placement_;
}

void TResearchWindows::ShowInstitutionStocks() {
    TfrmInstitutionStocks& window = InstitutionStocks();
    // Changing a flag makes Qt hide a visible window, so this precedes the visibility test. Later
    // calls change nothing, and a window the user has moved keeps its place.
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!window.isVisible()) Centre(window);
    window.show();
    window.raise();
}

void TResearchWindows::ShowPrivatePlacement() {
    TFrmPrivatePlacement& window = PrivatePlacement();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!window.isVisible()) Centre(window);
    window.show();
    window.raise();
}

void TResearchWindows::RunDataMan() {
    // Profile and source are declared before the dialog so that they are destroyed after it.
    TUserProfile profile;
    THubHistorySource source(hub_, profile);
    TfrmDataMan dialog(source, nullptr);
    Centre(dialog);
    dialog.exec();
}

bool TResearchWindows::RunDownloadFile(const std::string& target, const std::string& title,
                                       const std::string& address) {
    // The qualifier is needed: unqualified, the name would find this member instead of the free
    // function.
    return velmora::RunDownloadFile(&main_, common::HttpConfigFrom(common::CreateSetwellCenterObject()), target,
                                    QString::fromUtf8(title), address);
}

}  // namespace velmora
