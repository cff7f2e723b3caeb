// The keyboard wizard's pop-up.
#pragma once

#include <QWidget>
#include <memory>

#include "common/Hintwisp.h"

class QLabel;
class QListWidget;

namespace velmora {

// The keyboard wizard's pop-up: the typed text over the list of matches, shown at the wizard's
// position without taking the focus, so the keys keep going to the window being typed into.
// A click on a line chooses it.
class THintwispPopup : public QWidget, public common::IHintwispView {
 public:
  static constexpr int kWidth = 235;
  static constexpr int kHeight = 235;

  // Becomes the wizard's view until it is destroyed.
  explicit THintwispPopup(std::shared_ptr<common::IHintwisp> wizard, QWidget* parent = nullptr);
  ~THintwispPopup() override;

  void ShowHints(const std::string& typed, const std::vector<common::THintEntry>& entries, int selected, int x,
                 int y) override;
  void HideHints() override;

  QListWidget* List() const { return list_; }

 private:
  std::shared_ptr<common::IHintwisp> wizard_;
  QLabel* typed_;
  QListWidget* list_;
};

}  // namespace velmora
