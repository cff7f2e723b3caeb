// The start-up picture.
#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace velmora {

// The start-up picture: borderless, on top, centred on the screen; it closes itself after five
// seconds or when clicked, and frees itself on closing. It also points the configuration at the
// program's folders and reads the installed version list, which the version line shows.
class TfrmSplash : public QWidget {
public:
    static constexpr int kCloseAfterMs = 5000;

    explicit TfrmSplash(int closeAfterMs = kCloseAfterMs);
    ~TfrmSplash() override;

    // The splash while it is open, else nullptr.
    static TfrmSplash* Current();
    // Closes and frees a splash that is still open (the login does this before its dialog shows).
    static void FreeCurrent();

    QString VersionText() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* picture_;
    QLabel* version_;
    QTimer closeTimer_;
};

}  // namespace velmora
