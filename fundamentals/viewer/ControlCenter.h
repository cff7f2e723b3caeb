// The viewer's command hub: seven container forms, the form of a security, the page history.
#pragma once

#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

#include "common/Hintwisp.h"
#include "common/SetwellCenter.h"
#include "common/Tickerbook.h"
#include "fundamentals/viewer/ModuleTable.h"
#include "fundamentals/viewer/RouteHistory.h"
#include "platform/WindowMessages.h"

class QWidget;

namespace corvane {

class TF10Frm;

// One per process (TControlCenterFactory). It owns the seven container forms, shows the form of a
// security's category, and keeps the back/forward history of the pages shown. Forms reach it only
// through the callbacks it installs; pages through the factory. User-interface thread only.
class TControlCenter {
public:
    TControlCenter() = default;
    // Frees the forms (and with them their pages and data items).
    virtual ~TControlCenter();
    TControlCenter(const TControlCenter&) = delete;
    TControlCenter& operator=(const TControlCenter&) = delete;

    void SetConfig(std::shared_ptr<common::ISetwellCenter> config) { config_ = std::move(config); }
    void SetCodeTable(std::shared_ptr<common::ITickerbook> table) { codeTable_ = std::move(table); }
    void SetWizard(std::shared_ptr<common::IHintwisp> wizard) { wizard_ = std::move(wizard); }

    // Creates the seven forms inside the host's panel (the widget marked with `parentWnd`), once
    // per hub; a second call changes nothing. The stock form becomes the active one.
    void CreateForms(platform::WindowHandle parentWnd);
    void CreateForms(QWidget* parent);
    // Every form at (0, 0) of its parent, 3 pixels narrower and lower than it.
    void FitForms();

    // Shows the form of the security's category and loads its page for the security.
    void ShowSecurity(bool recordHistory, std::int64_t innerCode);
    // Shows the security without recording, runs the module's action, records the page shown.
    void GoToModule(TModule module, std::int64_t innerCode);

    // History (the forms' callbacks).
    void PushRoute(TModule module, std::int64_t innerCode);
    void GoBack();
    void GoForward();
    void GetHistoryList(QStringList& lines, int& selected) const;
    void GoToHistory(int index);
    void UpdateNavButtons();

    std::int64_t GetActiveInnerCode() const;
    virtual void RefreshData();
    virtual void PrintData() {}
    virtual void SendEmailAsAttachment() {}
    virtual void SendEmailAsText() {}
    virtual void SaveDataToFile() {}
    virtual void CopyDataToClipBoard() {}
    void ShowNavigation();
    void ShowHelp();
    void ShowAbout();

    TF10Frm* ActiveForm() const { return active_; }
    TF10Frm* Form(TFormKind kind) const { return forms_[static_cast<int>(kind)]; }
    bool HasForms() const { return formsCreated_; }
    std::int64_t CurrentCode() const { return currentCode_; }
    const TRouteHistory& History() const { return history_; }

private:
    // Shows the entry a back, forward or history jump chose.
    void ShowEntry(const TRoute& route);

    std::int64_t currentCode_ = 0;
    TRouteHistory history_;
    TF10Frm* active_ = nullptr;
    std::array<TF10Frm*, kFormCount> forms_{};
    bool formsCreated_ = false;
    std::shared_ptr<common::IHintwisp> wizard_;
    std::shared_ptr<common::ISetwellCenter> config_;
    std::shared_ptr<common::ITickerbook> codeTable_;
};

// The one hub of the process.
class TControlCenterFactory {
public:
    // The hub, created on first use.
    static TControlCenter& ControlCenter();
    // The hub when it exists, else nullptr.
    static TControlCenter* Existing();
    // Frees the hub; a later ControlCenter() creates a new one.
    static void Destroy();
};

// The host's application window: owner of the viewer's message boxes and receiver of 1330/1331.
platform::WindowHandle ApplicationWindow();
void SetApplicationWindow(platform::WindowHandle window);

}  // namespace corvane
