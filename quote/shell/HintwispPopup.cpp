// The keyboard wizard's pop-up.
#include "quote/shell/HintwispPopup.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace velmora {

// Draws the keyboard wizard's matches and reports clicks back to it. The constructor registers the
// pop-up as the wizard's view; from then on the wizard drives it through ShowHints and HideHints,
// and a click answers with Choose. The shared pointer keeps the wizard alive until the destructor
// has withdrawn the view.
THintwispPopup::THintwispPopup(std::shared_ptr<common::IHintwisp> wizard, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      wizard_(std::move(wizard)),
      typed_(new QLabel(this)),
      list_(new QListWidget(this)) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  list_->setFocusPolicy(Qt::NoFocus);
  setFixedSize(kWidth, kHeight);
  setStyleSheet(QStringLiteral("QWidget { background: black; color: white; font-family: 'WenQuanYi Micro Hei'; }"
                               "QLabel { color: yellow; border: 1px solid gray; padding: 2px; }"
                               "QListWidget { border: 1px solid gray; }"
                               "QListWidget::item:selected { background: navy; color: white; }"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(1);
  layout->addWidget(typed_);
  layout->addWidget(list_);
  // The row number serves as the index of the match, so ShowHints must add exactly one line per
  // entry, in the order given.
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { wizard_->Choose(list_->row(item)); });
  wizard_->SetView(this);
}

// Without this the wizard would keep a pointer to a destroyed view.
THintwispPopup::~THintwispPopup() { wizard_->SetView(nullptr); }

void THintwispPopup::ShowHints(const std::string& typed, const std::vector<common::THintEntry>& entries, int selected,
                               int x, int y) {
  typed_->setText(QString::fromStdString(typed));
  list_->clear();
  for (const common::THintEntry& entry : entries) {
    QString line = QString::fromStdString(entry.code);
    if (!entry.name.empty()) line += QStringLiteral("  ") + QString::fromStdString(entry.name);
    list_->addItem(line);
  }
  // Comes after the refill, because clearing the list also drops its current row.
  list_->setCurrentRow(selected);
  move(x, y);
  show();
}

void THintwispPopup::HideHints() { hide(); }

}  // namespace velmora
