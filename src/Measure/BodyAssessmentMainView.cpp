/*
 * Builds and lays out the health-assessment view by hand inside a scroll view. The constructor
 * loads the registered layout, builds the user strip and the body-type block, then shows the empty
 * state. refreshTheDataInit and refreshTheData set texts and visibility and both end in
 * layoutContent. layoutContent derives every geometry from the scroll view's width and two flags,
 * and the event filter re-runs it on each resize of the scroll view. The empty state reuses rows
 * that already exist, while each result rebuilds them. Taps leave through the delegate pointer as
 * the delegate's three actions.
 */
#include "Measure/BodyAssessmentMainView.h"

#include "PublicClasses/Bluetooth/ScaleLinkAccess.h"
#include "PublicClasses/Records/BodyIndex.h"
#include "PublicClasses/Records/UserBodyTestInfoModel.h"
#include "PublicClasses/Widgets/Categories.h"
#include "PublicClasses/Widgets/Unity.h"
#include "platform/DeviceScreen.h"
#include "platform/GestureRecognizer.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ScrollView.h"
#include "platform/TextValue.h"
#include "platform/TruncatingLabel.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QEvent>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtMath>

// Sources are compiled in batches: the helpers keep to a namespace of their own.
namespace {
namespace assessment_view {

const QColor kTextColor(51, 51, 51);
const QColor kGreyTextColor(153, 153, 153);
const QColor kLineColor(221, 221, 221);
const QColor kSeparatorColor(238, 238, 238);
const QColor kEmptyJudgementColor(41, 182, 155);
const QColor kBadgeColor(246, 151, 58);

// The strip's fixed places.
constexpr int kHeadX = 20;
// The head image's corner radius is half this size, which makes it round.
constexpr int kHeadSize = 42;
constexpr int kNameX = 77;
constexpr int kNameY = 13;
constexpr int kNameHeight = 18;
constexpr int kBadgeWidth = 52;
constexpr int kDateGap = 4;
constexpr int kDateWidth = 100;
constexpr int kDateHeight = 15;
constexpr int kArrowSize = 27;
constexpr int kArrowFromRight = 37;
constexpr int kStatureWidth = 80;
constexpr int kStatureHeight = 20;
constexpr int kStatureGap = 10;

// The body-type block's fixed places.
constexpr int kBodyX = 23;
constexpr int kBodyWidth = 58;
constexpr int kBodyHeight = 122;
constexpr int kBubbleRightMargin = 17;
constexpr int kBubbleBaseHeight = 23;
constexpr int kTextX = 23;
constexpr int kTextY = 10;
constexpr int kTextNarrower = 33;
constexpr int kTextExtraHeight = 3;
constexpr qreal kBodyTextFontSize = 12;
constexpr int kParagraphSpacing = 3;
// The bubble image stretches between these insets, so its edges keep their size as the bubble
// grows.
const QMargins kBubbleCapInsets(30, 5, 70, 5); // left, top, right, bottom

// The rows' fixed places.
constexpr int kTitleX = 20;
constexpr int kTitleWidth = 120;
constexpr int kValueWidth = 100;
constexpr int kEmptyJudgementWidth = 55;
constexpr int kJudgementWidth = 80;
constexpr int kJudgementRightMargin = 20;

// An empty caption means the backend gave no judgement. Its colour is then left as a default
// QColor.
struct Judgement {
    QString caption;
    QColor color;
};

// A missing field, or one that is not JSON, counts as an empty object.
Judgement judgementOf(const QString& field)
{
    // A missing field or one that is not JSON parses to an empty object, whose caption is not a
    // string.
    const QJsonObject object = DictionaryHelper::dictionaryWithJsonString(field).toObject();
    const QJsonValue caption = object.value(QStringLiteral("caption"));
    // Without a caption, the colour is not read at all.
    if (!caption.isString() || caption.toString().isEmpty())
        return {};
    return {caption.toString(), ColorHelper::colorWithHexString(object.value(QStringLiteral("color")).toString())};
}

void setTextColor(QLabel* label, const QColor& color)
{
    // Text colour is set through the palette's WindowText role, which QLabel draws its text with.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel* label(QWidget* parent, const QString& name, const QFont& font, const QColor& color,
              const QString& text = QString())
{
    // Created with an empty rect; layoutContent places every label later.
    QLabel* made = LabelFactory::creat(QRect(), text, font, color, parent);
    made->setObjectName(name);
    return made;
}

QWidget* line(QWidget* parent, const QColor& color)
{
    auto* made = new QWidget(parent);
    // The object name is built from the widget's address in hex, so each separator's name differs.
    made->setObjectName(QStringLiteral("line%1").arg(quintptr(made), 0, 16));
    ViewStyle::setBackgroundColor(made, color);
    return made;
}

// The record's description: "<br/>" as line breaks, the first line bold,
// 3 points between paragraphs.
QString descriptionHtml(const QString& description)
{
    // The description is copied before replace, since replace changes the string in place. For
    // example, "Slim<br/>Eat more" splits into two lines, "Slim" and "Eat more".
    const QStringList lines =
        QString(description).replace(QStringLiteral("<br/>"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    QString html;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Escaped, so the backend's text shows as text rather than as markup.
        QString text = lines[i].toHtmlEscaped();
        if (text.isEmpty())
            text = QStringLiteral("&nbsp;");
        if (i == 0)
            text = QStringLiteral("<b>%1</b>").arg(text);
        // Only the last paragraph gets no bottom margin. "Slim<br/>Eat more" becomes a bold "Slim"
        // paragraph with a 3 px bottom margin, then an "Eat more" paragraph with 0 px.
        const int after = i + 1 < lines.size() ? kParagraphSpacing : 0;
        html += QStringLiteral("<p style=\"margin-top:0px; margin-bottom:%1px;\">%2</p>").arg(after).arg(text);
    }
    return html;
}

// The content: an outer view holding the vertical scroll view.
const bool kBodyAssessmentLayout = LayoutLoader::registerLayout(QStringLiteral("BodyAssessmentMainView"), [](QWidget* owner) -> QWidget* {
    // Only BodyAssessmentMainView's constructor loads this layout, with the view itself as owner.
    auto* view = static_cast<BodyAssessmentMainView*>(owner);
    auto* content = new QWidget(owner);
    content->setObjectName(QStringLiteral("mainV"));
    ViewStyle::setBackgroundColor(content, Qt::white);
    // The outlet is set on the owner, so the constructor's null check sees whether the layout
    // built it.
    view->myScrollView = new ScrollView(content);
    view->myScrollView->setObjectName(QStringLiteral("myScrollView"));
    view->myScrollView->setShowsVerticalScrollIndicator(false);
    view->myScrollView->setShowsHorizontalScrollIndicator(false);
    view->myScrollView->setBounces(false);
    ViewStyle::pinToEdges(view->myScrollView);
    // Also under the rows when the content is printed.
    ViewStyle::setBackgroundColor(view->myScrollView->contentView(), Qt::white);
    return content;
});

} // namespace assessment_view
} // namespace

BodyAssessmentMainView::BodyAssessmentMainView(QWidget* parent)
    : QWidget(parent)
{
    using namespace assessment_view;
    Q_UNUSED(kBodyAssessmentLayout);
    QWidget* mainV = LayoutLoader::load(QStringLiteral("BodyAssessmentMainView"), this);
    // A failed load leaves the view blank. refreshTheDataInit and refreshTheData test myScrollView
    // and return before touching the other outlets.
    if (!mainV || !myScrollView)
        return;
    ViewStyle::pinToEdges(mainV);
    // Resizes of the scroll view reach eventFilter, which re-runs the layout for the new width.
    myScrollView->installEventFilter(this);

    QWidget* content = myScrollView->contentView();
    buildUserStrip(content);
    buildBodyTypeBlock(content);
    // The titles must be loaded before refreshTheDataInit, because addRows uses keyArr for the row
    // titles.
    keyArr = BodyIndex::titles();
    refreshTheDataInit();
}

void BodyAssessmentMainView::buildUserStrip(QWidget* content)
{
    using namespace assessment_view;
    m_userStrip = new QWidget(content);
    m_userStrip->setObjectName(QStringLiteral("basicInfoBgView"));
    ViewTags::setTag(m_userStrip, kUserStripTag);
    ViewStyle::setBackgroundColor(m_userStrip, QColor(250, 250, 250));
    QWidget* bottomLine = line(m_userStrip, kLineColor);
    // The pin callback keeps the bottom line on the strip's last pixel row at any size.
    ViewStyle::pin(bottomLine, [](const QRect& r) { return QRect(0, r.height() - 1, r.width(), 1); });

    headImageV = new ImageView(m_userStrip);
    headImageV->setObjectName(QStringLiteral("headImageV"));
    ViewStyle::setCornerRadius(headImageV, kHeadSize / 2.0);
    headImageV->setImage(ImageResources::named(QStringLiteral("pic_info_head_defualt")));

    // A name too long for its width ends in "…".
    nameLabel = new TruncatingLabel(QStringLiteral("Name"), m_userStrip);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameLabel->setFont(Unity::getCurrentFont(16));
    setTextColor(nameLabel, kTextColor);
    // The badge stays hidden until a result reports a menstrual period.
    phyPeriod =
        label(m_userStrip, QStringLiteral("phyPeriod"), Unity::getCurrentFont(14), Qt::white, QStringLiteral("生理期"));
    phyPeriod->setAlignment(Qt::AlignCenter);
    ViewStyle::setBackgroundColor(phyPeriod, kBadgeColor);
    phyPeriod->hide();
    birthDayLabel = label(m_userStrip, QStringLiteral("birthDayLabel"), Unity::getCurrentFont(12), kGreyTextColor);

    auto* arrow = new ImageView(m_userStrip);
    arrow->setObjectName(QStringLiteral("arrowImageV"));
    ViewTags::setTag(arrow, kArrowTag);
    arrow->setImage(ImageResources::named(QStringLiteral("pic_Home_data_edit_press")));
    // The arrow is kept so that layoutContent can place it and hiddenTheAddLinesBtn can hide it.
    m_arrow = arrow;

    statureLabel = label(m_userStrip, QStringLiteral("statureLabel"), Unity::getCurrentFont(16), kGreyTextColor);
    statureLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The history button is a transparent hit area over the strip's right end; layoutContent
    // raises it above the arrow.
    m_historyBtn = new QPushButton(m_userStrip);
    m_historyBtn->setObjectName(QStringLiteral("historyChartBtn"));
    ViewTags::setTag(m_historyBtn, kHistoryButtonTag);
    m_historyBtn->setFlat(true);
    m_historyBtn->setFocusPolicy(Qt::NoFocus);
    m_historyBtn->setCursor(Qt::PointingHandCursor);
    m_historyBtn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    connect(m_historyBtn, &QPushButton::clicked, this, &BodyAssessmentMainView::historyChartBtn);

    // The tap closure holds a QPointer, so a tap arriving after the view is deleted does nothing.
    QPointer<BodyAssessmentMainView> self(this);
    GestureRecognizer::addTap(m_userStrip, [self] {
        if (self)
            self->basicInfoBgViewClicked();
    });
    // A guest's result has no history of its own to open.
    if (ScaleLinkAccess::isGuestMode())
        hiddenTheAddLinesBtn();
}

void BodyAssessmentMainView::buildBodyTypeBlock(QWidget* content)
{
    using namespace assessment_view;
    m_bodyTypeBlock = new QWidget(content);
    m_bodyTypeBlock->setObjectName(QStringLiteral("bodyTypeBgView"));
    ViewStyle::setBackgroundColor(m_bodyTypeBlock, Qt::white);
    QWidget* bottomLine = line(m_bodyTypeBlock, kLineColor);
    ViewStyle::pin(bottomLine, [](const QRect& r) { return QRect(0, r.height() - 1, r.width(), 1); });

    bodyImageV = new ImageView(m_bodyTypeBlock);
    bodyImageV->setObjectName(QStringLiteral("bodyImageV"));
    // A placeholder picture until a result supplies one.
    bodyImageV->setImage(ImageResources::named(QStringLiteral("pic_01女")));

    bgImageV = new ImageView(m_bodyTypeBlock);
    bgImageV->setObjectName(QStringLiteral("bgImageV"));
    ViewStyle::setCornerRadius(bgImageV, 3);
    bgImageV->setCapInsets(kBubbleCapInsets);
    bgImageV->setImage(ImageResources::named(QStringLiteral("pic_健康评估bg")));

    textL = label(bgImageV, QStringLiteral("textL"), Unity::getCurrentFont(12), kTextColor);
    // Word wrap lets the description fill the bubble width that layoutContent computes.
    textL->setWordWrap(true);
    textL->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

int BodyAssessmentMainView::rowHeight()
{
    // A 480-point-high screen gives 35-point rows; a 500-point screen gives 40.
    return DeviceScreen::height() < 500 ? 35 : 40;
}

// An 800-point-high screen allows 168 points, a 650-point screen 130, and a 560-point screen 75.
int BodyAssessmentMainView::nameWidthLimit()
{
    const int height = DeviceScreen::height();
    if (height > 700)
        return kNameLimitLarge;
    if (height > 600 && height < 700)
        return kNameLimitMedium;
    return kNameLimitSmall;
}

QString BodyAssessmentMainView::bodyPictureName(int bodyType, int gender)
{
    // Body type 3 with gender 1 gives "pic_03男1".
    if (gender == 1)
        return QStringLiteral("pic_0%1男1").arg(bodyType);
    if (gender == 2)
        return QStringLiteral("pic_0%1女1").arg(bodyType);
    return QString();
}

void BodyAssessmentMainView::addRows(const QStringList& values, bool lastTappable)
{
    using namespace assessment_view;
    QWidget* content = myScrollView->contentView();
    QPointer<BodyAssessmentMainView> self(this);
    // Each row's view, value and judgement get tags 800 + i, 900 + i and 1000 + i, so row 2's
    // value label is found by tag 902.
    for (int i = 0; i < kRowCount; ++i) {
        IndexRow row;
        row.view = new QWidget(content);
        row.view->setObjectName(QStringLiteral("indexRow%1").arg(i));
        ViewTags::setTag(row.view, kRowTagBase + i);
        // keyArr.value gives an empty title if there are fewer titles than rows.
        row.title = label(row.view, QStringLiteral("indexTitleLabel%1").arg(i), Unity::getCurrentFont(14), kTextColor,
                          keyArr.value(i));
        row.value = label(row.view, QStringLiteral("indexValueLabel%1").arg(i), Unity::getCurrentFont(12),
                          kGreyTextColor, values.value(i));
        ViewTags::setTag(row.value, kValueTagBase + i);
        row.judgement = label(row.view, QStringLiteral("indexJudgementLabel%1").arg(i), Unity::getCurrentFont(14),
                              kEmptyJudgementColor);
        ViewTags::setTag(row.judgement, kJudgementTagBase + i);
        // Only the rows above the last one get a separator line.
        if (i + 1 < kRowCount)
            row.separator = line(row.view, kSeparatorColor);
        // The last row takes taps only when lastTappable is true, which happens for result rows
        // and not for the empty state's first build.
        if (i + 1 < kRowCount || lastTappable) {
            QWidget* view = row.view;
            GestureRecognizer::addTap(view, [self, view] {
                if (self)
                    self->viewItemsTap(view);
            });
        }
        row.view->show();
        m_rows.append(row);
    }
    // From now on, refreshTheDataInit resets texts in the existing rows instead of adding more.
    isHaveAddTheLabel = true;
}

void BodyAssessmentMainView::removeRows()
{
    for (const IndexRow& row : std::as_const(m_rows)) {
        // Gone from the view at once; deleted once any tap on it has ended.
        row.view->hide();
        row.view->setParent(nullptr);
        row.view->deleteLater();
    }
    // The row list is emptied, so layoutContent and the text updates only see the rows added next.
    m_rows.clear();
}

void BodyAssessmentMainView::refreshTheDataInit()
{
    using namespace assessment_view;
    if (!myScrollView)
        return;
    phyPeriod->hide();
    m_bodyTypeBlock->hide();
    // With the block hidden, layoutContent moves the rows up directly under the strip.
    m_bodyTypeShown = false;
    birthDayLabel->setText(QString());
    statureLabel->setText(QString());

    QStringList emptyTexts;
    for (int i = 0; i < kRowCount; ++i)
        emptyTexts << BodyIndex::valueText(BodyIndex::at(i), 0);
    // The first call builds the rows. Later calls clear the judgements and reset the values and
    // their grey colour, keeping the same widgets.
    if (!isHaveAddTheLabel) {
        addRows(emptyTexts, false);
    } else {
        for (int i = 0; i < m_rows.size(); ++i) {
            m_rows[i].value->setText(emptyTexts.value(i));
            setTextColor(m_rows[i].value, kGreyTextColor);
            m_rows[i].judgement->setText(QString());
        }
    }
    layoutContent();
}

void BodyAssessmentMainView::refreshTheData(const UserBodyTestInfoModel* model)
{
    using namespace assessment_view;
    if (!myScrollView)
        return;
    // A null model only hides the badge; everything else shown stays as it was.
    if (!model) {
        phyPeriod->hide();
        return;
    }

    if (TextValue::intValue(model->user_ismenstruation()) != 0) {
        phyPeriod->show();
        // The name is measured at 16 points and capped by screen height: a name 200 points wide on
        // a 650-point-high screen gets 130.
        const int nameWidth = qCeil(Unity::getLabelSingleLineWidth(nameLabel->text(), 16));
        m_nameWidth = qMin(nameWidth, nameWidthLimit());
    } else {
        phyPeriod->hide();
    }

    // The height text gets "cm" appended: "170" becomes "170cm".
    statureLabel->setText(QStringLiteral("%1cm").arg(model->user_height()));
    m_bodyTypeBlock->show();
    m_bodyTypeShown = true;

    QStringList values;
    QList<Judgement> judgements;
    for (int i = 0; i < kRowCount; ++i) {
        const BodyIndex::Info& index = BodyIndex::at(i);
        // Each BodyIndex entry holds member-function pointers to its value and judgement getters.
        // The value text is turned into a float and formatted by the index.
        values << BodyIndex::valueText(index, TextValue::floatValue((model->*index.value)()));
        judgements << judgementOf((model->*index.judgement)());
    }

    // Rows are rebuilt for each result, so that every row, including the last, takes taps.
    removeRows();
    addRows(values, true);
    for (int i = 0; i < m_rows.size(); ++i) {
        QLabel* judgement = m_rows[i].judgement;
        judgement->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        judgement->setText(judgements[i].caption);
        // A row without a caption keeps the judgement colour it was created with.
        if (!judgements[i].caption.isEmpty())
            setTextColor(judgement, judgements[i].color);
    }
    m_rowsBuiltForResult = true;

    // The body type is stored because bodyTextHeight measures that type's text during layout.
    m_bodyType = TextValue::intValue(model->user_bodytype());
    const QString picture = bodyPictureName(m_bodyType, TextValue::intValue(model->user_gender()));
    // A gender other than 1 or 2 gives no picture name, which clears the body picture.
    bodyImageV->setImage(picture.isEmpty() ? QPixmap() : ImageResources::named(picture));
    textL->setFont(Unity::getSystemFont(kBodyTextFontSize));
    textL->setTextFormat(Qt::RichText);
    textL->setText(descriptionHtml(model->user_bodytypedescription()));

    layoutContent();
}

void BodyAssessmentMainView::hiddenTheAddLinesBtn()
{
    if (m_arrow)
        m_arrow->hide();
    if (m_historyBtn)
        m_historyBtn->hide();
}

int BodyAssessmentMainView::bodyTextHeight(int textWidth) const
{
    using namespace assessment_view;
    // A width of zero or less, as before the scroll view has a width, gives a text height of 0.
    if (textWidth <= 0)
        return 0;
    // The height is measured on the type's fixed description from Unity, not on textL's text, and
    // is truncated to whole points.
    const qreal height = Unity::getLabelHeightWithWidth(textWidth, 0, kBodyTextFontSize,
                                                        Unity::getDescriptionAccordingBodyType(m_bodyType));
    return int(height);
}

void BodyAssessmentMainView::layoutContent()
{
    using namespace assessment_view;
    const int width = myScrollView->width();
    const int rowH = rowHeight();

    // The user strip.
    m_userStrip->setGeometry(0, 0, width, userInfoHeight);
    headImageV->setGeometry(kHeadX, (userInfoHeight - kHeadSize) / 2, kHeadSize, kHeadSize);
    nameLabel->setGeometry(kNameX, kNameY, m_nameWidth, kNameHeight);
    // The badge follows the name by 8 points: with the default name width, it starts at 77 + 145 +
    // 8 = 230.
    phyPeriod->setGeometry(kNameX + m_nameWidth + kBadgeGap, kNameY, kBadgeWidth, kNameHeight);
    birthDayLabel->setGeometry(kNameX, kNameY + kNameHeight + kDateGap, kDateWidth, kDateHeight);
    // On a 375-wide view, the arrow starts at 338 and the height label at 338 − 10 − 80 = 248.
    const int arrowX = width - kArrowFromRight;
    m_arrow->setGeometry(arrowX, (userInfoHeight - kArrowSize) / 2, kArrowSize, kArrowSize);
    // The history button covers the strip from the arrow to the right edge at full height; raising
    // it keeps it above the arrow for taps.
    m_historyBtn->setGeometry(arrowX, 0, kArrowFromRight, userInfoHeight);
    m_historyBtn->raise();
    statureLabel->setGeometry(arrowX - kStatureGap - kStatureWidth, (userInfoHeight - kStatureHeight) / 2,
                              kStatureWidth, kStatureHeight);

    // The body-type block; the bubble's height follows the type's fixed text.
    m_bodyTypeBlock->setGeometry(0, userInfoHeight, width, bodyTypeHeight);
    bodyImageV->setGeometry(kBodyX, (bodyTypeHeight - kBodyHeight) / 2, kBodyWidth, kBodyHeight);
    const int bubbleX = kBodyX + kBodyWidth;
    // On a 375-wide view, the bubble starts at 81 and is 375 − 81 − 17 = 277 wide, leaving 244 for
    // the text.
    const int bubbleWidth = width - bubbleX - kBubbleRightMargin;
    const int textHeight = bodyTextHeight(bubbleWidth - kTextNarrower);
    // A text 60 high gives an 83-high bubble, placed at (163 − 83) / 2 = 40 in the block.
    const int bubbleHeight = textHeight + kBubbleBaseHeight;
    // Centred in whole points, rounded towards zero (a bubble taller than the
    // block starts above it).
    bgImageV->setGeometry(bubbleX, (bodyTypeHeight - bubbleHeight) / 2, bubbleWidth, bubbleHeight);
    // The text sits at (23, 10) inside the bubble and is 3 points taller than its measured height.
    textL->setGeometry(kTextX, kTextY, bubbleWidth - kTextNarrower, textHeight + kTextExtraHeight);

    // The rows, under the strip, or under the block while it shows a result.
    const int rowsTop = userInfoHeight + (m_bodyTypeShown ? bodyTypeHeight : 0);
    for (int i = 0; i < m_rows.size(); ++i) {
        const IndexRow& row = m_rows[i];
        // With 40-point rows under a shown result, row 2 starts at 226 + 2 × 40 = 306.
        row.view->setGeometry(0, rowsTop + i * rowH, width, rowH);
        row.title->setGeometry(kTitleX, 0, kTitleWidth, rowH);
        row.value->setGeometry(width / 2, 0, kValueWidth, rowH);
        // Result rows put an 80-wide judgement 20 points from the right edge; empty-state rows put
        // a 55-wide one flush with the edge.
        if (m_rowsBuiltForResult)
            row.judgement->setGeometry(width - kJudgementRightMargin - kJudgementWidth, 0, kJudgementWidth, rowH);
        else
            row.judgement->setGeometry(width - kEmptyJudgementWidth, 0, kEmptyJudgementWidth, rowH);
        if (row.separator)
            row.separator->setGeometry(0, rowH - 1, width, 1);
    }
    // As wide as the view; only the height scrolls.
    myScrollView->setContentSize(QSize(0, rowsTop + kRowCount * rowH));
}

bool BodyAssessmentMainView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == myScrollView && event->type() == QEvent::Resize)
        layoutContent();
    // The base call lets every event, the resize included, go on to the scroll view.
    return QWidget::eventFilter(watched, event);
}

void BodyAssessmentMainView::basicInfoBgViewClicked()
{
    // A strip tap passes no sender.
    m_delegate.call(&BodyAssessmentMainViewDelegate::goToTheDetailUserViewController, nullptr);
}

void BodyAssessmentMainView::historyChartBtn()
{
    m_delegate.call(&BodyAssessmentMainViewDelegate::gotoTheTestChart, nullptr);
}

void BodyAssessmentMainView::viewItemsTap(QWidget* row)
{
    // The tapped row itself goes out as the sender; its tag 800 + i tells the delegate which index
    // was tapped.
    m_delegate.call(&BodyAssessmentMainViewDelegate::itemsViewsClicked, row);
}
