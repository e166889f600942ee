/*
 * Builds the measurement row on top of the girth row's base cell and places its views for the
 * current edit slide. The constructor hides the base labels and adds a white panel holding a time
 * line, the "生理期" badge and four value columns. The layout factory then calls awakeFromNib to
 * style the badge. Each layoutForSlide call places the base views and then moves the panel and
 * narrows its columns to the part of the row still on screen.
 */
#include "History/UserWeightHistoryCellNew.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"

#include <QLabel>

namespace {
namespace weight_history_cell_new {

// Makes a centred label with the system font at this pixel size and this text colour, set through
// the palette's WindowText role.
QLabel* makeLabel(QWidget* parent, const char* name, int pixelSize, const QColor& color)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(Unity::getSystemFont(pixelSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace weight_history_cell_new
} // namespace

// The layout: a white panel (the third view up from the weight label) with
// the time and badge on top and four value columns below, each a value over
// its caption.
struct UserWeightHistoryCellNewLayout {
    // Runs once, from the constructor, which sets every outlet this class adds; place() later
    // finds the columns again by their object names.
    static void build(UserWeightHistoryCellNew* cell)
    {
        using namespace weight_history_cell_new;
        const QColor dark(0x33, 0x33, 0x33);
        const QColor grey(0x99, 0x99, 0x99);
        // Of the base row only the tick mark shows.
        for (QLabel* label : {cell->dateLabel, cell->timeLabel, cell->weightLabel, cell->bodyFatRateLabel,
                              cell->secondLableType, cell->thirdLableType})
            label->hide();

        cell->m_panel = new QWidget(cell->contentView());
        cell->m_panel->setObjectName(QStringLiteral("historyRowPanel"));
        ViewStyle::setBackgroundColor(cell->m_panel, Qt::white);

        cell->dateLabelNew = makeLabel(cell->m_panel, "dateLabelNew", 13, QColor(0x66, 0x66, 0x66));
        cell->dateLabelNew->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        cell->physiologicalPeriodLabel = new QLabel(cell->m_panel);
        cell->physiologicalPeriodLabel->setObjectName(QStringLiteral("physiologicalPeriodLabel"));
        ViewStyle::setBackgroundColor(cell->physiologicalPeriodLabel, QColor(0xFF, 0x85, 0xA8));

        auto* values = new QWidget(cell->m_panel);
        values->setObjectName(QStringLiteral("historyRowValues"));
        const char* const captions[] = {"体重", "体脂率", "肌肉量", "基础代谢"};
        const char* const names[] = {"weightLabelNew", "bodyFatRateLabelNew", "muscleLabelNew", "basicInOutLabelNew"};
        // Pointers to the outlets, so the loop below can fill cell->weightLabelNew and the rest in
        // the same order as captions and names.
        QLabel** outlets[] = {&cell->weightLabelNew, &cell->bodyFatRateLabelNew, &cell->muscleLabelNew,
                              &cell->basicInOutLabelNew};
        for (int i = 0; i < 4; ++i) {
            auto* column = new QWidget(values);
            column->setObjectName(QStringLiteral("historyRowColumn%1").arg(i));
            // Created before its caption, so in place() the value is the column's first direct
            // child and the caption its second.
            QLabel* value = makeLabel(column, names[i], 15, dark);
            value->setTextFormat(Qt::RichText);
            *outlets[i] = value;
            QLabel* caption = makeLabel(column, "historyRowCaption", 12, grey);
            caption->setText(QString::fromUtf8(captions[i]));
        }
        // Views created later stack over earlier siblings, so the tick is raised to stay on top.
        cell->selecteImageView->raise();
    }

    // Example: a 375-wide row slid by 30 shows 345, so the time line is 260 wide and the badge
    // starts at 280. Each narrow column is 345*9/40 = 77 wide and the last is 345-231 = 114. At
    // slide 0 the figures are 84 and 123.
    static void place(UserWeightHistoryCellNew* cell, int slide)
    {
        const int w = cell->width();
        cell->m_panel->setGeometry(slide, 0, w, qMax(0, cell->height() - 1));
        // What of the row stays on screen: slid right in edit mode, the
        // badge keeps to its right end and the columns narrow, rather than
        // run off the edge.
        const int shown = qMax(0, w - qMax(0, slide));
        cell->dateLabelNew->setGeometry(15, 6, qMax(0, shown - 85), 22);
        cell->physiologicalPeriodLabel->setGeometry(shown - 65, 10, 50, 14);
        // The value label's parent is its column, and the column's parent is the values strip.
        QWidget* values = cell->weightLabelNew->parentWidget()->parentWidget();
        values->setGeometry(0, 30, shown, 46);
        // The basal rate's "kcal/d" needs the widest column.
        const int narrow = shown * 9 / 40;
        for (int i = 0; i < 4; ++i) {
            QWidget* column = values->findChild<QWidget*>(QStringLiteral("historyRowColumn%1").arg(i));
            const int columnWidth = i < 3 ? narrow : shown - 3 * narrow;
            column->setGeometry(i * narrow, 0, columnWidth, 46);
            const QList<QLabel*> labels = column->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
            // QList::value returns a null pointer for a missing index instead of reading past the
            // end.
            labels.value(0)->setGeometry(0, 0, columnWidth, 24);
            labels.value(1)->setGeometry(0, 24, columnWidth, 18);
        }
    }
};

UserWeightHistoryCellNew::UserWeightHistoryCellNew(QWidget* parent)
    : UserWeightHistoryCell(parent)
{
    UserWeightHistoryCellNewLayout::build(this);
}

void UserWeightHistoryCellNew::awakeFromNib()
{
    // A 7 radius is half the badge's 14 height, so both ends are fully round.
    ViewStyle::setCornerRadius(physiologicalPeriodLabel, 7);
    ViewStyle::setMasksToBounds(physiologicalPeriodLabel, true);
    auto* text = new QLabel(physiologicalPeriodLabel);
    text->setObjectName(QStringLiteral("physiologicalPeriodText"));
    text->setGeometry(0, 1, 50, 12);
    text->setFont(Unity::getSystemFont(12));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    text->setPalette(palette);
    text->setAlignment(Qt::AlignCenter);
    text->setText(QStringLiteral("生理期"));
}

void UserWeightHistoryCellNew::setSelected(bool selected, bool animated)
{
    UserWeightHistoryCell::setSelected(selected, animated);
}

void UserWeightHistoryCellNew::layoutForSlide()
{
    UserWeightHistoryCell::layoutForSlide();
    // m_panel is null until build() has run, so a call before then places only the base views.
    if (m_panel)
        UserWeightHistoryCellNewLayout::place(this, qRound(m_slide));
}

namespace {
// The initializer registers the factory during static initialization, so LayoutLoader can make
// "UserWeightHistoryCellNew" before any list asks for it.
const bool kMeasurementCellLayout =
    LayoutLoader::registerLayout(QStringLiteral("UserWeightHistoryCellNew"), [](QWidget* owner) -> QWidget* {
        auto* cell = new UserWeightHistoryCellNew(owner);
        cell->awakeFromNib();
        return cell;
    });
} // namespace
