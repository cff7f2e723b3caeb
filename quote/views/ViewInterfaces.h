// What the command hub uses of the views it switches between.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the command hub uses of the views and windows it switches between. Each view implements
// the interface of its kind besides its widget base; the command hub finds it with dynamic_cast,
// so a view that does not (yet) offer an operation simply is not asked.
namespace velmora {

// The quote list.
class IPriceTableView {
 public:
  virtual ~IPriceTableView() = default;
  // 0-4 Shanghai A, B, fund, bond, warrant; 5-9 the same in Shenzhen; 10 a given list;
  // 11 own stocks; 12 indexes.
  virtual void ShowList(int listKind) = 0;
  virtual void ShowListByCode(const std::string& code) = 0;  // "61", "62", "63", "64", "51"
  virtual void ShowCustomBoard(int index) = 0;
  virtual void ShowSecurityList(const std::string& caption, const std::vector<std::int64_t>& codes) = 0;
  virtual std::int64_t GetSelectedSecurity() const = 0;  // -1: none
  virtual std::vector<std::int64_t> GetListKeys() const = 0;
};

// The multi-chart grid.
class IMultiGraphView {
 public:
  virtual ~IMultiGraphView() = default;
  virtual void LoadListAt(std::int64_t code) = 0;  // the hub's browse list, at the page of the code
  virtual void PrevPage() = 0;
  virtual void NextPage() = 0;
  virtual void FewerCells() = 0;
  virtual void MoreCells() = 0;
};

// The deal details.
class IDealView {
 public:
  virtual ~IDealView() = default;
  virtual void SetPage(int page) = 0;  // 1 deals, 2 order-book replay, 3 cancellations
};

// The K-line table.
class IDayLineView {
 public:
  virtual ~IDayLineView() = default;
  virtual int GetPeriod() const = 0;
  virtual void SetPeriod(int period) = 0;
};

// The composite ranking, as an MDI page and as a floating pop-up.
class IRankingView {
 public:
  virtual ~IRankingView() = default;
  virtual void SelectMarket(int market) = 0;  // 81-89
  virtual void SetViewActive(bool active) = 0;
  virtual void RefreshData() = 0;
  virtual std::int64_t GetShownSecurity() const = 0;
};

// The fundamentals host.
class IF10View {
 public:
  virtual ~IF10View() = default;
  virtual void ShowSecurity(std::int64_t code) = 0;
  virtual void GoToModule(std::uint8_t module, std::int64_t code) = 0;
  virtual std::int64_t GetShownSecurity() const = 0;
};

// The text-fundamentals host.
class IF9View {
 public:
  virtual ~IF9View() = default;
  virtual void ShowSecurity(std::int64_t code) = 0;
};

// The Level-2 statistics window.
class ILevel2StatView {
 public:
  virtual ~ILevel2StatView() = default;
  virtual void SetSecurity(std::int64_t code) = 0;
};

// The web home-page window.
class IWebPageView {
 public:
  virtual ~IWebPageView() = default;
  virtual std::string GetAddress() const = 0;
  virtual void Navigate(const std::string& address) = 0;
};

}  // namespace velmora
