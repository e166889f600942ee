/*
 * Builds the shaping-plan panel from one of five registered layouts and passes its button tap to a
 * delegate. During static initialisation, registerAll() registers one builder per layout name with
 * LayoutLoader, and each builder calls build() with that screen size's Metrics. The constructor
 * picks a name from the screen height and the system version, then loads it. build() writes the
 * created widgets into the view's public outlet pointers, so the constructor can style them
 * afterwards. The set-target button's click reaches the delegate through
 * setObjectWeightBtnClicked().
 */
#include "Measure/BodyThinPlanMainView.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceInfo.h"
#include "platform/DeviceScreen.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPushButton>
#include <QVersionNumber>

// Sources are compiled in batches: the helpers keep to a namespace of their own.
namespace {
namespace thin_plan {

const QColor kTextColor(51, 51, 51);
const QColor kGreyTextColor(156, 156, 156);
const QColor kIntakeColor(0xff, 0x99, 0x33);
const QColor kExerciseColor(0x66, 0xb3, 0xff);

// What differs between the screen sizes: the rows' places and text sizes.
// The stage bar goes between the standard label and the button (the main
// screen places it by the same screen height).
struct Metrics {
    // Height of the header strip. The mark is centred in it and the underline sits on its last
    // pixel row.
    int headerHeight;
    int firstRowY;
    int rowGap;
    qreal valueFont;
    int standardY;
    int buttonY;
    int buttonHeight;
};

// Creates a label owned by parent with the system font at the given size. The text colour is set
// only through the palette's WindowText role, so the other palette roles stay as they were.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, qreal size, const QColor& color)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(Unity::getSystemFont(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// owner must be a BodyThinPlanMainView, because it is cast without a check and its outlets are
// assigned here. Every widget is parented to mainV, which the constructor pins to the owner's
// edges.
QWidget* build(QWidget* owner, const Metrics& m)
{
    auto* view = static_cast<BodyThinPlanMainView*>(owner);
    auto* mainV = new QWidget(owner);
    mainV->setObjectName(QStringLiteral("mainV"));
    ViewStyle::setBackgroundColor(mainV, Qt::white);

    auto* header = new QWidget(mainV);
    header->setObjectName(QStringLiteral("planHeader"));
    ViewTags::setTag(header, BodyThinPlanMainView::kHeaderTag);
    // pin takes a function of the parent's rect, so the header keeps the full width as the panel
    // resizes. Only its height is fixed per layout.
    ViewStyle::pin(header, [m](const QRect& r) { return QRect(0, 0, r.width(), m.headerHeight); });
    auto* mark = new QWidget(header);
    ViewTags::setTag(mark, BodyThinPlanMainView::kHeaderMarkTag);
    // Centres the 16-high mark vertically: a 44-high header gives (44 - 16) / 2 = 14 above and 14
    // below. Its colour is set later by the constructor, which finds it by tag.
    mark->setGeometry(15, (m.headerHeight - 16) / 2, 4, 16);
    auto* title = makeLabel(header, QStringLiteral("planTitleLabel"), QStringLiteral("每日能量方案"), 15, kTextColor);
    title->setGeometry(27, 0, 200, m.headerHeight);
    auto* underline = new QWidget(header);
    ViewTags::setTag(underline, BodyThinPlanMainView::kHeaderLineTag);
    // Leaves 15 on each side (x 15, width r.width() - 30) and sits on the header's last row.
    ViewStyle::pin(underline, [m](const QRect& r) { return QRect(15, m.headerHeight - 1, r.width() - 30, 1); });

    // Creates one colour swatch and one empty value label for a row whose top is y, and stores
    // them through the reference parameters into the view's outlets. The 10-high swatch at y + 10
    // sits centred in the 30-high label row: y 58 gives a swatch from 68 to 78 in a row from 58 to
    // 88.
    const auto row = [&](QWidget*& swatch, QLabel*& value, const QString& swatchName, const QString& valueName,
                         const QColor& color, int y) {
        swatch = new QWidget(mainV);
        swatch->setObjectName(swatchName);
        ViewStyle::setBackgroundColor(swatch, color);
        swatch->setGeometry(27, y + 10, 10, 10);
        value = makeLabel(mainV, valueName, QString(), m.valueFont, kTextColor);
        ViewStyle::pin(value, [y](const QRect& r) { return QRect(47, y, r.width() - 62, 30); });
    };
    row(view->subV1, view->feedInValueLabel, QStringLiteral("subV1"), QStringLiteral("feedInValueLabel"), kIntakeColor,
        m.firstRowY);
    // The second row starts rowGap below the first: 58 + 40 = 98 in the default layout.
    row(view->subV2, view->sportOutValueLabel, QStringLiteral("subV2"), QStringLiteral("sportOutValueLabel"),
        kExerciseColor, m.firstRowY + m.rowGap);

    view->standardLabel = makeLabel(mainV, QStringLiteral("standardLabel"), QStringLiteral("体重阶段"), 12, Qt::white);
    view->standardLabel->setAlignment(Qt::AlignCenter);
    ViewStyle::setBackgroundColor(view->standardLabel, Unity::getMainStyleColor());
    // Fixed 72 x 24 box at x 20. Its corner radius is applied by the constructor, not here.
    view->standardLabel->setGeometry(20, m.standardY, 72, 24);

    view->setObjWeightBtn = new QPushButton(QStringLiteral("设置塑形目标"), mainV);
    view->setObjWeightBtn->setObjectName(QStringLiteral("setObjWeightBtn"));
    view->setObjWeightBtn->setFont(Unity::getSystemFont(16));
    view->setObjWeightBtn->setStyleSheet(
        QStringLiteral("QPushButton { background: rgb(117, 184, 38); color: white; border: none; border-radius: 5px; }"
                       "QPushButton:pressed { background: rgb(96, 156, 28); }"));
    ViewStyle::pin(view->setObjWeightBtn,
                   [m](const QRect& r) { return QRect(40, m.buttonY, r.width() - 80, m.buttonHeight); });
    // The view is the connection's context object, so the connection ends when the view is
    // destroyed.
    QObject::connect(view->setObjWeightBtn, &QPushButton::clicked, view,
                     [view] { view->setObjectWeightBtnClicked(view->setObjWeightBtn); });
    return mainV;
}

// Returns true only so that its call can initialise kThinPlanLayouts. The names registered here
// must match the ones layoutName() returns.
bool registerAll()
{
    // 4-inch screens (and any other), 3.5-inch, 4.7-inch, 5.5-inch; the
    // "-5s" layout serves 4-inch phones on systems before 8.3.
    LayoutLoader::registerLayout(QStringLiteral("BodyThinPlanMainView"), [](QWidget* owner) -> QWidget* {
        // Default metrics in field order: header 44, first row 58, gap 40, value font 15, stage
        // label at 212, and a button at 350 that is 40 high.
        return build(owner, {44, 58, 40, 15, 212, 350, 40});
    });
    LayoutLoader::registerLayout(QStringLiteral("BodyThinPlanMainView-5s"), [](QWidget* owner) -> QWidget* {
        return build(owner, {44, 56, 40, 14, 212, 350, 40});
    });
    LayoutLoader::registerLayout(QStringLiteral("BodyThinPlanMainView-3.5"), [](QWidget* owner) -> QWidget* {
        return build(owner, {40, 48, 34, 14, 156, 282, 36});
    });
    LayoutLoader::registerLayout(QStringLiteral("BodyThinPlanMainView4.7"), [](QWidget* owner) -> QWidget* {
        return build(owner, {48, 68, 46, 16, 250, 400, 44});
    });
    LayoutLoader::registerLayout(QStringLiteral("BodyThinPlanMainView5.5"), [](QWidget* owner) -> QWidget* {
        return build(owner, {50, 76, 52, 17, 296, 456, 46});
    });
    return true;
}

// Runs the registration while this source's statics are initialised.
const bool kThinPlanLayouts = registerAll();

} // namespace thin_plan
} // namespace

BodyThinPlanMainView::BodyThinPlanMainView(QWidget* parent)
    : QWidget(parent)
{
    // Names the registration flag so it counts as used. The layouts themselves are registered when
    // the flag is initialised.
    Q_UNUSED(thin_plan::kThinPlanLayouts);
    QWidget* mainV = LayoutLoader::load(layoutName(), this);
    // If no layout builds, the view stays empty and every outlet stays null. The checks below
    // allow for that.
    if (!mainV)
        return;
    ViewStyle::pinToEdges(mainV);
    mainV->show();
    // The header mark and underline get the main style colour here. They are looked up by tag
    // inside the header, because they have no outlets.
    if (QWidget* header = ViewTags::viewWithTag(mainV, kHeaderTag)) {
        for (const qint64 tag : {kHeaderMarkTag, kHeaderLineTag}) {
            if (QWidget* mark = ViewTags::viewWithTag(header, tag))
                ViewStyle::setBackgroundColor(mark, Unity::getMainStyleColor());
        }
    }
    if (standardLabel)
        ViewStyle::setCornerRadius(standardLabel, 6);
    for (QWidget* swatch : {subV1, subV2}) {
        if (swatch)
            ViewStyle::setCornerRadius(swatch, 2);
    }
}

// Reads the current screen height and system version and hands them to the overload below.
QString BodyThinPlanMainView::layoutName()
{
    return layoutName(DeviceScreen::height(), DeviceInfo::systemVersion());
}

QString BodyThinPlanMainView::layoutName(int screenHeight, const QString& systemVersion)
{
    // Only the tall height depends on the version. 8.3 or later gives the default name, and a
    // version that parses lower, such as 8.2, gives the -5s name. Heights not listed fall back to
    // the default layout.
    const bool recent = QVersionNumber::fromString(systemVersion) >= QVersionNumber(8, 3);
    switch (screenHeight) {
    case DeviceScreen::kTallHeight:
        return recent ? QStringLiteral("BodyThinPlanMainView") : QStringLiteral("BodyThinPlanMainView-5s");
    case DeviceScreen::kMediumHeight:
        return QStringLiteral("BodyThinPlanMainView4.7");
    case DeviceScreen::kLargeHeight:
        return QStringLiteral("BodyThinPlanMainView5.5");
    case DeviceScreen::kShortHeight:
        return QStringLiteral("BodyThinPlanMainView-3.5");
    default:
        return QStringLiteral("BodyThinPlanMainView");
    }
}

void BodyThinPlanMainView::setObjectWeightBtnClicked(QObject*)
{
    // Forwards to the delegate with a null sender, not the button.
    m_delegate.call(&BodyThinPlanMainViewDelegate::setWeightReduceObjcet, nullptr);
}
