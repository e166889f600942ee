/*
 * Builds the trend page: a four-segment period switch, a pager with one PeriodDataShowView per
 * period, a strip of index buttons, and a word-wrapped description. The layout is registered with
 * LayoutLoader at static initialisation and creates the page's three scroll views. The constructor
 * loads it, then styles the switch, adds the charts and the buttons, and wires taps and swipes.
 * Taps update m_currentSelect, m_selectType, m_belowSelect and m_descripType before calling the
 * delegate. Data comes back in through refreshDataUseDict, changeTheAllUnits, refreshDescription
 * and selectBelowTheHighLightBtn.
 */
#include "History/HistoryDataMainView.h"

#include "History/HistoryChartRules.h"
#include "History/PeriodDataShowView.h"
#include "PublicClasses/Records/BodyIndex.h"
#include "PublicClasses/Widgets/MyCustomNavBar.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/LayoutLoader.h"
#include "platform/ScrollView.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {
namespace trend_view {

// The indices' units; this page writes "N/A" for the visceral-fat index,
// which the period charts show as no unit.
QStringList units()
{
    QStringList list;
    for (int i = 0; i < BodyIndex::kCount; ++i) {
        const bool notApplicable = i == BodyIndex::VisceralFatIndex;
        list << (notApplicable ? QStringLiteral("N/A") : QString::fromUtf8(BodyIndex::at(i).unit));
    }
    return list;
}
const QStringList kSegmentTitles{QStringLiteral("周"), QStringLiteral("月"), QStringLiteral("季"), QStringLiteral("年")};
constexpr int kSegmentWidth = 55;

int descriptionHeightFor(int screenHeight)
{
    // Screens shorter than 500 points get a 120-point description area, and taller ones get 150.
    // pagerHeightFor subtracts the same value, so the areas fill the height.
    return screenHeight < 500 ? 120 : 150;
}

void setTextColor(QWidget* view, const QColor& color)
{
    // A button also gets no border and a transparent background, so only its text shows the
    // colour.
    const QString rule = QStringLiteral("color: %1;").arg(color.name());
    if (qobject_cast<QPushButton*>(view))
        view->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; %1 }").arg(rule));
    else
        view->setStyleSheet(rule);
}

// The period switch on top, the pager, the index strip, the description.
const bool kTrendLayout = LayoutLoader::registerLayout(QStringLiteral("HistoryDataMainView"), [](QWidget* owner) -> QWidget* {
    // The static_cast requires that the owner passed to LayoutLoader::load is a
    // HistoryDataMainView; this layout writes its scroll view members.
    auto* page = static_cast<HistoryDataMainView*>(owner);
    const int pagerHeight = HistoryDataMainView::pagerHeightFor(DeviceScreen::height());
    auto* content = new QWidget(owner);
    ViewStyle::setBackgroundColor(content, Qt::white);
    auto* outer = new QWidget(content);
    outer->setObjectName(QStringLiteral("periodSwitch"));
    ViewTags::setTag(outer, HistoryDataMainView::kSwitchTag);
    ViewStyle::pin(outer, [](const QRect& r) { return QRect(0, 0, r.width(), HistoryDataMainView::kSwitchHeight); });
    auto* frame = new QWidget(outer);
    ViewTags::setTag(frame, HistoryDataMainView::kSwitchFrameTag);
    ViewStyle::pin(frame, [](const QRect& r) {
        // Example: a 320-point screen gives x = (320 − 220) / 2 − 1 = 49 and width 222. The 220
        // points of segments are centred, with a 1-point border each side.
        return QRect((r.width() - 4 * kSegmentWidth) / 2 - 1, 7, 4 * kSegmentWidth + 2, 26);
    });
    for (int p = 0; p < 4; ++p) {
        auto* segment = new QWidget(frame);
        segment->setObjectName(QStringLiteral("periodSegment%1").arg(p));
        ViewTags::setTag(segment, HistoryDataMainView::kSegmentTagBase + p);
        // Inside the frame's border, which the segments would cover.
        segment->setGeometry(1 + p * kSegmentWidth, 1, kSegmentWidth, 24);
        auto* label = new QLabel(kSegmentTitles[p], segment);
        ViewTags::setTag(label, HistoryDataMainView::kSegmentLabelTagBase + p);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Unity::getCurrentFont(14));
        label->setGeometry(0, 0, kSegmentWidth, 24);
    }
    page->myScrollView = new ScrollView(content);
    page->myScrollView->setObjectName(QStringLiteral("myScrollView"));
    // Only the switch and the swipes turn its pages.
    page->myScrollView->setScrollEnabled(false);
    page->myScrollView->setShowsHorizontalScrollIndicator(false);
    ViewStyle::pin(page->myScrollView, [pagerHeight](const QRect& r) {
        return QRect(0, HistoryDataMainView::kSwitchHeight, r.width(), pagerHeight);
    });
    // The view is sized at once because the constructor reads myScrollView->height() for the chart
    // frames and the content size, before any pinned layout pass.
    page->myScrollView->resize(DeviceScreen::width(), pagerHeight);
    page->belowScrollView = new ScrollView(content);
    page->belowScrollView->setObjectName(QStringLiteral("belowScrollView"));
    ViewStyle::pin(page->belowScrollView, [pagerHeight](const QRect& r) {
        return QRect(0, HistoryDataMainView::kSwitchHeight + pagerHeight, r.width(), HistoryDataMainView::kStripHeight);
    });
    // The strip is sized at once as well, so that its content size can be set in the constructor.
    page->belowScrollView->resize(DeviceScreen::width(), HistoryDataMainView::kStripHeight);
    page->descriptionScrollView = new ScrollView(content);
    page->descriptionScrollView->setObjectName(QStringLiteral("descriptionScrollView"));
    ViewStyle::pin(page->descriptionScrollView, [pagerHeight](const QRect& r) {
        const int top = HistoryDataMainView::kSwitchHeight + pagerHeight + HistoryDataMainView::kStripHeight;
        // The description takes whatever height is left below the strip.
        return QRect(0, top, r.width(), r.height() - top);
    });
    // This initial height matches descriptionHeightFor, the value that pagerHeightFor subtracts.
    page->descriptionScrollView->resize(DeviceScreen::width(),
                                        descriptionHeightFor(DeviceScreen::height()));
    return content;
});

} // namespace trend_view
} // namespace

int HistoryDataMainView::pagerHeightFor(int screenHeight)
{
    // The pager gets whatever the navigation bar, the switch, the strip and the description leave
    // of the screen height.
    return screenHeight - MyCustomNavBar::kHeight - kSwitchHeight - kStripHeight
        - trend_view::descriptionHeightFor(screenHeight);
}

HistoryDataMainView::Description HistoryDataMainView::readDescription(const QString& markup)
{
    Description description;
    // Markup without a font tag is used as plain text, with each "<br />" turned into a blank
    // line.
    if (!markup.contains(QStringLiteral("<font"))) {
        description.text = QString(markup).replace(QStringLiteral("<br />"), QStringLiteral("\n\n"));
        return description;
    }
    const QStringList lines = markup.split(QStringLiteral("<br />"));
    const QString first = lines.first();
    // Example: first line <font color="#12AB34">Low</font> splits on "\">" to "Low</font>", then
    // on "</font>" to "Low".
    description.heading = first.split(QStringLiteral("\">")).last().split(QStringLiteral("</font>")).first();
    // The text starts with the bare heading, and the remaining lines follow it, each after a blank
    // line.
    description.text = description.heading;
    for (int i = 1; i < lines.size(); ++i)
        description.text += QStringLiteral("\n\n") + lines[i];
    // The seven characters before the tag's end are "#" and the colour; a
    // shorter or unreadable code keeps the label's own colour.
    static const QRegularExpression colourCode(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    // Example: beforeTagEnd is <font color="#12AB34; its last seven characters "#12AB34" match,
    // and "12AB34" is passed to the colour parser.
    const QString beforeTagEnd = first.section(QStringLiteral("\">"), 0, 0);
    if (first.contains(QStringLiteral("\">")) && colourCode.match(beforeTagEnd.right(7)).hasMatch())
        description.headingColor = Unity::colorWithHexString(beforeTagEnd.right(6));
    return description;
}

HistoryDataMainView::HistoryDataMainView(QWidget* parent)
    : QWidget(parent)
{
    using namespace trend_view;
    setObjectName(QStringLiteral("HistoryDataMainView"));
    QWidget* content = LayoutLoader::load(QStringLiteral("HistoryDataMainView"), this);
    // If no layout is registered under this name, the page stays empty and nothing else is built.
    if (!content)
        return;
    ViewTags::setTag(content, kContentTag);
    ViewStyle::pinToEdges(content);

    QWidget* outer = ViewTags::viewWithTag(content, kSwitchTag);
    ViewStyle::setBackgroundColor(outer, Unity::getMainStyleColor());
    QWidget* frame = ViewTags::viewWithTag(outer, kSwitchFrameTag);
    ViewStyle::setBorder(frame, 1, kDarkGreen);
    ViewStyle::setCornerRadius(frame, 3);
    ViewStyle::setMasksToBounds(frame, true);
    for (qint64 tag = kSegmentTagBase; tag < kSegmentTagBase + 4; ++tag) {
        QWidget* segment = ViewTags::viewWithTag(frame, tag);
        QWidget* label = ViewTags::viewWithTag(frame, tag + 100);
        // The segment whose tag equals m_currentSelect starts selected: transparent over the
        // switch colour, with white text. The others are filled with the main colour and have dark
        // green text.
        const bool selected = tag == m_currentSelect;
        ViewStyle::setBackgroundColor(segment, selected ? QColor(Qt::transparent) : Unity::getMainStyleColor());
        setTextColor(label, selected ? QColor(Qt::white) : kDarkGreen);
        // The segment is captured, so a tap always reports which of the four was hit.
        GestureRecognizer::addTap(segment, [this, segment] { changeViewClicked(segment); });
    }

    // The charts are added before the content size is set; they read myScrollView's height for
    // their frames.
    for (int p = 0; p < 4; ++p)
        addTheChart(p);
    const int screenWidth = DeviceScreen::width();
    ViewStyle::setBackgroundColor(myScrollView, Unity::getMainStyleColor());
    // There are four pages, each one screen wide; a period is shown by offsetting the pager by
    // period × screen width.
    myScrollView->setContentSize(QSize(4 * screenWidth, myScrollView->height()));

    ViewStyle::setBackgroundColor(belowScrollView, Qt::white);
    const QStringList titles = BodyIndex::titles();
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QPushButton(titles[i], belowScrollView->contentView());
        button->setObjectName(QStringLiteral("indexBtn%1").arg(i));
        setTextColor(button, kGrey);
        button->setFont(Unity::getCurrentFont(16));
        // Buttons sit kIndexButtonWidth apart with tags kIndexButtonTagBase + i, which is how
        // itemBtnClicked and indexButton map a button back to its index.
        button->setGeometry(i * kIndexButtonWidth, 0, kIndexButtonWidth, kStripHeight);
        ViewTags::setTag(button, kIndexButtonTagBase + i);
        connect(button, &QPushButton::clicked, this, [this, button] { itemBtnClicked(button); });
    }
    // The first index starts highlighted, which also sets m_belowSelect to 0.
    addTheHighlight(0);
    belowScrollView->setShowsHorizontalScrollIndicator(false);
    belowScrollView->setShowsVerticalScrollIndicator(false);
    belowScrollView->setContentSize(QSize(int(titles.size()) * kIndexButtonWidth, kStripHeight));

    descriptionScrollView->setShowsVerticalScrollIndicator(false);
    m_unitArr = units();

    // A left swipe goes on to the next period, like the right arrow, and a right swipe goes to the
    // previous one.
    GestureRecognizer::addLeftSwipe(myScrollView, [this] { rightBtnClicked(nullptr); });
    GestureRecognizer::addRightSwipe(myScrollView, [this] { leftBtnClicked(nullptr); });
}

PeriodDataShowView* HistoryDataMainView::showViewOf(int period) const
{
    switch (period) {
    case 0:
        return m_weekShowView;
    case 1:
        return m_monthShowView;
    case 2:
        return m_quarterShowView;
    case 3:
        return m_yearShowView;
    default:
        return nullptr;
    }
}

void HistoryDataMainView::addTheChart(long period)
{
    if (period < 0 || period > 3 || !myScrollView)
        return;
    const int screenWidth = DeviceScreen::width();
    // Example: a 320-point screen and period 2 give x = 640 + 35 = 675 and width 260, on the third
    // page, starting 30 points down.
    const QRect frame(int(period) * screenWidth + 35, 30, screenWidth - 60, myScrollView->height() - 55);
    QWidget* parent = myScrollView->contentView();
    switch (period) {
    case 0:
        m_weekShowView = new WeekDataShowView(frame, parent);
        break;
    case 1:
        m_monthShowView = new MonthDataShowView(frame, parent);
        break;
    case 2:
        m_quarterShowView = new QuarterDataShowView(frame, parent);
        break;
    default:
        m_yearShowView = new YearDataShowView(frame, parent);
        break;
    }
    static const char* const kNames[] = {"weekShowView", "monthShowView", "quarterShowView", "yearShowView"};
    // The period is within 0..3 here, so the switch above has set the view and kNames has an entry
    // for it.
    PeriodDataShowView* view = showViewOf(int(period));
    view->setObjectName(QLatin1String(kNames[period]));
    view->show();
}

void HistoryDataMainView::changeTheAllUnits()
{
    // QStringList::value gives an empty unit when m_descripType is outside the list.
    const QString unit = m_unitArr.value(m_descripType);
    for (int p = 0; p < 4; ++p) {
        if (PeriodDataShowView* view = showViewOf(p))
            view->changeTheDataUnitLable(unit);
    }
}

void HistoryDataMainView::refreshDataUseDict(const QJsonObject& data, int timeType)
{
    PeriodDataShowView* view = showViewOf(timeType);
    if (!view)
        return;
    const QJsonObject range = data.value(QStringLiteral("range")).toObject();
    // floatOf reads the limits whether the backend sends them as numbers or as text.
    view->changeTheHightLowLimitedValueUserHighValue(HistoryChartRules::floatOf(range.value(QStringLiteral("max"))),
                                                     HistoryChartRules::floatOf(range.value(QStringLiteral("min"))));
}

QPushButton* HistoryDataMainView::indexButton(int index) const
{
    return belowScrollView ? qobject_cast<QPushButton*>(ViewTags::viewWithTag(belowScrollView, kIndexButtonTagBase + index))
                           : nullptr;
}

void HistoryDataMainView::addTheHighlight(int index)
{
    QPushButton* button = indexButton(index);
    if (!button)
        return;
    // The index is recorded only when its button exists, so an out-of-range index leaves the
    // highlight state unchanged.
    m_belowSelect = index;
    trend_view::setTextColor(button, Unity::getMainStyleColor());
    auto* underline = new QWidget(button);
    underline->setObjectName(QStringLiteral("highlightLine"));
    ViewTags::setTag(underline, kUnderlineTag);
    ViewStyle::setBackgroundColor(underline, Unity::getMainStyleColor());
    ViewStyle::pin(underline, [](const QRect& r) { return QRect(0, r.height() - 3, r.width(), 3); });
    underline->show();
}

void HistoryDataMainView::removeTheHighlight(int index)
{
    QPushButton* button = indexButton(index);
    if (!button)
        return;
    trend_view::setTextColor(button, kGrey);
    // The underline is a child of the button, found by its tag and deleted, so each button carries
    // at most the one added by addTheHighlight.
    delete ViewTags::viewWithTag(button, kUnderlineTag);
}

void HistoryDataMainView::itemBtnClicked(QPushButton* button)
{
    const int index = int(ViewTags::tag(button) - kIndexButtonTagBase);
    // A tap on the index already described does nothing, and in that case the delegate is not
    // called.
    if (index == m_descripType)
        return;
    removeTheHighlight(m_belowSelect);
    addTheHighlight(index);
    // m_descripType is set before the delegate is called, so the delegate reads the new index.
    m_descripType = index;
    m_delegate.call(&HistoryDataMainViewDelegate::belowTheBtnClicked, nullptr);
}

void HistoryDataMainView::selectBelowTheHighLightBtn(int index)
{
    removeTheHighlight(m_belowSelect);
    addTheHighlight(index);
    // The strip scrolls so the button comes into view, clamped to the strip's ends by stripOffset.
    const int offset = HistoryChartRules::stripOffset(index, kIndexButtonWidth, belowScrollView->contentSize().width(),
                                                      DeviceScreen::width());
    belowScrollView->setContentOffset(QPoint(offset, 0), false);
}

void HistoryDataMainView::changeViewClicked(QWidget* segment)
{
    using namespace trend_view;
    const qint64 tag = ViewTags::tag(segment);
    // A tap on the selected segment does nothing.
    if (tag == m_currentSelect)
        return;
    QWidget* frame = segment->parentWidget();
    ViewStyle::setBackgroundColor(ViewTags::viewWithTag(frame, m_currentSelect), Unity::getMainStyleColor());
    setTextColor(ViewTags::viewWithTag(frame, m_currentSelect + 100), kDarkerGreen);
    m_currentSelect = tag;
    ViewStyle::setBackgroundColor(segment, Qt::transparent);
    setTextColor(ViewTags::viewWithTag(frame, tag + 100), Qt::white);
    // The pager jumps without animation to the page of the picked period.
    myScrollView->setContentOffset(QPoint(int(tag - kSegmentTagBase) * DeviceScreen::width(), 0), false);
    m_selectType = int(tag - kSegmentTagBase);
    using Pick = void (HistoryDataMainViewDelegate::*)(QObject*);
    static const Pick kPicks[] = {&HistoryDataMainViewDelegate::showWeekData, &HistoryDataMainViewDelegate::showmonthData,
                                  &HistoryDataMainViewDelegate::showSeasonData, &HistoryDataMainViewDelegate::showYearData};
    // kPicks is ordered week, month, season, year. m_selectType is always 0..3, because the only
    // segment tags are kSegmentTagBase to kSegmentTagBase + 3.
    m_delegate.call(kPicks[m_selectType], nullptr);
}

void HistoryDataMainView::leftBtnClicked(QObject*)
{
    m_delegate.call(&HistoryDataMainViewDelegate::beforeTimeBtnClicked, nullptr);
}

void HistoryDataMainView::rightBtnClicked(QObject*)
{
    m_delegate.call(&HistoryDataMainViewDelegate::nextTimeBtnClicked, nullptr);
}

void HistoryDataMainView::refreshDescription(const QString& description, int)
{
    // The previous description label is deleted first, so only one is ever shown.
    delete ViewTags::viewWithTag(descriptionScrollView, kDescriptionTag);
    auto* label = new QLabel(descriptionScrollView->contentView());
    label->setObjectName(QStringLiteral("descriptionLabel"));
    ViewTags::setTag(label, kDescriptionTag);
    label->setWordWrap(true);
    label->setFont(Unity::getCurrentFont(14));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const Description shown = readDescription(description);
    // Coloured markup is used only when a valid colour and a non-empty heading were both found;
    // otherwise the text is shown plain.
    if (shown.headingColor.isValid() && !shown.heading.isEmpty()) {
        // The first occurrence of the heading in its colour, the rest plain.
        const qsizetype at = shown.text.indexOf(shown.heading);
        // The text is HTML-escaped before newlines become <br>, so characters in the backend's
        // text are not read as markup.
        auto html = [](const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")); };
        label->setTextFormat(Qt::RichText);
        label->setText(html(shown.text.left(at)) + QStringLiteral("<span style=\"color:%1\">%2</span>")
                                                         .arg(shown.headingColor.name(), html(shown.heading))
                       + html(shown.text.mid(at + shown.heading.size())));
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setText(shown.text);
    }
    const int width = DeviceScreen::width() - 20;
    // The label's own font may wrap a little taller than the measure.
    const int height = std::max(int(std::ceil(Unity::getLabelHeightWithWidth(width, 0, 14, shown.text))),
                                shown.text.isEmpty() ? 0 : label->heightForWidth(width));
    label->setGeometry(10, 10, width, height);
    label->show();
    // The extra 20 points cover the label's 10-point top margin and an equal margin below it.
    descriptionScrollView->setContentSize(QSize(DeviceScreen::width(), height + 20));
    // A new description always starts scrolled to the top.
    descriptionScrollView->setContentOffset(QPoint(0, 0));
}
