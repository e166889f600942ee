/*
 * Builds and runs the home view. Two registered layouts, chosen by screen height, lay out a
 * coloured bar, a green header with a paged row of person tiles, a two-by-two grid of body values
 * and a hint band at the bottom. The constructor loads one layout, which fills the view's widget
 * fields, then wires taps to small methods that only forward to the delegate. The pager is rebuilt
 * from a saved list of users, or from the guest's list in visitor mode, and shares
 * personDetailInfoArr, m_realCurrentPage and the session's current ID with the values grid, which
 * shows the current person's latest result. Rebuilds size everything from m_newBounds, which is
 * taken at the pager's first resize; in visitor mode (m_typeOfView 1) that resize also triggers
 * the first fill.
 */
#include "Measure/HomeMainView.h"

#include "PublicClasses/Constants/PublicConstants.h"
#include "PublicClasses/State/Session.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Store/SaveFileManager.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/LogCategories.h"
#include "platform/PageControl.h"
#include "platform/PlatformClock.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

// Sources are compiled in batches: the helpers keep to a namespace of their own.
namespace {
namespace home_view {

// The header starts at this height, and the pager's top is this plus kPagerGap (64 + 12 = 76 in
// content coordinates).
constexpr int kBarHeight = 64;
// From the bar's bottom to the pager's top; the tiles' heads reach above it.
constexpr int kPagerGap = 12;
// The values grid ends this far above the content's bottom, and the hint band fills that strip.
constexpr int kHintHeight = 60;
// Height of the strip that holds the page dots; headerBottom adds it after indicatorTop.
constexpr int kIndicatorHeight = 14;
// The wave picture fills this much at the header's bottom, and headerBottom adds it after the
// dots.
constexpr int kWaveHeight = 10;
// The tiles' heads and figures reach this far above and below the pager.
const QMargins kPagerOverflow(0, PersonalInfoView::kOverflow, 0, PersonalInfoView::kOverflow);

const QColor kValueColor(117, 184, 38);
const QColor kCaptionColor(153, 153, 153);
const QColor kSeparatorColor(238, 238, 238);

// The two layouts differ in the pager: the tall screens' pager keeps 45
// points more below its tiles, and both grow with the screen.
struct HomeLayoutMetrics {
    // Each registered layout fixes this: true for "HomeMainView-3.5", which layoutName picks on
    // screens taller than 600 points.
    bool tall;

    // Takes the content's height, not the screen's: a tall layout with 700 points of content gets
    // 370, and a short one with 500 gets 200.
    int pagerHeight(int contentHeight) const
    {
        if (tall)
            return contentHeight > 650 ? 370 : 330;
        return contentHeight > 480 ? 200 : 180;
    }
    // A tile is square and 65 points (tall) or 20 points (short) less than the pager: 370 gives
    // 305 and 200 gives 180, the same sides refeshTheScrollViewShow computes from the pager's
    // bounds.
    int tileSide(int contentHeight) const { return pagerHeight(contentHeight) - (tall ? 65 : 20); }
    int pagerTop() const { return kBarHeight + kPagerGap; }
    // The dots sit just below the tiles' figures, the green ends below them.
    int indicatorTop(int contentHeight) const
    {
        // The same screen-height rule that makeTile passes to each tile as its offset, so the dots
        // follow the tiles' figures.
        const int offsetY = DeviceScreen::height() > 700 ? 15 : 10;
        // Tall, 700 points of content, a screen over 700 points high: 76 + 305 + 15 - 3 = 393.
        return pagerTop() + tileSide(contentHeight) + offsetY - 3;
    }
    int headerBottom(int contentHeight) const
    {
        // From the example above: 393 + 14 + 10 = 417, where the values grid begins.
        return indicatorTop(contentHeight) + kIndicatorHeight + kWaveHeight;
    }
};

// The colour goes in through the palette and the text is centred; callers that need another
// alignment or a style sheet set it afterwards.
QLabel* homeLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font, const QColor& color)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A plain coloured widget; callers pin it one point thick.
QWidget* separator(QWidget* parent, const QString& name)
{
    auto* line = new QWidget(parent);
    line->setObjectName(name);
    ViewStyle::setBackgroundColor(line, kSeparatorColor);
    return line;
}

// The image comes from ImageResources by name; callers set the frame or pin it.
ImageView* picture(QWidget* parent, const QString& name, const QString& image)
{
    auto* view = new ImageView(parent);
    view->setObjectName(name);
    view->setImage(ImageResources::named(image));
    return view;
}

// The bar: the share button on the left, the title, the music switch on the
// right (where the first-use overlay points at it).
void buildBar(HomeMainView* view, QWidget* content)
{
    auto* bar = new QWidget(content);
    bar->setObjectName(QStringLiteral("homeBar"));
    ViewStyle::setBackgroundColor(bar, Unity::getMainStyleColor());
    // The pin callback gets the parent's rectangle, so the bar follows the content's width at each
    // layout.
    ViewStyle::pin(bar, [](const QRect& r) { return QRect(0, 0, r.width(), kBarHeight); });

    QLabel* title = homeLabel(bar, QStringLiteral("homeTitle"), QStringLiteral("悦衡"), Unity::getBoldFont(18), Qt::white);
    // An inset of 60 points on each side leaves room for the share button at the left and the
    // music switch at the right.
    ViewStyle::pin(title, [](const QRect& r) { return QRect(60, 20, r.width() - 120, 44); });

    // Kept in the view's field; the constructor connects its click to addUserBtnClicked.
    view->addUserBtn = new QPushButton(bar);
    view->addUserBtn->setObjectName(QStringLiteral("addUserBtn"));
    view->addUserBtn->setFlat(true);
    view->addUserBtn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    view->addUserBtn->setIcon(QIcon(ImageResources::named(QStringLiteral("pic_Home_share"))));
    view->addUserBtn->setIconSize(QSize(22, 22));
    ViewStyle::pin(view->addUserBtn, [](const QRect&) { return QRect(10, 27, 30, 30); });

    // The 44-point square is the switch's tap area: the constructor taps the image's parent, which
    // is this widget, not the 30-point image.
    auto* musicBgView = new QWidget(bar);
    musicBgView->setObjectName(QStringLiteral("musicBgView"));
    ViewStyle::pin(musicBgView, [](const QRect& r) { return QRect(r.width() - 51, 20, 44, 44); });
    // The first animation frame stands as the still picture until
    // startPlayMusicImageViewsAnimation runs.
    view->playMudictImageView = picture(musicBgView, QStringLiteral("playMudictImageView"), QStringLiteral("home_playmusic_1"));
    view->playMudictImageView->setGeometry(7, 7, 30, 30);
}

// The green header: the pager, its dots, the coach entry and the wave.
void buildHeader(HomeMainView* view, QWidget* content, const HomeLayoutMetrics& metrics)
{
    // Spans from the bar's bottom to headerBottom: 417 - 64 = 353 points high in the tall example.
    auto* header = new QWidget(content);
    header->setObjectName(QStringLiteral("userScrollBgView"));
    ViewStyle::setBackgroundColor(header, Unity::getMainStyleColor());
    ViewStyle::pin(header, [metrics](const QRect& r) {
        return QRect(0, kBarHeight, r.width(), metrics.headerBottom(r.height()) - kBarHeight);
    });
    // The header's children are pinned inside the header, whose rectangle lacks the content height
    // the metrics need, so they read it from the content when they are laid out.
    const auto contentHeight = [content] { return content->height(); };

    // Below the pager, so that drags over the dots still move the pages.
    view->pageControlSuperView = new QWidget(header);
    view->pageControlSuperView->setObjectName(QStringLiteral("pageControlSuperView"));
    // Turned into header coordinates by taking off the bar: 393 - 64 = 329 in the tall example.
    ViewStyle::pin(view->pageControlSuperView, [metrics, contentHeight](const QRect& r) {
        return QRect(0, metrics.indicatorTop(contentHeight()) - kBarHeight, r.width(), kIndicatorHeight);
    });

    view->homePic = picture(header, QStringLiteral("homePic"), QStringLiteral("pic_Home_wave"));
    // Only one point at each side stays fixed, so the wave stretches across any width.
    view->homePic->setCapInsets(QMargins(1, 0, 1, 0));
    ViewStyle::pin(view->homePic, [](const QRect& r) { return QRect(0, r.height() - kWaveHeight, r.width(), kWaveHeight); });

    auto* pager = new ScrollView(header);
    view->myUserScrollView = pager;
    pager->setObjectName(QStringLiteral("myUserScrollView"));
    // Lets the tiles' heads and figures draw past the pager's frame, by
    // PersonalInfoView::kOverflow above and below.
    pager->setOverflow(kPagerOverflow);
    // The rectangle handed to frameFor starts kPagerGap below the header's top and is pagerHeight
    // high.
    ViewStyle::pin(pager, [pager, metrics, contentHeight](const QRect& r) {
        return pager->frameFor(
            QRect(0, metrics.pagerTop() - kBarHeight, r.width(), metrics.pagerHeight(contentHeight())));
    });

    // The coach entry, above the pager's overflow so that it takes its taps.
    view->addWaistLinesBtn = new QPushButton(header);
    view->addWaistLinesBtn->setObjectName(QStringLiteral("addWaistLinesBtn"));
    view->addWaistLinesBtn->setFlat(true);
    // White at alpha 51 of 255, laid over the green header.
    ViewStyle::setBackgroundColor(view->addWaistLinesBtn, QColor(255, 255, 255, 51));
    ViewStyle::setCornerRadius(view->addWaistLinesBtn, 13);
    ViewStyle::pin(view->addWaistLinesBtn, [](const QRect&) { return QRect(10, 10, 96, 26); });
    view->addWaistLinesImagV = picture(view->addWaistLinesBtn, QStringLiteral("addWaistLinesImagV"),
                                       QStringLiteral("pic_Home_client"));
    // The picture and the caption pass mouse events through, so a press anywhere on the button
    // clicks it.
    view->addWaistLinesImagV->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->addWaistLinesImagV->setGeometry(9, 5, 16, 16);
    QFont captionFont = Unity::getSystemFont(12);
    captionFont.setBold(true);
    view->addWaistLinesLabel =
        homeLabel(view->addWaistLinesBtn, QStringLiteral("addWaistLinesLabel"), QStringLiteral("客户管理"), captionFont, Qt::white);
    view->addWaistLinesLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Inside a styled button the palette gives way to style sheets.
    view->addWaistLinesLabel->setStyleSheet(QStringLiteral("color: #ffffff;"));
    view->addWaistLinesLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->addWaistLinesLabel->setGeometry(29, 0, 54, 26);
    // The arrow belongs to the header, not the button, and is pinned over the button's right end
    // at (91, 18).
    view->waistLinesImagV = picture(header, QStringLiteral("waistLinesImagV"), QStringLiteral("pic_Home_arrow"));
    view->waistLinesImagV->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewStyle::pin(view->waistLinesImagV, [](const QRect&) { return QRect(10 + 96 - 15, 10 + 8, 7, 10); });
}

// The four values, two by two, each with its caption and unit.
void buildValues(HomeMainView* view, QWidget* content, const HomeLayoutMetrics& metrics)
{
    auto* values = new QWidget(content);
    values->setObjectName(QStringLiteral("valuesView"));
    ViewStyle::setBackgroundColor(values, Qt::white);
    // Fills from headerBottom down to the hint band; in the tall example with 700 points of
    // content it starts at 417 and is 700 - 60 - 417 = 223 high.
    ViewStyle::pin(values, [metrics](const QRect& r) {
        const int top = metrics.headerBottom(r.height());
        return QRect(0, top, r.width(), r.height() - kHintHeight - top);
    });

    // The pointer to member lets one loop store each value label in its own HomeMainView field.
    struct Cell {
        const char* name;
        const char* label;
        const char* caption;
        QLabel* HomeMainView::*outlet;
    };
    const std::array<Cell, 4> cells{{
        {"firstView", "firstLabel", "体脂率(%)", &HomeMainView::firstLabel},
        {"secondView", "secondLabel", "肌肉量(kg)", &HomeMainView::secondLabel},
        {"thirdView", "thirdLabel", "基础代谢(kcal)", &HomeMainView::thirdLabel},
        {"fourView", "fourLabel", "身体年龄(岁)", &HomeMainView::fourLabel},
    }};
    for (int i = 0; i < int(cells.size()); ++i) {
        auto* cell = new QWidget(values);
        cell->setObjectName(QLatin1String(cells[i].name));
        ViewStyle::pin(cell, [i](const QRect& r) {
            // The right column and bottom row take the leftover point: a width of 375 gives 187
            // for cells 0 and 2 and 188 for cells 1 and 3, placed at x 187.
            const int width = r.width() / 2;
            const int height = r.height() / 2;
            return QRect((i % 2) * width, (i / 2) * height, i % 2 ? r.width() - width : width,
                         i / 2 ? r.height() - height : height);
        });
        // The stretch above and below centres the value and its caption vertically in the quarter.
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        // Starts as "0", the same text refreshTheViewInit puts back.
        QLabel* value = homeLabel(cell, QLatin1String(cells[i].label), QStringLiteral("0"), Unity::getCurrentFont(36), kValueColor);
        QLabel* caption = homeLabel(cell, QStringLiteral("%1Caption").arg(QLatin1String(cells[i].label)),
                                    QString::fromUtf8(cells[i].caption), Unity::getSystemFont(12), kCaptionColor);
        column->addStretch(1);
        column->addWidget(value);
        column->addWidget(caption);
        column->addStretch(1);
        // Only the value label is kept; the caption is never changed after this.
        view->*(cells[i].outlet) = value;
    }
    QWidget* across = separator(values, QStringLiteral("valuesRowLine"));
    // The horizontal line runs at half height with 15 points kept clear at each side, and the
    // vertical line below keeps 12 points clear at top and bottom.
    ViewStyle::pin(across, [](const QRect& r) { return QRect(15, r.height() / 2, r.width() - 30, 1); });
    QWidget* down = separator(values, QStringLiteral("valuesColumnLine"));
    ViewStyle::pin(down, [](const QRect& r) { return QRect(r.width() / 2, 12, 1, r.height() - 24); });
}

QWidget* buildHomeLayout(QWidget* owner, const HomeLayoutMetrics& metrics)
{
    // The cast assumes the owner is a HomeMainView, as it is in the constructor's
    // LayoutLoader::load call.
    auto* view = static_cast<HomeMainView*>(owner);
    auto* content = new QWidget(owner);
    content->setObjectName(QStringLiteral("homeContentView"));
    ViewStyle::setBackgroundColor(content, Unity::getBackStyleColor());

    // Later siblings stack over earlier ones, so the sub-menu created last is drawn above the bar
    // and the header.
    buildBar(view, content);
    buildHeader(view, content, metrics);
    buildValues(view, content, metrics);

    // The scale hint's band at the bottom, a tap on it asks for a search.
    view->bleView = new QWidget(content);
    view->bleView->setObjectName(QStringLiteral("bleView"));
    // The tags let getHintLableView reach the container through content, band and container, with
    // no field kept for it.
    ViewTags::setTag(view->bleView, HomeMainView::kHintBandTag);
    ViewStyle::pin(view->bleView, [](const QRect& r) { return QRect(0, r.height() - kHintHeight, r.width(), kHintHeight); });
    auto* hintContainer = new QWidget(view->bleView);
    hintContainer->setObjectName(QStringLiteral("hintLableView"));
    ViewTags::setTag(hintContainer, HomeMainView::kHintContainerTag);
    ViewStyle::pinToEdges(hintContainer);

    view->subSelectedView = new QWidget(content);
    view->subSelectedView->setObjectName(QStringLiteral("subSelectedView"));
    ViewStyle::setBackgroundColor(view->subSelectedView, Qt::white);
    // Sits at the right, just under the bar, and starts hidden until it is shown.
    ViewStyle::pin(view->subSelectedView, [](const QRect& r) { return QRect(r.width() - 130, kBarHeight, 120, 90); });
    view->subSelectedView->hide();
    return content;
}

// Both factories are registered during static initialisation, under the two names layoutName
// returns; the constructor's Q_UNUSED keeps this flag referenced.
const bool kHomeLayouts = LayoutLoader::registerLayout(QStringLiteral("HomeMainView-3.5"),
                                                       [](QWidget* owner) -> QWidget* { return buildHomeLayout(owner, {true}); })
    && LayoutLoader::registerLayout(QStringLiteral("HomeMainView-3.5New"),
                                    [](QWidget* owner) -> QWidget* { return buildHomeLayout(owner, {false}); });

// The list under the key in a home-selection or family file; empty when the
// file, the key or the list is missing.
QStringList homeListOf(const QString& fileName, const QString& key)
{
    // A missing file gives an empty result, and a missing key returns before any conversion.
    const auto dict = SaveFileManager::getDataDictionaryFromDocumentPath(fileName);
    if (!dict || !dict->contains(key))
        return {};
    const QVariant entry = dict->value(key);
    // Only list types are read; any other value is logged and gives an empty list instead of being
    // converted.
    if (entry.typeId() != QMetaType::QVariantList && entry.typeId() != QMetaType::QStringList) {
        qCWarning(lcUi).noquote() << fileName << "holds no list of users; the home pager shows none of them";
        return {};
    }
    return entry.toStringList();
}

} // namespace home_view
} // namespace

HomeMainView::HomeMainView(QWidget* parent)
    : QWidget(parent)
{
    using namespace home_view;
    Q_UNUSED(kHomeLayouts);
    setObjectName(QStringLiteral("HomeMainView"));
    // The loader builds the layout and fills the widget fields. If it fails, or the pager is
    // missing, the view stays empty and the pager methods return early on the null pager.
    QWidget* content = LayoutLoader::load(layoutName(), this);
    if (!content || !myUserScrollView)
        return;
    // Tagged for getHintLableView, which starts its search at this tag.
    ViewTags::setTag(content, kContentTag);
    ViewStyle::pinToEdges(content);

    myUserScrollView->setPagingEnabled(true);
    myUserScrollView->setShowsHorizontalScrollIndicator(false);
    // Drag and deceleration callbacks come here and drive the page logic below.
    myUserScrollView->setDelegate(this);
    ViewStyle::setBackgroundColor(myUserScrollView->parentWidget(), Unity::getMainStyleColor());
    // The pager's bounds are taken at its first layout.
    myUserScrollView->installEventFilter(this);

    // Replaces the 36-point value font the layout set, on screens below 500 points.
    const QFont valueFont = Unity::getCurrentFont(DeviceScreen::height() < 500 ? 26 : 36);
    for (QLabel* label : {firstLabel, secondLabel, thirdLabel, fourLabel})
        label->setFont(valueFont);

    // The guard makes a tap that arrives after the view is deleted do nothing.
    QPointer<HomeMainView> self(this);
    const auto tapOn = [self](QWidget* view, void (HomeMainView::*action)()) {
        GestureRecognizer::addTap(view, [self, action] {
            if (self)
                (self.data()->*action)();
        });
    };
    // The tap goes on the label's parent cell, so the whole quarter of the grid takes it.
    tapOn(firstLabel->parentWidget(), &HomeMainView::firstClicke);
    tapOn(secondLabel->parentWidget(), &HomeMainView::secondClicke);
    tapOn(thirdLabel->parentWidget(), &HomeMainView::thirdClicke);
    tapOn(fourLabel->parentWidget(), &HomeMainView::fourClicke);
    tapOn(bleView, &HomeMainView::bleViewClicked);
    tapOn(playMudictImageView->parentWidget(), &HomeMainView::startPlayMusicImageViews);
    connect(addUserBtn, &QPushButton::clicked, this, &HomeMainView::addUserBtnClicked);
    connect(addWaistLinesBtn, &QPushButton::clicked, this, &HomeMainView::addNewLinesData);
}

QString HomeMainView::layoutName()
{
    // The threshold is the screen's height: 640 picks the tall layout, 600 the short one.
    return DeviceScreen::height() > 600 ? QStringLiteral("HomeMainView-3.5") : QStringLiteral("HomeMainView-3.5New");
}

QWidget* HomeMainView::getHintLableView() const
{
    // Returns null as soon as any tag in the chain is not found.
    QWidget* content = ViewTags::viewWithTag(const_cast<HomeMainView*>(this), kContentTag);
    QWidget* band = content ? ViewTags::viewWithTag(content, kHintBandTag) : nullptr;
    return band ? ViewTags::viewWithTag(band, kHintContainerTag) : nullptr;
}

bool HomeMainView::eventFilter(QObject* watched, QEvent* event)
{
    // Only the first resize counts: the filter removes itself, so later resizes do not move
    // m_newBounds or refill the pager.
    if (watched == myUserScrollView && event->type() == QEvent::Resize) {
        myUserScrollView->removeEventFilter(this);
        m_newBounds = myUserScrollView->bounds();
        if (m_typeOfView == 1)
            refeshTheScrollViewShowVistor();
    }
    return QWidget::eventFilter(watched, event);
}

// --- Pager --------------------------------------------------------------------

void HomeMainView::removeTheTiles()
{
    // A tap on a tile may lead to a rebuild: the old tiles are deleted once
    // that tap is over. Untagged at once, they are no page any more.
    for (const QPointer<PersonalInfoView>& tile : std::as_const(m_tiles)) {
        // A tile already deleted leaves a null QPointer, which is skipped.
        if (!tile)
            continue;
        tile->hide();
        // With tag 0 the old first tile no longer answers to kTileTagBase, which
        // hiddenTheNameAndObjectBtn looks up right after a rebuild.
        ViewTags::setTag(tile, 0);
        tile->deleteLater();
    }
    m_tiles.clear();
}

PersonalInfoView* HomeMainView::makeTile(int page, const UserInfoDetailModel& profile, int tileSide,
                                         const QString& name, float weight)
{
    // Each tile is centred in its page: page 2, width 375, side 305 gives x = 750 + 35 = 785.
    const int pageWidth = m_newBounds.width();
    const QRect frame(page * pageWidth + (pageWidth - tileSide) / 2, 0, tileSide, tileSide);
    // Made inside the pager's content view, moved by its origin.
    auto* tile = new PersonalInfoView(frame.translated(myUserScrollView->contentOrigin()), myUserScrollView->contentView());
    tile->setObjectName(QStringLiteral("personalInfoView%1").arg(page));
    ViewTags::setTag(tile, kTileTagBase + page);
    tile->setDelegate(this);
    tile->setNameStr(name);
    tile->setWeightValue(weight);
    // Only the exact text "0" in any of the three weights counts as unset here; the percent below
    // applies its own rule for weights under 1 kg.
    tile->setIsNotPutInWeight(profile.user_weightObject() == QLatin1String("0")
                              || profile.user_weight() == QLatin1String("0")
                              || profile.user_weightInit() == QLatin1String("0"));
    tile->setWeightPercent(getThePercentAccordInitWeight(TextValue::floatValue(profile.user_weightInit()),
                                                         TextValue::floatValue(profile.user_weightObject()),
                                                         TextValue::floatValue(profile.user_weight())));
    tile->setOffsetY(DeviceScreen::height() > 700 ? 15 : 10);
    tile->addCircle();
    // The tile's animation starts at 0.
    tile->reBeginTheAnimation(0);
    Unity::setHeaderImageURL(profile.user_headImage(), tile->getHeadImageV());

    QPointer<HomeMainView> self(this);
    ImageView* head = tile->getHeadImageV();
    // The head view is captured so the delegate learns which tile's head was tapped.
    GestureRecognizer::addTap(head, [self, head] {
        if (self)
            self->headImageTap(head);
    });
    GestureRecognizer::addTap(tile->getWeightLable(), [self] {
        if (self)
            self->gotoTheWeightHistory();
    });
    tile->show();
    // Tracked so that the next rebuild's removeTheTiles can retire it.
    m_tiles.append(tile);
    return tile;
}

// Steps shared by both modes once the tiles are made: the dots (made once),
// the page kept when it still exists, the offset.
void HomeMainView::showThePages()
{
    // The dots are made at the first rebuild and reused after that.
    if (!m_pageControl) {
        m_pageControl = new PageControl(pageControlSuperView);
        m_pageControl->setObjectName(QStringLiteral("pageControl"));
        ViewTags::setTag(m_pageControl, kPageControlTag);
        m_pageControl->setCurrentPageImage(ImageResources::named(QStringLiteral("pic_Home_Pagination_1")));
        m_pageControl->setPageImage(ImageResources::named(QStringLiteral("pic_Home_Pagination_0")));
        ViewStyle::pinToEdges(m_pageControl);
        m_pageControl->show();
        ViewStyle::setBackgroundColor(pageControlSuperView, Unity::getMainStyleColor());
    }
    const int pages = int(personDetailInfoArr.size());
    m_pageControl->setNumberOfPages(pages);
    // When the list shrinks, a page that no longer exists falls back to 0: with 2 pages a saved
    // page 3 becomes 0.
    if (m_realCurrentPage >= pages)
        m_realCurrentPage = 0;
    m_pageControl->setCurrentPage(m_realCurrentPage);
    // The offset uses the screen's width, as setRealCurrentPage does.
    myUserScrollView->setContentOffset(QPoint(m_realCurrentPage * DeviceScreen::width(), 0));
}

void HomeMainView::refeshTheScrollViewShow()
{
    if (!myUserScrollView)
        return;
    // Counts every rebuild that gets past the null pager check.
    ++m_pagerRebuilds;
    Session* app = Session::instance();
    const QString loginId = app->currentLoginID();
    const bool coach = app->isHaveAdminister();
    // Coaches read the low-users file and others the family file; either way the file name ends
    // with the login ID and the list sits under that ID.
    QStringList ids = home_view::homeListOf(
        QString::fromLatin1(coach ? USER_SELECT_LOW_USERS_PATH : USER_FAMILY_USERS_PATH) + loginId, loginId);
    // The logged-in user goes first only when missing; if the list already holds it, it keeps its
    // place there.
    if (!ids.contains(loginId))
        ids.insert(0, loginId);

    CoreDataManager* store = CoreDataManager::manager();
    personDetailInfoArr.clear();
    // IDs with no stored profile are skipped, so page numbers follow personDetailInfoArr, not ids.
    for (const QString& id : ids) {
        if (auto profile = store->queryUserDetailModel(id))
            personDetailInfoArr.append(*profile);
    }

    const int pages = int(personDetailInfoArr.size());
    myUserScrollView->setContentSize(QSize(m_newBounds.width() * pages, m_newBounds.height()));
    // 370 points of tall bounds give 370 - 20 - 45 = 305, and 200 points on a short screen give
    // 180, clamped to at least 0.
    const int tileSide = qMax(0, m_newBounds.height() - 20 - (DeviceScreen::height() > 600 ? 45 : 0));
    removeTheTiles();

    // One query per page; the current page's values are taken from here below without asking the
    // store again.
    QList<std::optional<UserBodyTestInfoModel>> results;
    for (int page = 0; page < pages; ++page) {
        const UserInfoDetailModel& profile = personDetailInfoArr.at(page);
        QString name = profile.user_name();
        // A coach sees the remark name for everyone but himself, when one is set.
        if (coach && profile.user_id() != loginId && !profile.user_remarkName().isEmpty())
            name = profile.user_remarkName();
        results.append(store->queryUserTestDataModel(profile.user_id()));
        // A person with no stored result shows a weight of 0.
        const float weight = results.last() ? TextValue::floatValue(results.last()->user_weight()) : 0;
        makeTile(page, profile, tileSide, name, weight);
    }
    showThePages();

    // Without a page there is nobody to make current.
    if (pages == 0) {
        refreshTheViewInit();
        return;
    }
    // m_realCurrentPage was already brought into range by showThePages, so this index exists.
    app->setCurrentID(personDetailInfoArr.at(m_realCurrentPage).user_id());
    // The values belong to the user the visible tile shows, the one just
    // made current (whose result its tile was made from).
    if (const auto& result = results.at(m_realCurrentPage))
        refreshTheViewAccordingModel(*result);
    else
        refreshTheViewInit();
}

void HomeMainView::refeshTheScrollViewShowVistor()
{
    if (!myUserScrollView)
        return;
    const QString guestId = QStringLiteral("0");
    // The guest's list is read the same way, with the guest ID as both the file suffix and the
    // key.
    const QStringList ids =
        home_view::homeListOf(QString::fromLatin1(USER_SELECT_LOW_USERS_PATH) + guestId, guestId);

    CoreDataManager* store = CoreDataManager::manager();
    personDetailInfoArr.clear();
    // Without the guest's own profile the pager stays empty.
    if (auto guest = store->queryUserDetailModel(guestId)) {
        personDetailInfoArr.append(*guest);
        for (const QString& id : ids) {
            // Every ID appears once: the guest, already first, and any duplicate in the list are
            // skipped.
            const bool shown = std::any_of(personDetailInfoArr.cbegin(), personDetailInfoArr.cend(),
                                           [&id](const UserInfoDetailModel& p) { return p.user_id() == id; });
            if (shown)
                continue;
            if (auto profile = store->queryUserDetailModel(id))
                personDetailInfoArr.append(*profile);
        }
    }

    const int pages = int(personDetailInfoArr.size());
    myUserScrollView->setContentSize(QSize(m_newBounds.width() * pages, m_newBounds.height()));
    // Here the side is the bounds' height less 20 on every screen.
    const int tileSide = qMax(0, m_newBounds.height() - 20);
    removeTheTiles();
    for (int page = 0; page < pages; ++page) {
        const UserInfoDetailModel& profile = personDetailInfoArr.at(page);
        // Visitor tiles take the weight from the profile, not from a stored result.
        makeTile(page, profile, tileSide, profile.user_name(), TextValue::floatValue(profile.user_weight()));
    }
    // The coach and share controls are hidden in visitor mode.
    for (QWidget* control : {static_cast<QWidget*>(addUserBtn), static_cast<QWidget*>(addWaistLinesBtn),
                             static_cast<QWidget*>(addWaistLinesLabel), static_cast<QWidget*>(addWaistLinesImagV)})
        control->hide();
    showThePages();

    if (const auto result = store->queryUserTestDataModel(guestId))
        refreshTheViewAccordingModel(*result);
    else
        refreshTheViewInit();
    // Runs after showThePages, when the new first tile carries kTileTagBase.
    hiddenTheNameAndObjectBtn();
}

void HomeMainView::hiddenTheNameAndObjectBtn()
{
    // Found by tag, so only a tile of the current build can answer.
    if (auto* first = qobject_cast<PersonalInfoView*>(ViewTags::viewWithTag(myUserScrollView, kTileTagBase)))
        first->hiddenTheNameAndBtn();
    for (QWidget* control : {static_cast<QWidget*>(addWaistLinesBtn), static_cast<QWidget*>(addWaistLinesImagV),
                             static_cast<QWidget*>(waistLinesImagV), static_cast<QWidget*>(homePic),
                             static_cast<QWidget*>(addUserBtn)})
        control->hide();
}

void HomeMainView::setRealCurrentPage(int page)
{
    // Unlike showThePages, this does not check the page against the number of people.
    m_realCurrentPage = page;
    if (m_pageControl)
        m_pageControl->setCurrentPage(page);
    if (myUserScrollView)
        myUserScrollView->setContentOffset(QPoint(page * DeviceScreen::width(), 0));
}

// --- The four values ----------------------------------------------------------

void HomeMainView::refreshTheViewAccordingModel(const UserBodyTestInfoModel& model)
{
    // One decimal place: a stored "18.46" shows as "18.5".
    setFirstLabelTitle(QString::asprintf("%.1f", double(TextValue::floatValue(model.user_bodyfatrate()))));
    setSecondLabelTitle(QString::asprintf("%.1f", double(TextValue::floatValue(model.user_musclemass()))));
    // The last two values go through Unity::decimalwithFormat with the pattern "0".
    setThirdLabelTitle(Unity::decimalwithFormat(QStringLiteral("0"), TextValue::floatValue(model.user_basalmetabolismrate())));
    setFourLabelTitle(Unity::decimalwithFormat(QStringLiteral("0"), TextValue::floatValue(model.user_physicalage())));
}

void HomeMainView::refreshTheViewInit()
{
    // Each label is checked for null, so this is also called safely when the layout failed to
    // load.
    for (QLabel* label : {firstLabel, secondLabel, thirdLabel, fourLabel}) {
        if (label)
            label->setText(QStringLiteral("0"));
    }
}

void HomeMainView::setFirstLabelTitle(const QString& text)
{
    if (firstLabel)
        firstLabel->setText(text);
}

void HomeMainView::setSecondLabelTitle(const QString& text)
{
    if (secondLabel)
        secondLabel->setText(text);
}

void HomeMainView::setThirdLabelTitle(const QString& text)
{
    if (thirdLabel)
        thirdLabel->setText(text);
}

void HomeMainView::setFourLabelTitle(const QString& text)
{
    if (fourLabel)
        fourLabel->setText(text);
}

// --- Shaping completion ---------------------------------------------------------

float HomeMainView::getThePercentAccordInitWeight(float initWeight, float objectWeight, float currentWeight)
{
    // Gives a result from 0 to 1 for the part of the way from the start weight to the goal weight
    // that is done.
    const float i = initWeight;
    const float g = objectWeight;
    const float c = currentWeight;
    // A weight below 1 kg counts as none.
    if (std::trunc(i) == 0 || std::trunc(g) == 0 || std::trunc(c) == 0)
        return 0;
    // Losing weight: start 80, goal 60, now 70 gives (80 - 70) / (80 - 60) = 0.5; at or below 60
    // gives 1, at or above 80 gives 0.
    if (i > g) {
        if (c <= g)
            return 1;
        return c < i ? (i - c) / (i - g) : 0;
    }
    // Gaining weight: start 50, goal 60, now 55 gives (50 - 55) / (50 - 60) = 0.5; at or above 60
    // gives 1, at or below 50 gives 0.
    if (i < g) {
        if (c >= g)
            return 1;
        return c > i ? (i - c) / (i - g) : 0;
    }
    // When the start equals the goal, only a matching current weight counts as done.
    return c == i ? 1 : 0;
}

// --- Paging -----------------------------------------------------------------------

int HomeMainView::pageAtOffset() const
{
    // The page is the offset divided by the width, rounded down: 750 / 375 gives 2; a zero width
    // gives 0.
    const int width = myUserScrollView->bounds().width();
    return width > 0 ? int(std::floor(double(myUserScrollView->contentOffset().x()) / width)) : 0;
}

void HomeMainView::scrollViewWillBeginDragging(ScrollView* scrollView)
{
    // Kept to tell, when the scrolling stops, whether the page changed.
    m_currentPage = pageAtOffset();
    // No second swipe within half a second.
    scrollView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // The timer turns the pager back on after kScrollLockMs.
    PlatformClock::instance().callAfter(kScrollLockMs, this, [this] { enableTheScrollView(); });
}

void HomeMainView::enableTheScrollView()
{
    if (myUserScrollView)
        myUserScrollView->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void HomeMainView::scrollViewDidEndDecelerating(ScrollView*)
{
    m_realCurrentPage = pageAtOffset();
    // The current ID and the delegate change only when the page moved and falls within
    // personDetailInfoArr.
    if (m_realCurrentPage != m_currentPage && m_realCurrentPage >= 0
        && m_realCurrentPage < personDetailInfoArr.size()) {
        Session::instance()->setCurrentID(personDetailInfoArr.at(m_realCurrentPage).user_id());
        m_delegate.call(&HomeMainViewDelegate::scrollViewEndScrolling, nullptr);
    }
    // The dots follow the offset even when the page did not change.
    if (auto* dots = qobject_cast<PageControl*>(ViewTags::viewWithTag(pageControlSuperView, kPageControlTag)))
        dots->setCurrentPage(pageAtOffset());
}

// --- Music switch -------------------------------------------------------------------

void HomeMainView::startPlayMusicImageViews()
{
    // The animation's state is the switch: a second tap stops it and tells the delegate to stop
    // the prompts.
    if (playMudictImageView->isAnimating()) {
        stopPlayMusicImageViews();
        m_delegate.call(&HomeMainViewDelegate::stopPlayMusicImageViews_HomeMain_Version_2_5, nullptr);
        return;
    }
    startPlayMusicImageViewsAnimation();
    m_delegate.call(&HomeMainViewDelegate::startPlayMusicImageViews_HomeMain_Version_2_5, nullptr);
}

void HomeMainView::startPlayMusicImageViewsAnimation()
{
    QList<QPixmap> frames;
    // Frames are named from home_playmusic_1.png to home_playmusic_<kMusicFrameCount>.png.
    for (int i = 1; i <= kMusicFrameCount; ++i)
        frames.append(ImageResources::named(QString::asprintf("home_playmusic_%d.png", i)));
    playMudictImageView->setAnimationImages(frames);
    playMudictImageView->setAnimationDuration(kMusicCycleMs);
    // Until stopped: the prompts play only while it runs.
    playMudictImageView->setAnimationRepeatCount(0);
    playMudictImageView->startAnimating();
}

void HomeMainView::stopPlayMusicImageViews()
{
    if (playMudictImageView)
        playMudictImageView->stopAnimating();
}

// --- Taps -----------------------------------------------------------------------------

void HomeMainView::firstClicke()
{
    // The grid's taps, like the buttons, pass no sender to the delegate.
    m_delegate.call(&HomeMainViewDelegate::firstViewTap, nullptr);
}

void HomeMainView::secondClicke()
{
    m_delegate.call(&HomeMainViewDelegate::secondViewTap, nullptr);
}

void HomeMainView::thirdClicke()
{
    m_delegate.call(&HomeMainViewDelegate::thirdViewTap, nullptr);
}

void HomeMainView::fourClicke()
{
    m_delegate.call(&HomeMainViewDelegate::fourViewTap, nullptr);
}

void HomeMainView::bleViewClicked()
{
    m_delegate.call(&HomeMainViewDelegate::bleBeginConnecting, nullptr);
}

void HomeMainView::addUserBtnClicked()
{
    m_delegate.call(&HomeMainViewDelegate::addUser, nullptr);
}

void HomeMainView::addNewLinesData()
{
    m_delegate.call(&HomeMainViewDelegate::gotoTheAddNewWaistLinesData, nullptr);
}

void HomeMainView::headImageTap(QWidget* headImage)
{
    // This is the one forward that passes a sender: the tapped tile's head picture.
    m_delegate.call(&HomeMainViewDelegate::headImageViewTap, headImage);
}

void HomeMainView::gotoTheWeightHistory()
{
    m_delegate.call(&HomeMainViewDelegate::gotoTheHistoryWeight, nullptr);
}

void HomeMainView::setFinalWeight(QObject*)
{
    // The sender is ignored, and the delegate is called with null.
    m_delegate.call(&HomeMainViewDelegate::setFinalWeightNew, nullptr);
}
