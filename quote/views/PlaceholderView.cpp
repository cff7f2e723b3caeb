// The view shown for a kind of view no feature supplies yet.
#include "quote/views/PlaceholderView.h"

#include <array>

namespace velmora {

// Paints a caption in the middle of an otherwise empty view. The caption is kept only as the
// window title, which Paint reads back on each repaint, and ChildWindowCaption gives the text for
// a kind of view.
TPlaceholderView::TPlaceholderView(const QString& caption, QWidget* parent) : TfrmBaseMDI(parent) {
  setWindowTitle(caption);
}

void TPlaceholderView::Paint(TCanvas& canvas) {
  canvas.Brush.Style = bsClear;
  canvas.Font.Color = clSilver;
  canvas.Font.Size = 12;
  const QString text = windowTitle();
  canvas.TextOut((width() - canvas.TextWidth(text)) / 2, (height() - canvas.TextHeight(text)) / 2, text);
}

QString ChildWindowCaption(TChildWindowType type) {
  // Indexed by the kind's number, so the order matters: 0 is "行情报价", 12 is "键盘菜单". The index is
  // not checked; a kind must be below kChildWindowTypeCount.
  static const std::array<const char*, kChildWindowTypeCount> kCaptions = {
      "行情报价", "分析图表", "多股同列", "综合排名", "成交明细", "指数分时成交", "K线数据",
      "资讯档案", "个股资讯", "",         "",         "",         "键盘菜单", "",
      "",         "",         "",         "",         "",         "",         "",
      "网页资讯", "网页资讯",
  };
  return QString::fromUtf8(kCaptions[type]);
}

}  // namespace velmora
