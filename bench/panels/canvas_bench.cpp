// How many full-screen paints of a quote table the canvas manages per second: 2,000 text cells
// (names, prices with underlined decimals, volumes) and 2,000 grid and chart line segments on a
// 1920x1080 image. The price table needs at least 60.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "quote/panels/Canvas.h"
#include "quote/panels/DrawUtils.h"

namespace {

using namespace velmora;

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bench_canvas";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() == nullptr) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QGuiApplication app(argc, argv);
  }
}

// `serial` shifts every number, so that a new serial gives texts the canvas has not drawn before.
void PaintTable(TCanvas& canvas, int serial) {
  constexpr int kColumns = 10;
  constexpr int kRows = 50;  // kColumns * kRows * 4 cells = 2,000 text cells
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clBlack;
  canvas.FillRect({0, 0, 1920, 1080});
  canvas.Font.Name = QStringLiteral("宋体");
  canvas.Font.Size = 9;
  int cells = 0;
  for (int row = 0; row < kRows; ++row) {
    const int y = 20 + row * 21;
    for (int column = 0; column < kColumns; ++column) {
      const int x = column * 192;
      const int cell = row * kColumns + column + serial * kRows * kColumns;
      const float price = 5.0f + float(cell % 99991) / 100.0f;
      canvas.Brush.Style = bsClear;
      canvas.Font.Color = clSilver;
      canvas.TextOut(x + 2, y, QStringLiteral("东泰银行"));
      canvas.TextOut(x + 60, y, QString::number(600000 + cell % 400000));
      DrawPriceRight(canvas, x + 150, y, price, (row + column) % 2 != 0 ? clRed : clLime, false, false);
      canvas.Font.Name = QStringLiteral("宋体");
      canvas.Font.Size = 9;
      canvas.Font.Color = clYellow;
      canvas.TextOut(x + 152, y, QString::number(cell * 100));
      cells += 4;
    }
  }
  benchmark::DoNotOptimize(cells);
  // 2,000 segments: row and column grid lines, dotted guides and a diagonal price curve.
  canvas.Pen.Width = 1;
  for (int row = 0; row < kRows; ++row) {
    DrawHLine(canvas, 0, 18 + row * 21, 1920, clMaroon);
  }
  for (int column = 0; column < kColumns; ++column) {
    DrawVLine(canvas, column * 192, 0, 1080, clMaroon);
  }
  canvas.Pen.Style = psDot;
  for (int guide = 0; guide < 40; ++guide) {
    DrawHLine(canvas, 0, 5 + guide * 27, 1920, clGray);
  }
  canvas.Pen.Style = psSolid;
  canvas.Pen.Color = clWhite;
  canvas.MoveTo(0, 540);
  for (int point = 1; point <= 2000 - kRows - kColumns - 40; ++point) {
    canvas.LineTo(point, 540 + int(300 * ((point * 37) % 101 - 50) / 50.0));
  }
}

// Arg 0: the same quotes painted again (a repaint); arg 1: every number new on every paint.
void BM_PaintQuoteTable(benchmark::State& state) {
  EnsureApplication();
  QImage image(1920, 1080, QImage::Format_RGB32);
  TCanvas canvas;
  int serial = 0;
  for (auto _ : state) {
    TCanvasScope scope(canvas, image);
    PaintTable(canvas, state.range(0) != 0 ? ++serial : 0);
  }
  state.counters["paints_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaintQuoteTable)->ArgName("new_numbers")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
