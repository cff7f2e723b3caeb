// The viewer's command hub.
#include "fundamentals/viewer/ControlCenter.h"

#include <QToolButton>
#include <QWidget>

#include "fundamentals/viewer/ChildBaseFrame.h"
#include "fundamentals/viewer/Containers.h"
#include "fundamentals/viewer/F10Form.h"
#include "fundamentals/viewer/FundForm.h"
#include "fundamentals/viewer/ViewerServices.h"
#include "platform/GbText.h"
#include "platform/qt/WindowWidgets.h"

namespace corvane {
namespace {

// Owns the container forms and decides which one is in front. ShowSecurity turns an inner code
// into a category, the category into a form, then raises and loads it; GoToModule adds a jump to a
// page. Pages that were shown come back through OnModuleShown into PushRoute, and the history
// filled there is replayed by back, forward and the history list through ShowEntry. CreateForms
// has to run first, since without forms there is nothing active. One hub is made on first request
// and lives until Destroy.
std::unique_ptr<TControlCenter> g_hub;
// Kept apart from the hub, so it outlives Destroy.
platform::WindowHandle g_appWindow = platform::kNoWindow;

constexpr TFormKind kFormOrder[kFormCount] = {TFormKind::Stock,           TFormKind::Fund, TFormKind::TreasuryBond,
                                              TFormKind::CorporateBond,   TFormKind::ConvertibleBond,
                                              TFormKind::Repo,            TFormKind::Index};

bool IsShareReformModule(TModule module) { return module >= 201 && module <= 205; }

// The fund container adjusts its tree to the fund shown; the others are their tables alone.
TF10Frm* NewContainerForm(TFormKind kind, QWidget* parent) {
    if (kind == TFormKind::Fund) return new TFundFrm(ContainerPlanOf(kind), parent);
    return new TF10Frm(ContainerPlanOf(kind), parent);
}

}  // namespace

TControlCenter::~TControlCenter() {
    // Cleared first, because it points at one of the forms deleted below.
    active_ = nullptr;
    for (TF10Frm*& form : forms_) {
        if (!form) continue;
        // The handlers capture this hub, so they are detached before the delete; otherwise a form
        // could call into a hub that is being torn down.
        form->SetKeyDownHandler(nullptr);
        form->SetConfig(nullptr);
        form->SetCodeTable(nullptr);
        form->OnModuleShown = nullptr;
        form->OnBack = nullptr;
        form->OnForward = nullptr;
        form->OnHistoryList = nullptr;
        form->OnHistoryPick = nullptr;
        // Deleting a child widget also takes it off its parent, so Qt does not delete it again.
        // This requires the parent to be alive still, as it would otherwise have deleted the forms
        // itself.
        delete form;
        form = nullptr;
    }
}

void TControlCenter::CreateForms(platform::WindowHandle parentWnd) { CreateForms(platform::WindowWidget(parentWnd)); }

void TControlCenter::CreateForms(QWidget* parent) {
    if (formsCreated_ || !parent) return;
    // Set before the work starts, so a failed attempt is not repeated. A null parent returns
    // earlier and leaves a later call free to create the forms.
    formsCreated_ = true;
    try {
        // Builds the whole set before the next loop, which uses each form without a null check.
        for (TFormKind kind : kFormOrder) forms_[static_cast<int>(kind)] = NewContainerForm(kind, parent);
        for (TFormKind kind : kFormOrder) {
            TF10Frm* form = Form(kind);
            form->SetKeyDownHandler(wizard_ ? wizard_->GetKeyDownHandler() : common::TKeyDownHandler());
            form->SetConfig(config_);
            form->SetCodeTable(codeTable_);
            form->OnModuleShown = [this](TModule module, std::int64_t code) { PushRoute(module, code); };
            form->OnBack = [this] { GoBack(); };
            form->OnForward = [this] { GoForward(); };
            form->OnHistoryList = [this](QStringList& lines, int& selected) { GetHistoryList(lines, selected); };
            form->OnHistoryPick = [this](int index) { GoToHistory(index); };
            form->show();
        }
        active_ = Form(TFormKind::Stock);
        active_->raise();  // the active form is the one in front
        FitForms();
    } catch (...) {
        // What was built stays; the host hears of no error.
    }
}

void TControlCenter::FitForms() {
    for (TF10Frm* form : forms_) {
        if (!form || !form->parentWidget()) continue;
        const QRect parent = form->parentWidget()->rect();
        // Leaves 3 pixels free at the right and bottom: a parent of 800 by 600 gives 797 by 597.
        form->setGeometry(0, 0, parent.width() - 3, parent.height() - 3);
    }
}

void TControlCenter::ShowSecurity(bool recordHistory, std::int64_t innerCode) {
    currentCode_ = innerCode;
    const TCategoryRoute route = RouteOfCategory(codeTable_ ? codeTable_->GetCategory(innerCode) : 0);
    TF10Frm* form = Form(route.form);
    // From one index to another, page 120 stays as it is while page 203 reloads; coming from
    // another form reloads either.
    bool reload = true;
    if (route.form == TFormKind::Index) {
        // Market-wide pages do not depend on the index: only the share-reform pages reload.
        reload = active_ != form || (form && IsShareReformModule(form->ModuleNumber()));
    }
    // Must follow the test above, which compares against the form that was active before.
    active_ = form;
    if (!form) return;
    form->show();
    form->raise();
    form->setFocus();
    // Without a valid code the form still comes to the front, but nothing is loaded or recorded.
    if (innerCode <= 0) return;
    if (!reload) {
        // The page stays; a following jump to a share-reform page opens with this index.
        form->AdoptInnerCode(innerCode);
        return;
    }
    form->SetInnerCode(innerCode);
    if (recordHistory && form->CurrentFrame()) PushRoute(form->CurrentFrame()->Module(), innerCode);
}

void TControlCenter::GoToModule(TModule module, std::int64_t innerCode) {
    // Passes false so that the page shown on the way is not recorded here. The entry is pushed
    // below with the module the frame really shows, which need not be the one asked for.
    ShowSecurity(false, innerCode);
    if (!active_) return;
    active_->GoToModule(module);
    if (active_->CurrentFrame()) PushRoute(active_->CurrentFrame()->Module(), currentCode_);
}

void TControlCenter::PushRoute(TModule module, std::int64_t innerCode) {
    if (history_.Push({innerCode, module})) UpdateNavButtons();
}

void TControlCenter::GoBack() {
    // Back moves the history position before ShowEntry runs, which is what lets the replayed page
    // be recognised. With no earlier entry only the button is disabled.
    const std::optional<TRoute> route = history_.Back();
    if (!route) {
        if (active_) active_->Button("btnPrev")->setEnabled(false);
        return;
    }
    ShowEntry(*route);
}

void TControlCenter::GoForward() {
    if (history_.Count() == 0) return;
    const std::optional<TRoute> route = history_.Forward();
    if (!route) {
        if (active_) active_->Button("btnNext")->setEnabled(false);
        return;
    }
    ShowEntry(*route);
}

void TControlCenter::ShowEntry(const TRoute& route) {
    // The page reports itself shown; as it is the pending entry, nothing is recorded.
    ShowSecurity(false, route.innerCode);
    if (active_) active_->GoToModule(route.module);
    UpdateNavButtons();
}

void TControlCenter::GetHistoryList(QStringList& lines, int& selected) const {
    lines.clear();
    for (const TRoute& route : history_.NewestFirst()) {
        std::string name, code;
        std::uint8_t category = 0;
        // Without a code table name and code stay empty, and the line ends in "-()".
        if (codeTable_) {
            category = codeTable_->GetCategory(route.innerCode);
            code = codeTable_->GetCode(route.innerCode);
            common::TTickerbookItem item;
            const int index = codeTable_->IndexOf(route.innerCode);
            if (index >= 0 && codeTable_->GetItem(index, item)) {
                // Cuts the fixed-size name at its first zero byte or after 33 bytes; when there is
                // no zero, find returns a huge value and 33 wins. The cut is made on the GB bytes,
                // before conversion.
                name = platform::GbToUtf8(item.name.substr(0, std::min<std::size_t>(33, item.name.find('\0'))));
            }
        }
        lines.append(QString::fromUtf8(RouteOfCategory(category).label) + "-" +
                     QString::fromStdString(ModuleName(route.module)) + "-" + QString::fromStdString(name) + "(" +
                     QString::fromStdString(code) + ")");
    }
    selected = history_.SelectedLine();
    // The placeholder line is no entry, hence the selection of -1.
    if (lines.isEmpty()) {
        lines.append(QStringLiteral("空"));
        selected = -1;
    }
}

void TControlCenter::GoToHistory(int index) {
    // A line without an entry gives no route, and the current page stays.
    if (const std::optional<TRoute> route = history_.Pick(index)) ShowEntry(*route);
}

void TControlCenter::UpdateNavButtons() {
    const TRouteHistory::TNavState state = history_.UpdateNav();
    if (!active_) return;
    active_->Button("btnPrev")->setEnabled(state.back);
    active_->Button("btnNext")->setEnabled(state.forward);
}

// 0 stands for no security, in line with ShowSecurity, which loads nothing for codes of 0 or less.
std::int64_t TControlCenter::GetActiveInnerCode() const { return active_ ? active_->InnerCode() : 0; }

void TControlCenter::RefreshData() {
    if (active_) active_->RefreshFrame();
}

void TControlCenter::ShowNavigation() {
    if (active_) active_->SelectFirstModule();
}

void TControlCenter::ShowHelp() {
    if (active_) active_->ShowHelp();
}

void TControlCenter::ShowAbout() { ViewerServices().showAbout(active_); }

TControlCenter& TControlCenterFactory::ControlCenter() {
    // After Destroy the next call makes a new hub, which has no forms until CreateForms runs
    // again.
    if (!g_hub) g_hub = std::make_unique<TControlCenter>();
    return *g_hub;
}

// Does not create a hub, so callers must expect null.
TControlCenter* TControlCenterFactory::Existing() { return g_hub.get(); }

void TControlCenterFactory::Destroy() { g_hub.reset(); }

platform::WindowHandle ApplicationWindow() { return g_appWindow; }
void SetApplicationWindow(platform::WindowHandle window) { g_appWindow = window; }

}  // namespace corvane
