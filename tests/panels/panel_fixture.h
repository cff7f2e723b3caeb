// An offscreen image with a canvas, the colour scheme 0 chosen, and a fake hub for panels.
#pragma once

#include <QImage>
#include <memory>

#include "panels/FakePanelHub.h"
#include "panels/canvas_fixture.h"
#include "quote/panels/ColorTheme.h"

namespace velmora::test {

class PanelFixture : public CanvasFixture {
protected:
    void SetUp() override {
        image = QImage(640, 400, QImage::Format_RGB32);
        CanvasFixture::SetUp();
        theme->SelectScheme(0);
    }

    template <class Panel>
    void PaintPanel(Panel& panel) {
        image.fill(Qt::black);
        Paint([&] { panel.Paint(); });
    }
    TColor Scheme(int index) const { return TColorTheme::Scheme(0)[static_cast<std::size_t>(index)]; }

    std::shared_ptr<TColorTheme> theme = TColorTheme::Create();
    FakePanelHub hub;
};

}  // namespace velmora::test
