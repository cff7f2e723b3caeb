// The research windows and download dialogs as the main window creates and shows them.
#pragma once

#include <QString>
#include <memory>
#include <string>

class QWidget;

namespace velmora {

class TControlCenter;
class IHubServices;
class TfrmInstitutionStocks;
class TFrmPrivatePlacement;
class IPrivatePlacementSource;
class TfrmDataMan;

// The main window's research windows, and its two download dialogs, created per use. The
// private-placement window is made once the login dialog shows (it hears of newly arrived files
// from then on); the institution stock pool on first use, as its chart part is loaded with it.
class TResearchWindows {
public:
    TResearchWindows(QWidget& mainWindow, IHubServices& hub, TControlCenter& commandHub);
    ~TResearchWindows();

    // "机构股票池" and "私募揭秘": made stay-on-top and shown.
    void ShowInstitutionStocks();
    void ShowPrivatePlacement();
    // "数据下载", modal.
    void RunDataMan();
    // The command hub's file-download service: true when the archive arrived and was unpacked.
    bool RunDownloadFile(const std::string& target, const std::string& title, const std::string& address);

    // Made on the first call.
    TfrmInstitutionStocks& InstitutionStocks();
    // Made on first use: the program makes it once the login dialog shows, to hear of newly
    // arrived files from then on.
    TFrmPrivatePlacement& PrivatePlacement();

private:
    void Centre(QWidget& window) const;

    QWidget& main_;
    IHubServices& hub_;
    TControlCenter& commandHub_;
    std::unique_ptr<IPrivatePlacementSource> placementSource_;
    std::unique_ptr<TfrmInstitutionStocks> institution_;
    std::unique_ptr<TFrmPrivatePlacement> placement_;
};

}  // namespace velmora
