/*
 * Runs the body-index history page. The registered layout builds the item strip and the bottom
 * scroll area. initWithFrame sets the region heights and adds the item buttons, and
 * loadHaveDataView then creates the stage, description, chart and period regions inside the bottom
 * scroll area and draws the stage bar. refreshFrame stacks those four regions from the height_
 * fields, which the description toggle changes and animates. Taps on items, periods, arrows and
 * the no-network cover only update selection state and call the delegate; createStageView and
 * createChartView return early until loadHaveDataView has built the canvases.
 */
#include "History/HistoryChartMainView.h"

#include "History/ChartCanvas.h"
#include "History/DescriptionSubView.h"
#include "History/HistoryChartParts.h"
#include "History/HistoryChartRules.h"
#include "PublicClasses/Records/BodyIndex.h"
#include "PublicClasses/Widgets/Categories.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/Animation.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ScrollView.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {
namespace chart_page {

// Registration runs during static initialisation, and the bool exists only to trigger it. The
// factory casts its owner to HistoryChartMainView, so it must only be used for this page, and it
// fills both scroll-view pointers before initWithFrame uses them.
const bool kPageLayout = LayoutLoader::registerLayout(QStringLiteral("HistoryChartMainView"), [](QWidget* owner) -> QWidget* {
    auto* page = static_cast<HistoryChartMainView*>(owner);
    return HistoryChartParts::addStripAndContent(owner, &page->topScrollView, &page->bottomScrollView);
});

} // namespace chart_page
} // namespace

HistoryChartMainView::HistoryChartMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    setObjectName(QStringLiteral("HistoryChartMainView"));
}

// Below 500 px the chart gets a fixed 200. Otherwise 390 is taken off, which covers the 42 strip,
// the 100 stage and description rows and the 80 period row. Example: 667 gives 277, while 499
// gives 200 instead of 109.
int HistoryChartMainView::chartHeightFor(int screenHeight)
{
    return screenHeight < 500 ? 200 : screenHeight - 68 - 42 - 100 - 100 - 80;
}

int HistoryChartMainView::stripOffsetFor(int index, int contentWidth, int screenWidth)
{
    return HistoryChartRules::stripOffset(index, kItemWidth, contentWidth, screenWidth);
}

// Splits on "</font>". The last piece is the body, with one leading "<br />" dropped and the rest
// turned into newlines; the first piece, split on "\">", gives the title after the tag. Example:
// <font color="#ff6600">Fat</font><br />A<br />B gives title "Fat", colour #ff6600 and body
// "A\nB".
HistoryChartMainView::Description HistoryChartMainView::readDescription(const QString& markup)
{
    Description description;
    const QStringList pieces = markup.split(QStringLiteral("</font>"));
    QString body = pieces.last();
    if (body.startsWith(QStringLiteral("<br />")))
        body.remove(0, 6);
    description.body = body.replace(QStringLiteral("<br />"), QStringLiteral("\n"));
    // Markup without "</font>" is all body, with an empty title and an invalid colour.
    if (pieces.size() < 2)
        return description;
    const QStringList parts = pieces.first().split(QStringLiteral("\">"));
    // With no "\">", the whole first piece becomes the title and the colour check below fails.
    description.title = parts.last();
    // The colour is the last six characters before the end of the tag; a
    // shorter or unreadable one keeps the layout's colour.
    static const QRegularExpression sixHexDigits(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    const QString colorPart = parts.first();
    if (parts.size() >= 2 && colorPart.size() >= 6 && sixHexDigits.match(colorPart.right(6)).hasMatch())
        description.titleColor = QColor(QLatin1Char('#') + colorPart.right(6));
    return description;
}

int HistoryChartMainView::screenWidth() const
{
    return DeviceScreen::width();
}

void HistoryChartMainView::initWithFrame()
{
    // The base class runs first, and the heights are set before addItemsBtn, which sizes the strip
    // from height_topScroll.
    MyBaseMainView::initWithFrame();
    height_stateView = 100;
    height_descripView = 100;
    height_bottomDateTypeView = 80;
    height_chartView = float(chartHeightFor(DeviceScreen::height()));
    height_topScroll = 42;
    // The strip order follows BodyIndex::titles, so button i stands for BodyIndex::at(i).
    itemsArr = BodyIndex::titles();
    addItemsBtn();
    topScrollView->setShowsHorizontalScrollIndicator(false);
}

void HistoryChartMainView::addItemsBtn()
{
    // Each lambda captures its own button so the handler knows which one was tapped.
    for (QPushButton* button : HistoryChartParts::addItemButtons(topScrollView, itemsArr, kItemWidth, int(height_topScroll)))
        connect(button, &QPushButton::clicked, this, [this, button] { itemsBtnClicked(button); });
}

void HistoryChartMainView::showHintLine(qint64 tag, bool position)
{
    // An unknown or out-of-range tag leaves the selection and m_itemsSelecteType unchanged.
    if (!HistoryChartParts::selectItem(topScrollView, tag, int(itemsArr.size())))
        return;
    // Example: tag 2003 selects index 3.
    m_itemsSelecteType = int(tag - kItemTagBase);
    if (position) {
        const int x = stripOffsetFor(m_itemsSelecteType, topScrollView->contentSize().width(), screenWidth());
        topScrollView->setContentOffset(QPoint(x, 0), false);
    }
}

void HistoryChartMainView::itemsBtnClicked(QPushButton* button)
{
    // The "selected" property set by markItemButton makes a tap on the current item do nothing.
    if (button->property("selected").toBool())
        return;
    HistoryChartParts::markItemButton(button, true);
    showHintLine(ViewTags::tag(button), false);
    // A new item starts with its description collapsed.
    height_descripView = 100;
    m_delegate.call(&HistoryChartMainViewDelegate::refreshTheData_HistoryChart, nullptr);
}

void HistoryChartMainView::removeRegions()
{
    // Only replies and failures rebuild the page, never a control of a region.
    for (QWidget* region : std::initializer_list<QWidget*>{stageView, descriptionView, chartView, bottomDateTypeView})
        delete region;
    // Cleared so that refreshFrame, createStageView and createChartView see the regions as gone;
    // deleting a null pointer does nothing.
    stageView = nullptr;
    descriptionView = nullptr;
    chartView = nullptr;
    bottomDateTypeView = nullptr;
}

void HistoryChartMainView::loadHaveDataView()
{
    removeNoDataView();
    removeRegions();
    QWidget* content = bottomScrollView->contentView();

    stageView = new ChartCanvas(content);
    stageView->setObjectName(QStringLiteral("stageView"));
    stageView->setBackground(Qt::white);
    descriptionView = MyBaseMainView::create<DescriptionSubView>(content);
    descriptionView->setObjectName(QStringLiteral("descriptionView"));
    // Lowered so the stage region covers it when refreshFrame shifts it up under an empty title.
    descriptionView->lower();
    chartView = new ChartCanvas(content);
    chartView->setObjectName(QStringLiteral("chartView"));
    chartView->setBackground(Qt::white);
    bottomDateTypeView = new QWidget(content);
    bottomDateTypeView->setObjectName(QStringLiteral("bottomDateTypeView"));
    ViewStyle::setBackgroundColor(bottomDateTypeView, Qt::white);
    refreshFrame();

    // The tap can arrive after the page is deleted; the guarded pointer turns it into a no-op.
    QPointer<HistoryChartMainView> self(this);
    GestureRecognizer::addTap(descriptionView->seeAllArea, [self] {
        if (self)
            self->showOrCloseAllContent();
    });
    // Disabled, so the toggle is reached only through the tap on seeAllArea.
    descriptionView->btn_seeAllContent->setEnabled(false);

    for (QPushButton* button : HistoryChartParts::addDateTypeButtons(bottomDateTypeView, screenWidth(),
                                                                     int(height_bottomDateTypeView)))
        connect(button, &QPushButton::clicked, this, [this, button] { dateTypeBtnsClicked(button); });
    // Widgets created under an already visible parent stay hidden until shown.
    for (QWidget* region : std::initializer_list<QWidget*>{stageView, descriptionView, chartView, bottomDateTypeView})
        region->show();
    // Marks the period held in m_dateType; only the stage bar is drawn here, and the chart is
    // drawn separately by createChartView.
    selectDateType();
    createStageView();
}

void HistoryChartMainView::refreshFrame()
{
    if (!stageView || !descriptionView || !chartView || !bottomDateTypeView)
        return;
    const int sw = screenWidth();
    // Regions stack top to bottom. Example: width 375 with heights 100, 100, 277 and 80 puts the
    // stage at 0, the description at 100, the chart at 200 and the period row at 477, for a
    // content height of 557.
    const QRect stage(0, 0, sw, int(height_stateView));
    // An empty title row hides behind the stage region.
    const int descriptionTop =
        stage.bottom() + 1 - (descriptionView->label_top_descrip->text().isEmpty() ? DescriptionSubView::kTitleRowHeight : 0);
    const QRect description(0, descriptionTop, sw, int(height_descripView));
    const QRect chart(0, description.bottom() + 1, sw, int(height_chartView));
    const QRect dateTypes(0, chart.bottom() + 1, sw, int(height_bottomDateTypeView));
    stageView->setGeometry(stage);
    descriptionView->setGeometry(description);
    chartView->setGeometry(chart);
    bottomDateTypeView->setGeometry(dateTypes);
    // The content height is the plain sum of the four heights, even when the description is
    // shifted up.
    bottomScrollView->setContentSize(
        QSize(sw, int(height_stateView + height_descripView + height_chartView + height_bottomDateTypeView)));
}

void HistoryChartMainView::selectDateType()
{
    HistoryChartParts::selectDateType(bottomDateTypeView, m_dateType);
}

void HistoryChartMainView::dateTypeBtnsClicked(QPushButton* button)
{
    // The period index is the tag less 900, from 0 to 3.
    m_dateType = int(ViewTags::tag(button) - kDateTypeTagBase);
    selectDateType();
    m_delegate.call(&HistoryChartMainViewDelegate::refreshChart_HistoryChart, nullptr);
}

void HistoryChartMainView::fillDescription()
{
    const Description description = readDescription(m_indexdescription);
    descriptionView->label_bottom_descrip->setText(description.body);
    descriptionView->label_top_descrip->setText(description.title);
    // An invalid colour leaves the title's colour as the layout set it.
    if (description.titleColor.isValid())
        descriptionView->label_top_descrip->setStyleSheet(QStringLiteral("color: %1;").arg(description.titleColor.name()));
}

void HistoryChartMainView::showOrCloseAllContent()
{
    if (!descriptionView)
        return;
    ImageView* arrow = descriptionView->imageV_descrip;
    // The arrow's highlight doubles as the expanded or collapsed state.
    arrow->setHighlighted(!arrow->isHighlighted());
    QLabel* body = descriptionView->label_bottom_descrip;
    if (arrow->isHighlighted()) {
        descriptionView->btn_seeAllContent->setText(QStringLiteral("收起"));
        // The body height for the screen width less 40, plus 60 for the title row and button.
        height_descripView =
            float(Unity::getLabelHeightWithWidth(screenWidth() - 40, 41, DescriptionSubView::kBodyFontSize, body->text()) + 60);
    } else {
        descriptionView->btn_seeAllContent->setText(QStringLiteral("查看全文"));
        height_descripView = 100;
    }
    // Old frames, then the new ones, animated between.
    QList<QPair<QWidget*, QRect>> before;
    for (QWidget* region : std::initializer_list<QWidget*>{stageView, descriptionView, chartView, bottomDateTypeView})
        before.append({region, region->geometry()});
    refreshFrame();
    QList<QPair<QWidget*, QRect>> after;
    // Each region goes back to its old frame because moveTo starts from the current geometry; the
    // scroll content size keeps the new value at once.
    for (const auto& entry : before) {
        after.append({entry.first, entry.first->geometry()});
        entry.first->setGeometry(entry.second);
    }
    HistoryChartParts::moveTo(this, after, kToggleMs);
}

void HistoryChartMainView::loadNoDataView()
{
    // With a cover already shown, only the network alert appears.
    if (ViewTags::viewWithTag(this, kNoNetworkTag)) {
        Unity::showTheErrorWhenNetworkConnetFailed();
        return;
    }
    removeRegions();
    HistoryChartParts::coverWithNoNetwork(this, this);
}

void HistoryChartMainView::removeNoDataView()
{
    // Deleting a null pointer does nothing, so this works with no cover present.
    delete ViewTags::viewWithTag(this, kNoNetworkTag);
}

QPushButton* HistoryChartMainView::getRightBtn() const
{
    // Null until createChartView has added the arrows; the right arrow is found by its tag.
    return chartView ? qobject_cast<QPushButton*>(ViewTags::viewWithTag(chartView, kRightArrowTag)) : nullptr;
}

void HistoryChartMainView::leftDateClicked()
{
    // Every delegate call from this page passes a null sender.
    m_delegate.call(&HistoryChartMainViewDelegate::beforeTimeBtnClicked_HistoryChart, nullptr);
}

void HistoryChartMainView::rightDateClicked()
{
    m_delegate.call(&HistoryChartMainViewDelegate::nextTimeBtnClicked_HistoryChart, nullptr);
}

void HistoryChartMainView::reloadDataBtnClicked()
{
    m_delegate.call(&HistoryChartMainViewDelegate::refreshTheData_HistoryChart, nullptr);
}

void HistoryChartMainView::noNetWrokClicked()
{
    m_delegate.call(&HistoryChartMainViewDelegate::gotoNoNetWorkController_HistoryChart, nullptr);
}

// Same request as the reload button.
void HistoryChartMainView::reloadContent_NoNetworkView(QObject*)
{
    reloadDataBtnClicked();
}

void HistoryChartMainView::moveToDetailNetWrok_NoNetworkView(QObject*)
{
    noNetWrokClicked();
}
