/*
 * Builds the four-item bottom tab bar from a registered layout and keeps the selection only in the
 * widgets. Each item button is found by tag inside a tagged container, and its icon is stored on
 * the bar. Selecting an item repaints every button's background, highlights only its own icon and
 * tells the delegate which item was chosen. The first icon starts highlighted, with no delegate
 * call until a button is clicked.
 */
#include "PublicClasses/Widgets/MyCustomTabBar.h"

#include "PublicClasses/Widgets/Unity.h"
#include "platform/ImageView.h"
#include "platform/LayoutLoader.h"
#include "platform/ViewStyle.h"
#include "platform/ViewTags.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kItems = 4;

// Replaces the button's whole style sheet, so any other styling on it is lost each time.
void setItemBackground(QPushButton* button, const QColor& color)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: none; }").arg(color.name()));
}

struct Item {
    const char* caption;
    const char* icon;
    const char* iconName;
};
// Rows follow indexes 0 to 3: the caption, the icon base name (used with the _normal and _press
// suffixes) and the icon's object name.
constexpr Item kItemsOf[kItems] = {
    {"首页", "tab_home", "firstImageV"},
    {"健康评估", "tab_assessment", "secondImageV"},
    {"塑形方案", "tab_plan", "thirdImageV"},
    {"设置", "tab_setting", "fourImageV"},
};

const bool kTabBarLayout = LayoutLoader::registerLayout(QStringLiteral("MyCustomTabBar-3.5"), [](QWidget* owner) -> QWidget* {
    auto* bar = static_cast<MyCustomTabBar*>(owner);
    auto* content = new QWidget(owner);
    auto* container = new QWidget(content);
    ViewTags::setTag(container, MyCustomTabBar::kContainerTag);
    ViewStyle::pinToEdges(container);
    // Pointers to the bar's icon fields, so that the loop fills firstImageV to fourImageV in
    // order.
    ImageView** icons[kItems] = {&bar->firstImageV, &bar->secondImageV, &bar->thirdImageV, &bar->fourImageV};
    for (int i = 0; i < kItems; ++i) {
        auto* button = new QPushButton(container);
        button->setObjectName(QStringLiteral("tabItem%1").arg(i));
        ViewTags::setTag(button, MyCustomTabBar::kFirstButtonTag + i);
        ViewStyle::pin(button, [i](const QRect& r) {
            // Integer split: on a 375-wide bar the edges fall at 0, 93, 187, 281 and 375, giving
            // widths 93, 94, 94 and 94 with no gap between buttons.
            const int left = r.width() * i / kItems;
            return QRect(left, 0, r.width() * (i + 1) / kItems - left, r.height());
        });
        auto* icon = new ImageView(button);
        icon->setObjectName(QLatin1String(kItemsOf[i].iconName));
        icon->setImage(ImageResources::named(QStringLiteral("%1_normal").arg(QLatin1String(kItemsOf[i].icon))));
        icon->setHighlightedImage(
            ImageResources::named(QStringLiteral("%1_press").arg(QLatin1String(kItemsOf[i].icon))));
        // The icon and caption ignore the mouse, so a tap anywhere on the item reaches its button.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        ViewStyle::pin(icon, [](const QRect& r) { return QRect((r.width() - 25) / 2, 5, 25, 25); });
        *icons[i] = icon;
        auto* caption = new QLabel(QString::fromUtf8(kItemsOf[i].caption), button);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(Unity::getCurrentFont(10));
        caption->setStyleSheet(QStringLiteral("color: #6b6b6b;"));
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        ViewStyle::pin(caption, [](const QRect& r) { return QRect(0, 31, r.width(), 14); });
        // i is captured by value; any index above 2 goes to the fourth handler.
        QObject::connect(button, &QPushButton::clicked, bar, [bar, i] {
            switch (i) {
            case 0: bar->firstItemBtnClicked(); break;
            case 1: bar->secondItemBtnClicked(); break;
            case 2: bar->thirdItemBtnClicked(); break;
            default: bar->fourItemBtnClicked(); break;
            }
        });
    }
    return content;
});

} // namespace

MyCustomTabBar::MyCustomTabBar(QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(kTabBarLayout);
    setObjectName(QStringLiteral("MyCustomTabBar"));
    if (QWidget* content = LayoutLoader::load(QStringLiteral("MyCustomTabBar-3.5"), this)) {
        ViewStyle::pinToEdges(content);
        content->show();
    }
    for (int i = 0; i < kItems; ++i) {
        if (QPushButton* button = itemButton(i))
            setItemBackground(button, Unity::getTabBarNormalBgColor());
    }
    // Only the icon changes here: every background was just set to normal, and the selected
    // background appears only after select().
    if (firstImageV)
        firstImageV->setHighlighted(true);
}

QPushButton* MyCustomTabBar::itemButton(int index) const
{
    QWidget* container = ViewTags::viewWithTag(const_cast<MyCustomTabBar*>(this), kContainerTag);
    // Null when the layout did not load or no button has tag 10 + index.
    return container ? qobject_cast<QPushButton*>(ViewTags::viewWithTag(container, kFirstButtonTag + index)) : nullptr;
}

void MyCustomTabBar::select(int index)
{
    ImageView* icons[kItems] = {firstImageV, secondImageV, thirdImageV, fourImageV};
    for (int i = 0; i < kItems; ++i) {
        if (QPushButton* button = itemButton(i))
            setItemBackground(button, i == index ? Unity::getTabBarSelectedBgColor() : Unity::getTabBarNormalBgColor());
        if (icons[i])
            icons[i]->setHighlighted(i == index);
    }
    using Selected = void (MyCustomTabBarDelegate::*)(QObject*);
    constexpr Selected kSelected[kItems] = {&MyCustomTabBarDelegate::firstItemSelected,
                                            &MyCustomTabBarDelegate::secondItemSelected,
                                            &MyCustomTabBarDelegate::thirdItemSelected,
                                            &MyCustomTabBarDelegate::fourItemSelected};
    // index must be 0 to 3, since it indexes the four-entry table directly.
    m_delegate.call(kSelected[index], nullptr);
}

void MyCustomTabBar::firstItemBtnClicked(QObject*)
{
    select(0);
}

void MyCustomTabBar::secondItemBtnClicked(QObject*)
{
    select(1);
}

void MyCustomTabBar::thirdItemBtnClicked(QObject*)
{
    select(2);
}

void MyCustomTabBar::fourItemBtnClicked(QObject*)
{
    select(3);
}
