#include "History/HistoryChartMainView.h"

#include "History/ChartCanvas.h"
#include "History/DescriptionSubView.h"
#include "History/HistoryChartRules.h"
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

const QColor kSelectedGreen(0x6f, 0xbc, 0x4a);

void markItemButton(QPushButton* button, bool selected)
{
    button->setProperty("selected", selected);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: #%1; }")
                              .arg(selected ? QStringLiteral("6fbc4a") : QStringLiteral("999999")));
}

void markDateTypeButton(QPushButton* button, bool selected)
{
    button->setProperty("selected", selected);
    button->setStyleSheet(selected ? QStringLiteral("QPushButton { background: #6fbc4a; color: #ffffff; border: none;"
                                                    " border-radius: 20px; }")
                                   : QStringLiteral("QPushButton { background: #ffffff; color: #aaaaaa;"
                                                    " border: 1px solid #dddddd; border-radius: 20px; }"));
}

// Moves views to new frames, at once or over a view animation.
void moveTo(QObject* owner, const QList<QPair<QWidget*, QRect>>& moves, qint64 ms)
{
    QList<QPair<QPointer<QWidget>, QPair<QRect, QRect>>> steps;
    for (const auto& move : moves) {
        if (move.first)
            steps.append({QPointer<QWidget>(move.first), {move.first->geometry(), move.second}});
    }
    auto step = [steps](qreal progress) {
        for (const auto& s : steps) {
            if (!s.first)
                continue;
            const QRect& a = s.second.first;
            const QRect& b = s.second.second;
            auto mix = [progress](int x, int y) { return qRound(x + (y - x) * progress); };
            s.first->setGeometry(mix(a.x(), b.x()), mix(a.y(), b.y()), mix(a.width(), b.width()),
                                 mix(a.height(), b.height()));
        }
    };
    if (ms <= 0)
        step(1);
    else
        Animation::start(owner, ms, step);
}

const bool kPageLayout = LayoutLoader::registerLayout(QStringLiteral("HistoryChartMainView"), [](QWidget* owner) {
    auto* page = static_cast<HistoryChartMainView*>(owner);
    auto* content = new QWidget(owner);
    ViewStyle::setBackgroundColor(content, QColor(0xf7, 0xf7, 0xf7));
    page->topScrollView = new ScrollView(content);
    page->topScrollView->setObjectName(QStringLiteral("topScrollView"));
    ViewStyle::setBackgroundColor(page->topScrollView, Qt::white);
    ViewStyle::pin(page->topScrollView, [](const QRect& r) { return QRect(0, 0, r.width(), 42); });
    page->bottomScrollView = new ScrollView(content);
    page->bottomScrollView->setObjectName(QStringLiteral("bottomScrollView"));
    page->bottomScrollView->setShowsHorizontalScrollIndicator(false);
    ViewStyle::pin(page->bottomScrollView, [](const QRect& r) { return QRect(0, 42, r.width(), r.height() - 42); });
    return content;
});

} // namespace chart_page
} // namespace

HistoryChartMainView::HistoryChartMainView(QWidget* parent)
    : MyBaseMainView(parent)
{
    setObjectName(QStringLiteral("HistoryChartMainView"));
}

int HistoryChartMainView::chartHeightFor(int screenHeight)
{
    return screenHeight < 500 ? 200 : screenHeight - 68 - 42 - 100 - 100 - 80;
}

int HistoryChartMainView::stripOffsetFor(int index, int contentWidth, int screenWidth)
{
    return HistoryChartRules::stripOffset(index, kItemWidth, contentWidth, screenWidth);
}

HistoryChartMainView::Description HistoryChartMainView::readDescription(const QString& markup)
{
    Description description;
    const QStringList pieces = markup.split(QStringLiteral("</font>"));
    QString body = pieces.last();
    if (body.startsWith(QStringLiteral("<br />")))
        body.remove(0, 6);
    description.body = body.replace(QStringLiteral("<br />"), QStringLiteral("\n"));
    if (pieces.size() < 2)
        return description;
    const QStringList parts = pieces.first().split(QStringLiteral("\">"));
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
    MyBaseMainView::initWithFrame();
    height_stateView = 100;
    height_descripView = 100;
    height_bottomDateTypeView = 80;
    height_chartView = float(chartHeightFor(DeviceScreen::height()));
    height_topScroll = 42;
    itemsArr = {QStringLiteral("体重"),         QStringLiteral("BMI"),        QStringLiteral("体脂率"),
                QStringLiteral("体脂肪"),       QStringLiteral("去脂体重"),   QStringLiteral("内脏脂肪指数"),
                QStringLiteral("身体水分率"),   QStringLiteral("身体水分"),   QStringLiteral("肌肉量"),
                QStringLiteral("骨量"),         QStringLiteral("基础代谢"),   QStringLiteral("身体年龄")};
    addItemsBtn();
    topScrollView->setShowsHorizontalScrollIndicator(false);
}

void HistoryChartMainView::addItemsBtn()
{
    using namespace chart_page;
    QWidget* strip = topScrollView->contentView();
    for (int i = 0; i < itemsArr.size(); ++i) {
        auto* button = new QPushButton(itemsArr[i], strip);
        button->setObjectName(QStringLiteral("itemBtn%1").arg(i));
        button->setFont(Unity::getSystemFont(15));
        ViewTags::setTag(button, kItemTagBase + i);
        button->setGeometry(kItemWidth * i, 0, kItemWidth, int(height_topScroll) - 2);
        markItemButton(button, i == 0);
        connect(button, &QPushButton::clicked, this, [this, button] { itemsBtnClicked(button); });
    }
    const int contentWidth = int(itemsArr.size()) * kItemWidth;
    topScrollView->setContentSize(QSize(contentWidth, int(height_topScroll)));
    auto* baseLine = new QWidget(strip);
    baseLine->setObjectName(QStringLiteral("stripBaseLine"));
    ViewStyle::setBackgroundColor(baseLine, QColor(0xda, 0xda, 0xda));
    baseLine->setGeometry(0, int(height_topScroll) - 1, contentWidth, 1);
}

void HistoryChartMainView::showHintLine(qint64 tag, bool position)
{
    using namespace chart_page;
    const int count = int(itemsArr.size());
    auto* chosen = qobject_cast<QPushButton*>(ViewTags::viewWithTag(topScrollView, tag));
    if (!chosen || tag < kItemTagBase || tag >= kItemTagBase + count)
        return;
    for (int i = 0; i < count; ++i) {
        if (auto* button = qobject_cast<QPushButton*>(ViewTags::viewWithTag(topScrollView, kItemTagBase + i)))
            markItemButton(button, button == chosen);
    }
    const QSize content = topScrollView->contentSize();
    const int w = content.width() / count;
    const QRect place(int(w * (tag - kItemTagBase)), content.height() - 2, w, 2);
    QWidget* hint = ViewTags::viewWithTag(topScrollView, kHintLineTag);
    if (!hint) {
        hint = new QWidget(topScrollView->contentView());
        hint->setObjectName(QStringLiteral("hintLine"));
        ViewTags::setTag(hint, kHintLineTag);
        ViewStyle::setBackgroundColor(hint, kSelectedGreen);
        hint->setGeometry(place);
        hint->show();
    }
    moveTo(hint, {{hint, place}}, kHintMoveMs);
    m_itemsSelecteType = int(tag - kItemTagBase);
    if (position) {
        const int x = stripOffsetFor(m_itemsSelecteType, content.width(), screenWidth());
        topScrollView->setContentOffset(QPoint(x, 0), false);
    }
}

void HistoryChartMainView::itemsBtnClicked(QPushButton* button)
{
    if (button->property("selected").toBool())
        return;
    chart_page::markItemButton(button, true);
    showHintLine(ViewTags::tag(button), false);
    height_descripView = 100;
    m_delegate.call(&HistoryChartMainViewDelegate::refreshTheData_HistoryChart, nullptr);
}

void HistoryChartMainView::removeRegions()
{
    // Only replies and failures rebuild the page, never a control of a region.
    for (QWidget* region : std::initializer_list<QWidget*>{stageView, descriptionView, chartView, bottomDateTypeView})
        delete region;
    stageView = nullptr;
    descriptionView = nullptr;
    chartView = nullptr;
    bottomDateTypeView = nullptr;
}

void HistoryChartMainView::loadHaveDataView()
{
    using namespace chart_page;
    removeNoDataView();
    removeRegions();
    QWidget* content = bottomScrollView->contentView();

    stageView = new ChartCanvas(content);
    stageView->setObjectName(QStringLiteral("stageView"));
    stageView->setBackground(Qt::white);
    descriptionView = MyBaseMainView::create<DescriptionSubView>(content);
    descriptionView->setObjectName(QStringLiteral("descriptionView"));
    descriptionView->lower();
    chartView = new ChartCanvas(content);
    chartView->setObjectName(QStringLiteral("chartView"));
    chartView->setBackground(Qt::white);
    bottomDateTypeView = new QWidget(content);
    bottomDateTypeView->setObjectName(QStringLiteral("bottomDateTypeView"));
    ViewStyle::setBackgroundColor(bottomDateTypeView, Qt::white);
    refreshFrame();

    QPointer<HistoryChartMainView> self(this);
    GestureRecognizer::addTap(descriptionView->seeAllArea, [self] {
        if (self)
            self->showOrCloseAllContent();
    });
    descriptionView->btn_seeAllContent->setEnabled(false);

    auto* buttons = new QWidget(bottomDateTypeView);
    buttons->setObjectName(QStringLiteral("dateTypeButtons"));
    const int w = screenWidth() - 120;
    buttons->setGeometry(60, qRound((height_bottomDateTypeView - 41) / 2), w, 41);
    const QString titles[] = {QStringLiteral("周"), QStringLiteral("月"), QStringLiteral("季"), QStringLiteral("年")};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(titles[i], buttons);
        button->setObjectName(QStringLiteral("dateTypeBtn%1").arg(i));
        button->setFont(Unity::getSystemFont(15));
        button->setGeometry(qRound(i * ((w - 164) / 3.0 + 41)), 0, 41, 41);
        ViewTags::setTag(button, kDateTypeTagBase + i);
        connect(button, &QPushButton::clicked, this, [this, button] { dateTypeBtnsClicked(button); });
    }
    for (QWidget* region : std::initializer_list<QWidget*>{stageView, descriptionView, chartView, bottomDateTypeView})
        region->show();
    selectDateType();
    createStageView();
}

void HistoryChartMainView::refreshFrame()
{
    if (!stageView || !descriptionView || !chartView || !bottomDateTypeView)
        return;
    const int sw = screenWidth();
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
    bottomScrollView->setContentSize(
        QSize(sw, int(height_stateView + height_descripView + height_chartView + height_bottomDateTypeView)));
}

void HistoryChartMainView::selectDateType()
{
    for (int i = 0; i < 4; ++i) {
        if (auto* button = qobject_cast<QPushButton*>(ViewTags::viewWithTag(bottomDateTypeView, kDateTypeTagBase + i)))
            chart_page::markDateTypeButton(button, i == m_dateType);
    }
}

void HistoryChartMainView::dateTypeBtnsClicked(QPushButton* button)
{
    m_dateType = int(ViewTags::tag(button) - kDateTypeTagBase);
    selectDateType();
    m_delegate.call(&HistoryChartMainViewDelegate::refreshChart_HistoryChart, nullptr);
}

void HistoryChartMainView::fillDescription()
{
    const Description description = readDescription(m_indexdescription);
    descriptionView->label_bottom_descrip->setText(description.body);
    descriptionView->label_top_descrip->setText(description.title);
    if (description.titleColor.isValid())
        descriptionView->label_top_descrip->setStyleSheet(QStringLiteral("color: %1;").arg(description.titleColor.name()));
}

void HistoryChartMainView::showOrCloseAllContent()
{
    if (!descriptionView)
        return;
    ImageView* arrow = descriptionView->imageV_descrip;
    arrow->setHighlighted(!arrow->isHighlighted());
    QLabel* body = descriptionView->label_bottom_descrip;
    if (arrow->isHighlighted()) {
        descriptionView->btn_seeAllContent->setText(QStringLiteral("收起"));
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
    for (const auto& entry : before) {
        after.append({entry.first, entry.first->geometry()});
        entry.first->setGeometry(entry.second);
    }
    chart_page::moveTo(this, after, kToggleMs);
}

void HistoryChartMainView::loadNoDataView()
{
    if (ViewTags::viewWithTag(this, kNoNetworkTag)) {
        Unity::showTheErrorWhenNetworkConnetFailed();
        return;
    }
    removeRegions();
    auto* cover = MyBaseMainView::create<NoNetworkView>(this);
    cover->setObjectName(QStringLiteral("noNetworkView"));
    ViewTags::setTag(cover, kNoNetworkTag);
    cover->setDelegate(this);
    cover->addActions();
    ViewStyle::pinToEdges(cover);
    cover->show();
    cover->raise();
}

void HistoryChartMainView::removeNoDataView()
{
    delete ViewTags::viewWithTag(this, kNoNetworkTag);
}

QPushButton* HistoryChartMainView::getRightBtn() const
{
    return chartView ? qobject_cast<QPushButton*>(ViewTags::viewWithTag(chartView, kRightArrowTag)) : nullptr;
}

void HistoryChartMainView::leftDateClicked()
{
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

void HistoryChartMainView::reloadContent_NoNetworkView(QObject*)
{
    reloadDataBtnClicked();
}

void HistoryChartMainView::moveToDetailNetWrok_NoNetworkView(QObject*)
{
    noNetWrokClicked();
}
