/*
 * Adapts a BodyAssessmentMainView to the main screen. It builds the view inside the given
 * container and becomes the view's delegate. It fills the view with the user and result that the
 * main screen hands in, and forwards the view's taps to the measure or account entries of
 * MainScreenParts. Each call does nothing when its entry or the view is absent.
 */
#include "Measure/AssessmentPage.h"

#include "PublicClasses/Records/BodyIndex.h"
#include "PublicClasses/Screens/MainScreenParts.h"
#include "PublicClasses/Widgets/ViewHelpers.h"
#include "platform/ImageView.h"
#include "platform/ViewTags.h"

#include <QLabel>

AssessmentPage::AssessmentPage(QWidget* container, MainScreenParts& parts)
    : m_parts(parts)
{
    // The view is parented to the container. m_view is a QPointer, so it reads as null once the
    // container deletes the view.
    m_view = new BodyAssessmentMainView(container);
    m_view->setObjectName(QStringLiteral("bodyAssessmentMainV"));
    m_view->setDelegate(this);
}

void AssessmentPage::shown()
{
    if (MainScreenMeasureEntries* entries = m_parts.measure())
        entries->refreshTheBodyAssessmentView();
}

void AssessmentPage::showTheUser(const QString& name, const QString& headImage)
{
    // Guards against the view having been deleted with its container.
    if (!m_view)
        return;
    m_view->nameLabel->setText(name);
    // The default head is set first, so the previous user's picture is replaced before headImage
    // is applied.
    m_view->headImageV->setImage(ImageResources::named(QStringLiteral("pic_info_head_defualt")));
    ViewHelpers::setHeaderImageURL(headImage, m_view->headImageV);
}

void AssessmentPage::showTheResult(const UserBodyTestInfoModel& result)
{
    if (!m_view)
        return;
    m_view->refreshTheData(&result);
    // Only the text before the first 'T' is shown: "abcTdef" becomes "abc". A time without 'T' is
    // shown whole.
    m_view->birthDayLabel->setText(result.user_testTime().section(QLatin1Char('T'), 0, 0));
}

void AssessmentPage::showNoResult()
{
    if (m_view)
        m_view->refreshTheDataInit();
}

void AssessmentPage::goToTheDetailUserViewController(QObject*)
{
    if (MainScreenAccountEntries* entries = m_parts.account())
        entries->getTwoItemsUserTestData(false);
}

void AssessmentPage::itemsViewsClicked(QWidget* sender)
{
    if (MainScreenMeasureEntries* entries = m_parts.measure()) {
        // Row tags are 800 + i, so a tag of 803 gives row 3, which BodyIndex::numberOf maps to the
        // index the chart opens.
        const int row = int(ViewTags::tag(sender) - BodyAssessmentMainView::kRowTagBase);
        entries->openTheIndexChart(BodyIndex::numberOf(row));
    }
}

void AssessmentPage::gotoTheTestChart(QObject*)
{
    if (MainScreenMeasureEntries* entries = m_parts.measure())
        entries->gotoTheMoreMeasureHistory();
}
