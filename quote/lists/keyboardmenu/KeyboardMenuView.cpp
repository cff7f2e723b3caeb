// The keyboard menu page: painting, keys, mouse and the commands its entries run.
#include "quote/lists/keyboardmenu/KeyboardMenuView.h"

#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <system_error>

#include "platform/GbText.h"
#include "platform/Paths.h"
#include "quote/hub/store/CustomStockFile.h"

namespace velmora {
namespace {

// Shows the menu tree as a full-window page and turns keys and clicks into menu moves or commands.
// PaintMenu measures the captions, stores the column geometry in layout_ and draws into image_,
// which paintEvent then copies to the window. MarkerRect and the mouse handlers read that same
// layout_, so they match what was last painted. Enter and a click on the selected entry meet in
// OpenSelected, which opens a page or hands an entry to RunCommand, and from there commands leave
// through links_.
constexpr int kMarkerSize = 32;
constexpr QRgb kTitleColor = 0x00FFFF;  // aqua
constexpr QRgb kEntryColor = 0xFFFF00;  // yellow

QFont MenuFont(int points) {
    QFont font;
    // Qt tries the families in order, so the later names serve systems that lack the first ones.
    font.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(points);
    font.setBold(true);
    return font;
}

QImage MarkerPicture() {
    QImage picture(kMarkerSize, kMarkerSize, QImage::Format_ARGB32_Premultiplied);
    // The picture starts transparent so that just the triangle covers the menu's black background.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF3030));
    const QPointF arrow[] = {{4, 6}, {28, 16}, {4, 26}};
    painter.drawPolygon(arrow, 3);
    return picture;
}

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

TfrmDosMenu::TfrmDosMenu(TKeyboardMenuLinks links, QWidget* parent)
    : TfrmBaseMDI(parent), links_(std::move(links)), marker_(MarkerPicture()) {
    setWindowTitle(QString::fromUtf8("传统菜单"));
    setObjectName(QStringLiteral("frmDosMenu"));
    // Without tracking, move events would arrive only while a button is held, and the hand cursor
    // would not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

std::filesystem::path TfrmDosMenu::Root() const { return links_.rootFolder ? links_.rootFolder() : std::filesystem::path{}; }

void TfrmDosMenu::showEvent(QShowEvent* event) {
    TfrmBaseMDI::showEvent(event);
    // A spontaneous show comes from the window system, for example after minimizing, and keeps the
    // page the user was on; a show by the program starts again at the root.
    if (event->spontaneous()) return;
    menu_.Reset();
    update();
}

void TfrmDosMenu::resizeEvent(QResizeEvent* event) {
    TfrmBaseMDI::resizeEvent(event);
    update();  // painting resizes the image
}

void TfrmDosMenu::paintEvent(QPaintEvent*) {
    PaintMenu();
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void TfrmDosMenu::PaintMenu() {
    // An empty size would give a null image that QPainter can't draw on, hence the 1 x 1 minimum.
    const QSize client = size().isEmpty() ? QSize(1, 1) : size();
    if (image_.size() != client) image_ = QImage(client, QImage::Format_RGB32);
    image_.fill(Qt::black);
    QPainter painter(&image_);
    const int width = client.width();
    const TMenuItem& page = menu_.Current();

    const QFont titleFont = MenuFont(26);
    painter.setFont(titleFont);
    painter.setPen(QColor(kTitleColor));
    const QFontMetrics titleMetrics(titleFont);
    const QString title = Text(menu_.Title());
    // drawText takes the baseline at this point, so the ascent is added to put the top of the text
    // line at kTitleTop.
    painter.drawText(QPoint((width - titleMetrics.horizontalAdvance(title)) / 2, TMenuLayout::kTitleTop + titleMetrics.ascent()),
                     title);

    const QFont entryFont = EntryFont();
    const QFontMetrics metrics(entryFont);
    painter.setFont(entryFont);
    painter.setPen(QColor(kEntryColor));
    // The font is sized in points, so its pixel height depends on the screen; rows are spaced by
    // the measured height, which the hit test then divides by.
    layout_.rowHeight = std::max(metrics.height(), 1);
    const int page_ = menu_.CurrentPage();
    bool centred = false;
    // The widest caption of the page, so that no caption is cut off in our font ("、" is wider
    // than "10.").
    int widest = 0;
    for (const auto& child : page.children) widest = std::max(widest, metrics.horizontalAdvance(Text(child->caption)));
    switch (page_) {
        case -1: layout_.columnWidth = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8("1、退出系统"))); centred = true; break;
        case kIndexPage: layout_.columnWidth = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8("10.上证基金指数"))); break;
        case kMarketListPage: layout_.columnWidth = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8("10.深证权证"))); break;
        default: layout_.columnWidth = widest;  // the boards' page
    }
    if (page_ == kIndexPage) {
        // The two columns sit either side of the middle, each kIndexColumnGap away from it. With a
        // width of 1000 and columns of 300, they start at 160 and 540.
        layout_.left = static_cast<int>(std::lround(width / 2.0 - layout_.columnWidth)) - TMenuLayout::kIndexColumnGap;
        layout_.rightLeft = static_cast<int>(std::lround(width / 2.0)) + TMenuLayout::kIndexColumnGap;
    } else {
        layout_.left = static_cast<int>(std::lround((width - layout_.columnWidth) / 2.0));
        layout_.rightLeft = layout_.left;
    }
    for (int i = 0; i < page.Count(); ++i) {
        // Entry 12 starts the right column at row 0; MarkerRect makes the same split, and the two
        // must agree.
        const bool right = page_ == kIndexPage && i >= TMenuLayout::kRightColumnRows;
        const int row = right ? i - TMenuLayout::kRightColumnRows : i;
        const QRect cell(right ? layout_.rightLeft : layout_.left, TMenuLayout::kFirstRowTop + row * layout_.rowHeight,
                         layout_.columnWidth, layout_.rowHeight);
        // The clip has to be undone after each cell: the marker is drawn left of the column and
        // would be cut away by the last cell's clip.
        painter.save();
        painter.setClipRect(cell);
        painter.drawText(cell, (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, Text(page.Child(i).caption));
        painter.restore();
    }
    // Asked for after layout_ is set, since the rectangle is computed from it.
    const QRect marker = MarkerRect();
    if (!marker.isEmpty()) painter.drawImage(marker.topLeft(), marker_);
}

QFont TfrmDosMenu::EntryFont() { return MenuFont(30); }

// For entry 13 with the right column at 540 and rows of 40, the row is 1 and the marker's corner
// is (505, 125). It is 32 wide and starts 35 left of the column, which leaves 3 pixels before the
// text.
QRect TfrmDosMenu::MarkerRect() const {
    const TMenuItem& page = menu_.Current();
    const int selected = page.selected;
    if (selected < 0 || selected >= page.Count()) return {};
    const bool right = menu_.CurrentPage() == kIndexPage && selected >= TMenuLayout::kRightColumnRows;
    const int row = right ? selected - TMenuLayout::kRightColumnRows : selected;
    const int left = (right ? layout_.rightLeft : layout_.left) - TMenuLayout::kMarkerLeft;
    const int top = TMenuLayout::kFirstRowTop + row * layout_.rowHeight + TMenuLayout::kMarkerDown;
    return {left, top, kMarkerSize, kMarkerSize};
}

void TfrmDosMenu::ViewKeyDown(std::uint16_t& key, common::TShiftState) {
    // Keys the menu used stay with it: the arrows would otherwise also step the current
    // security, Enter and Esc also switch views.
    switch (key) {
        case common::VK_ESCAPE:
            // On the root Escape returns false and the key keeps its value, so it remains
            // available to whoever handles it next.
            if (menu_.Escape()) {
                key = 0;
                update();
            }
            break;
        case 37:
        case 38:
        case 39:
        case 40:
            // The result is ignored: an arrow counts as used even when the selection can't move.
            menu_.Arrow(key);
            key = 0;
            update();
            break;
        case common::VK_RETURN:
            key = 0;
            OpenSelected();
            break;
        default: break;
    }
}

void TfrmDosMenu::OpenSelected() {
    const TMenuItem& page = menu_.Current();
    // The boards must be loaded before Open, which tells a page from an entry by its children.
    // Reloading on each opening also picks up changes to the file.
    if (menu_.OnRoot() && page.selected == kBoardPage) ReloadBoards();
    if (const TMenuItem* entry = menu_.Open()) RunCommand(*entry);
    update();
}

void TfrmDosMenu::ReloadBoards() {
    const std::filesystem::path file = platform::ResolvePath(Root(), "Data\\Group\\CustomBoard.dat");
    std::error_code error;
    // The error_code overload reports a failed check as false instead of throwing, and the boards
    // already in the menu stay.
    if (!std::filesystem::is_regular_file(file, error)) return;
    TCustomStockData data;
    if (TCustomStockFile::LoadFromFile(file, data) == GroupFileStatus::Missing) return;
    std::vector<std::string> names;
    // Names are converted from GB to the menu's UTF-8 and kept in file order, because a board's
    // position becomes the value of ShowCustomBoard.
    for (const TCustomStock& group : data.groups) names.push_back(platform::GbToUtf8(group.name));
    menu_.SetBoards(names);
}

void TfrmDosMenu::RunCommand(const TMenuItem& entry) {
    const TMenuRun run = RunOf(entry.command);
    ICommandSink* commands = links_.commands;
    if (!commands) return;
    switch (run.kind) {
        case TMenuRun::IndexChart: commands->Execute({.id = TCommandId::ShowSecurityChart, .code = run.code, .value = 0}); break;
        case TMenuRun::MarketList: commands->Execute({.id = TCommandId::ShowMarketList, .value = run.value}); break;
        case TMenuRun::CustomBoard: commands->Execute({.id = TCommandId::ShowCustomBoard, .value = run.value}); break;
        case TMenuRun::MultiChart: {
            const std::filesystem::path file = platform::ResolvePath(Root(), "Data\\Group\\ZXG.dat");
            std::error_code error;
            if (!std::filesystem::is_regular_file(file, error)) return;
            TCustomStockData data;
            TCustomStockFile::LoadFromFile(file, data);
            // The chart command is sent only if the file's first group holds securities; otherwise
            // the entry does nothing.
            if (data.groups.empty() || data.groups.front().keys.empty()) return;
            // The browse list is set before the command, so it is already in place when
            // ShowMultiGraph runs.
            if (links_.setBrowseList) links_.setBrowseList(data.groups.front().keys);
            commands->Execute({.id = TCommandId::ShowMultiGraph});
            break;
        }
        case TMenuRun::Exit: commands->Execute({.id = TCommandId::ExitProgram}); break;
        case TMenuRun::None: break;
    }
}

void TfrmDosMenu::RefreshData() {
    TfrmBaseMDI::RefreshData();
    if (links_.requestIndexes) links_.requestIndexes();
}

void TfrmDosMenu::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Before the first paint the column width is 0, so nothing is hit and the arrow cursor stays.
    setCursor(menu_.HitTest(at.x(), at.y(), layout_) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    TfrmBaseMDI::mouseMoveEvent(event);
}

void TfrmDosMenu::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int hit = menu_.HitTest(at.x(), at.y(), layout_);
    if (hit < 0) return;
    // Select moves the selection and tells whether it was there already. Entering a page selects
    // its first entry, so that one opens on a single click while the others need two.
    if (menu_.Select(hit)) OpenSelected();
    update();
}

}  // namespace velmora
