// The view shown for a kind of view no feature supplies yet.
#pragma once

#include <QString>

#include "quote/panels/ChildWindowType.h"
#include "quote/views/ViewBase.h"

namespace velmora {

// Stands in for a view whose window another part of the program supplies later: a black view
// with its caption in the middle.
class TPlaceholderView : public TfrmBaseMDI {
 public:
  explicit TPlaceholderView(const QString& caption, QWidget* parent = nullptr);

 protected:
  void Paint(TCanvas& canvas) override;
};

// The caption of a kind of view.
QString ChildWindowCaption(TChildWindowType type);

}  // namespace velmora
