/*
 * Decides whether a label keeps its mouse presses, and installs one application-wide filter that
 * takes the presses of labels that do not. The filter sees each press, release, double click and
 * move with a button held. When the receiver is a label that takesPresses refuses, the filter
 * consumes the event and leaves it unaccepted, and Qt's mouse delivery then hands it on to the
 * parent widget.
 */
#include "platform/LabelTouches.h"

#include "platform/GestureRecognizer.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>

namespace {
namespace label_touches {

// Parses the text as the label would for its format and looks for an anchor with a target. Plain
// text never counts as a link, and neither does auto text that does not look rich.
bool showsLink(const QLabel* label)
{
    const QString text = label->text();
    QTextDocument document;
    switch (label->textFormat()) {
    case Qt::RichText:
        document.setHtml(text);
        break;
    case Qt::MarkdownText:
        document.setMarkdown(text);
        break;
    case Qt::AutoText:
        if (!Qt::mightBeRichText(text))
            return false;
        document.setHtml(text);
        break;
    default:
        return false;
    }
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                return true;
        }
    }
    return false;
}

// Ignored and held back from the label, a mouse event goes on up its parents
// as one the label let by.
class PassOn : public QObject {
public:
    static void install()
    {
        // The static is set up once, so repeated calls install no second filter; parenting the
        // filter to the application ties its life to it.
        static PassOn* filter = [] {
            auto* created = new PassOn;
            created->setParent(qApp);
            qApp->installEventFilter(created);
            return created;
        }();
        Q_UNUSED(filter);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            break;
        case QEvent::MouseMove:
            // A pointer passing over is no touch.
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
                return false;
            break;
        default:
            return false;
        }
        auto* label = qobject_cast<QLabel*>(watched);
        if (!label || LabelTouches::takesPresses(label))
            return false;
        event->ignore();
        return true;
    }
};

} // namespace label_touches
} // namespace

namespace LabelTouches {

bool takesPresses(const QLabel* label)
{
    if (!label)
        return false;
    for (const GestureRecognizer* recognizer : GestureRecognizer::recognizersOf(label)) {
        if (recognizer->isEnabled())
            return true;
    }
    if (label->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextEditable))
        return true;
    // Link flags alone do not keep presses; only a label whose text really holds a link does.
    return (label->textInteractionFlags() & Qt::LinksAccessibleByMouse) && label_touches::showsLink(label);
}

void passOnPresses()
{
    label_touches::PassOn::install();
}

} // namespace LabelTouches
