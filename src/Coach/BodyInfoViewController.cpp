/*
 * Builds the guest's body information page. A registered layout places the weight-stage heading, a
 * three-segment healthy-weight bar with a marker, a scrolling tab strip, and a description area
 * above the next-step bar. On load, the marker and the limit captions are filled from the guest's
 * stored weight, height, sex and birth date. A request then sends these with the coach's visitor
 * measure id. The reply's data object gives one description text per tab and the shaping weights
 * that the stage bar is made from. Descriptions arrive as markup, which readDescription reduces to
 * a heading, a body and an optional heading colour.
 */
#include "Coach/BodyInfoViewController.h"

#include "Coach/CoachMainScreenEntries.h"
#include "Coach/NextStepView.h"
#include "Coach/SaveTestDataController.h"
#include "PublicClasses/Backend/NetworkURLManager.h"
#include "PublicClasses/Backend/ReplyEnvelope.h"
#include "PublicClasses/Records/BodyIndex.h"
#include "PublicClasses/Screens/ScreenSeams.h"
#include "PublicClasses/Store/CoreDataManager.h"
#include "PublicClasses/Widgets/ScreenRequest.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/AnalyticsClient.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/NavigationController.h"
#include "platform/PlatformClock.h"
#include "platform/ScrollView.h"
#include "platform/TextValue.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {
namespace body_info {

// The local store's id for the guest.
const QString kGuestId = QStringLiteral("0");
const QColor kTabGrey(173, 173, 173);
const QColor kTextColor(51, 51, 51);
const QColor kCaptionGrey(120, 120, 120);
const QColor kLowColor(0x66, 0xb3, 0xff);
const QColor kHighColor(0xff, 0xa6, 0x4d);

// Places on the page, which the navigation bar's 64 points top.
constexpr int kStandardLabelY = 80;
// The bar ends at 272 and the strip starts at 278, leaving six points between them.
constexpr int kHealthyBarY = 196;
constexpr int kHealthyBarHeight = 76;
constexpr int kStripY = 278;
// The reply's stage bar takes 115 to 190, between the heading at 80 and the healthy-weight bar at
// 196.
constexpr int kStageBarY = 115;
constexpr int kStageBarHeight = 75;
// Inside the healthy-weight bar.
constexpr int kMarkerHeight = 34;
// The segments start 37 down inside the 76-high bar, just below the 34-high marker, and the
// captions hang beneath them.
constexpr int kSegmentsY = 37;
constexpr int kSegmentHeight = 8;

void setTextColor(QWidget* view, const QColor& color)
{
    // Each call replaces the widget's whole style sheet. Buttons also get a borderless transparent
    // sheet; every other widget gets only the colour.
    if (qobject_cast<QPushButton*>(view))
        view->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }").arg(color.name()));
    else
        view->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

QLabel* makeLabel(QWidget* parent, const char* name, qreal size, const QColor& color)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(Unity::getCurrentFont(size));
    label->setAlignment(Qt::AlignCenter);
    setTextColor(label, color);
    return label;
}

// A small downward triangle: the marker's point on the bar.
QPixmap pointer(const QColor& color)
{
    // Drawn at twice the size with a device pixel ratio of 2, so the 16 by 14 triangle stays
    // sharp. The marker's image view is given 8 by 7.
    QPixmap picture(QSize(16, 14) * 2);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(16, 0);
    path.lineTo(8, 14);
    path.closeSubpath();
    painter.fillPath(path, color);
    return picture;
}

// A centred label at a border of the bar's middle segment.
void pinCaption(QLabel* label, int border)
{
    // border 1 or 2 picks the left or right end of the middle segment. At width 375 a segment is
    // 335 / 3 ≈ 111.67, so border 1 centres at 131.67, rounded to 132, and the 80-wide caption
    // spans 92 to 172.
    ViewStyle::pin(label, [border](const QRect& r) {
        const qreal segment = (r.width() - 40) / 3.0;
        const int centre = int(std::lround(20 + border * segment));
        return QRect(centre - 40, kSegmentsY + kSegmentHeight + 3, 80, 14);
    });
}

// The page below the navigation bar: the weight-stage heading, the
// healthy-weight bar, the tab strip and the description area; the stage bar
// itself comes with the reply.
QWidget* build(QWidget* owner)
{
    // owner must be a BodyInfoViewController. The build fills the page's outlets as it goes.
    auto* page = static_cast<BodyInfoViewController*>(owner);
    auto* content = new QWidget(owner);
    content->setObjectName(QStringLiteral("bodyInfoContent"));
    ViewStyle::setBackgroundColor(content, Qt::white);
    ViewStyle::pinToEdges(content);

    page->standardLabel = makeLabel(content, "standardLabel", 12, Qt::white);
    page->standardLabel->setText(QStringLiteral("体重阶段"));
    ViewStyle::setBackgroundColor(page->standardLabel, Unity::getMainStyleColor());
    // Given a fixed geometry, not pinned, so the heading does not follow the page width.
    page->standardLabel->setGeometry(20, kStandardLabelY, 72, 24);

    auto* bar = new QWidget(content);
    bar->setObjectName(QStringLiteral("healthyWeightView"));
    page->healthyWeightView = bar;
    ViewStyle::pin(bar, [](const QRect& r) { return QRect(0, kHealthyBarY, r.width(), kHealthyBarHeight); });
    const QColor colors[] = {kLowColor, Unity::getMainStyleColor(), kHighColor};
    for (int i = 0; i < 3; ++i) {
        auto* segment = new QWidget(bar);
        segment->setObjectName(QStringLiteral("healthySegment%1").arg(i));
        ViewStyle::setBackgroundColor(segment, colors[i]);
        // Each edge is rounded from the same formula its neighbour uses, so adjoining segments
        // meet with no gap. At width 375, 131.67 and 243.33 give 132 and 243.
        ViewStyle::pin(segment, [i](const QRect& r) {
            const qreal width = (r.width() - 40) / 3.0;
            const int left = int(std::lround(20 + i * width));
            const int right = int(std::lround(20 + (i + 1) * width));
            return QRect(left, kSegmentsY, right - left, kSegmentHeight);
        });
    }
    page->leftLabel = makeLabel(bar, "leftLabel", 11, kCaptionGrey);
    pinCaption(page->leftLabel, 1);
    page->rightLabel = makeLabel(bar, "rightLabel", 11, kCaptionGrey);
    pinCaption(page->rightLabel, 2);
    page->middleLabelBottom = makeLabel(bar, "middleLabelBottom", 11, Unity::getMainStyleColor());
    page->middleLabelBottom->setText(QStringLiteral("健康体重"));
    // Centred on the bar and 14 points below the border captions (62 against 48), so the three
    // captions do not collide.
    ViewStyle::pin(page->middleLabelBottom, [](const QRect& r) {
        return QRect(r.width() / 2 - 40, kSegmentsY + kSegmentHeight + 17, 80, 14);
    });

    // The marker group is laid out in kMarkerWidth-wide local coordinates, with the text on top
    // and the triangle centred at y 25. It stays hidden until refreshBodyThinTheView fills and
    // shows it.
    page->middleV = new QWidget(bar);
    page->middleV->setObjectName(QStringLiteral("middleV"));
    page->middleLabel = makeLabel(page->middleV, "middleLabel", 10, kTextColor);
    page->middleLabel->setWordWrap(true);
    page->middleLabel->setGeometry(0, 0, BodyInfoViewController::kMarkerWidth, 24);
    page->midleImageView = new ImageView(page->middleV);
    page->midleImageView->setObjectName(QStringLiteral("midleImageView"));
    page->midleImageView->setImage(pointer(Unity::getMainStyleColor()));
    page->midleImageView->setGeometry((BodyInfoViewController::kMarkerWidth - 8) / 2, 25, 8, 7);
    page->middleV->hide();
    page->middleLabel->hide();

    page->belowScrollView = new ScrollView(content);
    page->belowScrollView->setObjectName(QStringLiteral("belowScrollView"));
    ViewStyle::pin(page->belowScrollView,
                   [](const QRect& r) { return QRect(0, kStripY, r.width(), BodyInfoViewController::kTabHeight); });
    auto* line = new QWidget(content);
    ViewStyle::setBackgroundColor(line, QColor(230, 230, 230));
    ViewStyle::pin(line, [](const QRect& r) { return QRect(0, kStripY + BodyInfoViewController::kTabHeight, r.width(), 1); });

    page->descriptionScrollView = new ScrollView(content);
    page->descriptionScrollView->setObjectName(QStringLiteral("descriptionScrollView"));
    // The description area fills the space between the strip's divider line and the next-step bar.
    ViewStyle::pin(page->descriptionScrollView, [](const QRect& r) {
        const int top = kStripY + BodyInfoViewController::kTabHeight + 1;
        return QRect(0, top, r.width(), r.height() - NextStepView::kHeight - top);
    });
    return content;
}

const bool kRegistered = LayoutLoader::registerLayout(QStringLiteral("BodyInfoViewController"), build);

} // namespace body_info
} // namespace

// Worked example: for <font color="#336699">Heading</font><br />Second, the heading is "Heading",
// the text is "Heading\n\nSecond", and the colour comes from #336699.
BodyInfoViewController::Description BodyInfoViewController::readDescription(const QString& markup)
{
    static const QString kTagEnd = QStringLiteral("\">");
    static const QRegularExpression kColourCode(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    Description description;
    // split always returns at least one element, so first() has a value even for empty markup.
    const QStringList segments = markup.split(QStringLiteral("<br />"));
    const QString& first = segments.first();
    // Without the tag's end the first segment is its own heading, uncoloured.
    const qsizetype lastTagEnd = first.lastIndexOf(kTagEnd);
    const QString afterTag = lastTagEnd < 0 ? first : first.mid(lastTagEnd + kTagEnd.size());
    // Only text up to the first closing font tag becomes the heading. Anything after it in the
    // first segment is dropped from both heading and text.
    description.heading = afterTag.section(QStringLiteral("</font>"), 0, 0);
    description.text = description.heading;
    for (qsizetype i = 1; i < segments.size(); ++i)
        description.text += QStringLiteral("\n\n") + segments[i];
    if (lastTagEnd >= 0) {
        // The colour code is the seven characters before the first tag's end, while the heading
        // follows the last tag's end. A code that is not # plus six hex digits leaves the colour
        // invalid.
        const QString code = first.left(first.indexOf(kTagEnd)).right(7);
        if (kColourCode.match(code).hasMatch())
            description.headingColor = Unity::colorWithHexString(code);
    }
    return description;
}

// The middle segment spans low to high, so the offset is measured from its midpoint. Take weight
// 58, limits 50 and 60, and width 375: the segment is 111.67 points for 10 kg, 3 kg above the
// midpoint gives 33.5, the nudge makes it 30.5, and it is then clamped to ±limit. If high equals
// low, the division gives infinity, which the clamp turns into ±limit, or NaN when weight equals
// them too; NaN passes through unclamped.
float BodyInfoViewController::markerOffset(float weight, float low, float high, int screenWidth)
{
    const float segment = float(screenWidth - 40) / 3.0f;
    float x = (weight - (low + (high - low) * 0.5f)) * segment / (high - low);
    // Nudged towards the marker's point.
    x = x >= 0 ? x - 3 : x + 2;
    const float limit = float(screenWidth - kMarkerWidth) / 2.0f;
    if (x < -limit)
        x = -limit;
    if (x > limit)
        x = limit;
    return x;
}

BodyInfoViewController::BodyInfoViewController(QWidget* parent)
    : ViewController(parent)
{
    Q_UNUSED(body_info::kRegistered);
    setObjectName(QStringLiteral("BodyInfoViewController"));
}

void BodyInfoViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The layout must load first: initBelowScrollView and refreshBodyThinTheView use the outlets
    // it fills.
    LayoutLoader::load(QStringLiteral("BodyInfoViewController"), this);
    ViewStyle::setBackgroundColor(this, Qt::white);
    makeNextStepView();
    Unity::addNavigationBar(this, QStringLiteral("身体评估"), false);
    QPointer<BodyInfoViewController> self(this);
    GestureRecognizer::addRightSwipe(this, [self] {
        if (self)
            self->swipeGtr();
    });
    ViewStyle::setCornerRadius(standardLabel, 6);
    ViewStyle::setMasksToBounds(standardLabel, true);
    // Tab 0 is shown first, and answerTheData reads this index when the reply arrives.
    m_descripType = 0;
    initBelowScrollView();
    // The marker and captions are filled from local data before the request, so they show even if
    // the request fails.
    refreshBodyThinTheView();
    beginGetData();
}

void BodyInfoViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    AnalyticsClient::shared().beginLogPageView(objectName());
}

void BodyInfoViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AnalyticsClient::shared().endLogPageView(objectName());
}

void BodyInfoViewController::makeNextStepView()
{
    nextBtn = NextStepView::addTo(this)->button();
    QPointer<BodyInfoViewController> self(this);
    connect(nextBtn, &QPushButton::clicked, this, [self] {
        if (self)
            self->gotoNextBtnClicked(nullptr);
    });
}

// --- The tabs and their texts --------------------------------------------------------

QPushButton* BodyInfoViewController::tab(int index) const
{
    // Tabs are found by tag kTabTagBase + index inside the strip. An index with no tab gives null,
    // which the highlight methods treat as nothing to do.
    return belowScrollView ? qobject_cast<QPushButton*>(ViewTags::viewWithTag(belowScrollView, kTabTagBase + index))
                           : nullptr;
}

void BodyInfoViewController::initBelowScrollView()
{
    const QStringList titles = BodyIndex::titles();
    for (int i = 0; i < titles.size(); ++i) {
        // Tabs sit side by side at a fixed width, so the strip scrolls once the titles no longer
        // fit.
        auto* button = new QPushButton(titles[i], belowScrollView->contentView());
        button->setObjectName(QStringLiteral("tab%1").arg(i));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(Unity::getCurrentFont(16));
        body_info::setTextColor(button, body_info::kTabGrey);
        button->setGeometry(i * kTabWidth, 0, kTabWidth, kTabHeight);
        ViewTags::setTag(button, kTabTagBase + i);
        connect(button, &QPushButton::clicked, this, [this, button] { itemBtnClicked(button); });
        button->show();
    }
    // Highlights tab 0 to match m_descripType, which viewDidLoad has just set to 0.
    addTheHighlight(0);
    belowScrollView->setContentSize(QSize(int(titles.size()) * kTabWidth, kTabHeight - 1));
    belowScrollView->setShowsHorizontalScrollIndicator(false);
    belowScrollView->setShowsVerticalScrollIndicator(false);
    descriptionScrollView->setShowsVerticalScrollIndicator(false);
}

void BodyInfoViewController::addTheHighlight(int index)
{
    QPushButton* button = tab(index);
    if (!button)
        return;
    body_info::setTextColor(button, Unity::getMainStyleColor());
    // Each highlight adds a new underline child, and removeTheHighlight deletes it by tag. The two
    // must alternate on the same index to keep a single underline.
    auto* underline = new QWidget(button);
    underline->setObjectName(QStringLiteral("highlightLine"));
    ViewTags::setTag(underline, kUnderlineTag);
    ViewStyle::setBackgroundColor(underline, Unity::getMainStyleColor());
    ViewStyle::pin(underline, [](const QRect& r) { return QRect(0, r.height() - 3, r.width(), 3); });
    underline->show();
    m_belowSelect = index;
}

void BodyInfoViewController::removeTheHighlight(int index)
{
    QPushButton* button = tab(index);
    if (!button)
        return;
    body_info::setTextColor(button, body_info::kTabGrey);
    delete ViewTags::viewWithTag(button, kUnderlineTag);
}

void BodyInfoViewController::itemBtnClicked(QPushButton* sender)
{
    // The index comes back from the tag. A tap on the current tab, or a tag outside 0 to kTabCount
    // - 1, does nothing.
    const int index = int(ViewTags::tag(sender) - kTabTagBase);
    if (index == m_descripType || index < 0 || index >= kTabCount)
        return;
    removeTheHighlight(m_belowSelect);
    addTheHighlight(index);
    m_descripType = index;
    // Only texts count; anything else leaves the area empty.
    refreshTheBelowScrollView(m_descriptDataDict.value(BodyIndex::keyAt(index)).toString());
}

void BodyInfoViewController::refreshTheBelowScrollView(const QString& text)
{
    // The old label is deleted and the scroll reset before anything else, so an empty text leaves
    // a blank area at the top.
    delete ViewTags::viewWithTag(descriptionScrollView, kDescriptionTag);
    descriptionScrollView->setContentSize(QSize(0, 0));
    descriptionScrollView->setContentOffset(QPoint(0, 0));
    if (text.isEmpty())
        return;
    const Description shown = readDescription(text);
    auto* label = new QLabel(descriptionScrollView->contentView());
    label->setObjectName(QStringLiteral("descriptionLabel"));
    ViewTags::setTag(label, kDescriptionTag);
    label->setWordWrap(true);
    label->setFont(Unity::getCurrentFont(14));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Rich text is used only when there is both a valid colour and a heading. Both parts are
    // escaped, so any markup left in the text shows literally.
    if (shown.headingColor.isValid() && !shown.heading.isEmpty()) {
        // The heading opens the text; it alone takes the colour.
        const auto html = [](const QString& part) {
            return part.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        };
        label->setTextFormat(Qt::RichText);
        // The text begins with the heading, so the body is what follows the heading's length.
        // "Heading\n\nSecond" becomes a coloured "Heading" followed by "<br><br>Second".
        label->setText(QStringLiteral("<span style=\"color:%1\">%2</span>").arg(shown.headingColor.name(), html(shown.heading))
                       + html(shown.text.mid(shown.heading.size())));
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setText(shown.text);
    }
    // Ten points of margin on each side; the content size adds 10 more above and below.
    const int width = DeviceScreen::width() - 20;
    // The label's own font may wrap a little taller than the measure.
    const int height = std::max(int(std::ceil(Unity::getLabelHeightWithWidth(width, 0, 14, shown.text))),
                                label->heightForWidth(width));
    label->setGeometry(10, 10, width, height);
    label->show();
    descriptionScrollView->setContentSize(QSize(DeviceScreen::width(), height + 20));
}

// --- The request ---------------------------------------------------------------------

void BodyInfoViewController::beginGetData()
{
    CoreDataManager* store = CoreDataManager::manager();
    const std::optional<UserInfoDetailModel> guest = store->queryUserDetailModel(body_info::kGuestId);
    const CoachMainScreenEntries* coach = CoachMainScreenEntries::ofTheMainScreen();
    // A missing guest or coach entry sends empty values instead of skipping the request.
    const ScreenRequest::Parameters parameters{
        {QStringLiteral("MeasureRecordId"), coach ? coach->vistorMeasureID() : QString()},
        {QStringLiteral("Height"), guest ? guest->user_stature() : QString()},
        {QStringLiteral("Sex"), guest ? guest->user_gender() : QString()},
        {QStringLiteral("Birthdate"), guest ? guest->user_birthDay() : QString()},
    };
    // An expired session gets no silent re-login here: every refusal reads the same.
    ScreenRequest::get(
        this, NetworkURLManager::getVisitorBodyCharactersDescriptionURL().toString(), parameters,
        [this](const QJsonObject& answer) { answerTheData(answer); },
        {.loading = QStringLiteral("正在获取数据，请稍候..."),
         .reLogin = false,
         .refusal = ScreenRequest::Refusal::Caller,
         .failed = ScreenRequest::logUnreadable});
}

void BodyInfoViewController::answerTheData(const QJsonObject& answer)
{
    // Any status other than success shows an alert and keeps the previous data, texts and stage
    // bar.
    if (ReplyEnvelope::status(answer) != ReplyEnvelope::kSuccess) {
        Unity::showSystemAlertWithMessage(QStringLiteral("获取数据失败！"), this);
        return;
    }
    // A missing or non-object data value gives an empty object, so every tab then reads as empty.
    m_descriptDataDict = answer.value(QStringLiteral("data")).toObject();
    // The highlighted tab's text: the first one's unless another was tapped
    // while the request ran.
    refreshTheBelowScrollView(m_descriptDataDict.value(BodyIndex::keyAt(m_descripType)).toString());
    // The stage bar is rebuilt from the shaping weights each time data arrives.
    refreshTheBodyThinPlanView(m_descriptDataDict.value(QStringLiteral("shapingweight")).toObject());
}

// --- The weight stages and the healthy-weight bar ------------------------------------

void BodyInfoViewController::refreshTheBodyThinPlanView(const QJsonObject& shapingWeight)
{
    // The old bar is hidden and detached at once and only deleted later. Because it is out of the
    // tree, viewWithTag cannot find it again, and the new bar can take its tag.
    if (QWidget* old = ViewTags::viewWithTag(this, kStageBarTag)) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    MeasureScreens* measure = ScreenSeams::measure();
    const QRect frame(20, body_info::kStageBarY, DeviceScreen::width() - 40, body_info::kStageBarHeight);
    // With no measure screens, or a null bar, the page is left without a stage bar, since the old
    // one is already gone.
    QWidget* bar = measure ? measure->makeStageBarView(this, frame, shapingWeight, true) : nullptr;
    if (!bar)
        return;
    bar->setObjectName(QStringLiteral("stageBarView"));
    ViewTags::setTag(bar, kStageBarTag);
    if (QWidget* inner = ViewTags::viewWithTag(bar, 103); inner && inner != bar)
        ViewStyle::setBackgroundColor(inner, Qt::transparent);
    // Made transparent so the white page shows through, and raised above the layout's content.
    ViewStyle::setBackgroundColor(bar, Qt::transparent);
    bar->show();
    bar->raise();
}

QRect BodyInfoViewController::markerFrame(const QRect& container) const
{
    // m_middleVCenterX holds the negated offset, so this centres the marker and shifts it by
    // markerOffset's x. A weight above the midpoint moves the marker right.
    const int x = int(std::lround((container.width() - kMarkerWidth) / 2.0 - double(m_middleVCenterX)));
    return QRect(x, 0, kMarkerWidth, body_info::kMarkerHeight);
}

void BodyInfoViewController::refreshBodyThinTheView()
{
    CoreDataManager* store = CoreDataManager::manager();
    const std::optional<UserBodyTestInfoModel> result = store->queryUserTestDataModel(body_info::kGuestId);
    const std::optional<UserInfoDetailModel> guest = store->queryUserDetailModel(body_info::kGuestId);
    const float weight = TextValue::floatValue(result ? result->user_weight() : QString());
    middleV->show();
    middleLabel->show();
    // %.1f rounds to one decimal, so a stored 58.26 shows as 58.3.
    middleLabel->setText(QString::asprintf("测量值 %.1fkg", double(weight)));

    const float stature = TextValue::floatValue(guest ? guest->user_stature() : QString());
    const int gender = TextValue::intValue(guest ? guest->user_gender() : QString());
    // Only the part before 'T' is parsed, so a birth date stored with a time reads as the date
    // alone.
    const QDate birth =
        Unity::getDateFromString((guest ? guest->user_birthDay() : QString()).section(QLatin1Char('T'), 0, 0)).date();
    // Age is counted up to the current date of the platform clock.
    const int age = Unity::getAgeFromTwoDateComponents(birth, PlatformClock::instance().now().date());
    const float low = Unity::getTheBodyThinLimitValueUseStature(stature, gender, age, true);
    const float high = Unity::getTheBodyThinLimitValueUseStature(stature, gender, age, false);
    leftLabel->setText(QString::asprintf("%.1fkg", double(low)));
    rightLabel->setText(QString::asprintf("%.1fkg", double(high)));

    const float x = markerOffset(weight, low, high, DeviceScreen::width());
    // A NaN offset keeps the previous value of m_middleVCenterX.
    if (!std::isnan(x))
        m_middleVCenterX = -x;
    QPointer<BodyInfoViewController> self(this);
    // The pin recomputes the marker frame from the current m_middleVCenterX on each layout. Once
    // the page is gone, the QPointer makes it return an empty rect.
    ViewStyle::pin(middleV, [self](const QRect& r) { return self ? self->markerFrame(r) : QRect(); });
}

// --- Leaving -------------------------------------------------------------------------

void BodyInfoViewController::gotoNextBtnClicked(QObject*)
{
    // The save screen is pushed with no data passed to it.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new SaveTestDataController, true);
}

void BodyInfoViewController::leftBtnClicked(QObject*)
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void BodyInfoViewController::swipeGtr()
{
    leftBtnClicked(nullptr);
}
