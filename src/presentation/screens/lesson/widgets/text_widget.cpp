#include "presentation/screens/lesson/widgets/text_widget.h"

#include "core/routes/navigator.h"
#include "core/routes/route_names.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/focus_ring.h"
#include "presentation/componants/server_html_view.h"
#include "presentation/screens/web_page/web_page_screen.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QLoggingCategory>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtMath>

Q_LOGGING_CATEGORY(lcLessonText, "academy.lesson")

TextWidget::TextWidget(const LessonContent& block, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("lessonText"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    m_browser = new ServerHtmlView(this);
    m_browser->setObjectName(QStringLiteral("lessonTextContent"));
    m_browser->setAccessibleName(QStringLiteral("نص الدرس"));
    m_browser->setFrameShape(QFrame::NoFrame);
    m_browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_browser->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_browser->viewport()->setAutoFillBackground(false);
    ui::setFont(m_browser, 15, 400);
    // A Tab stop (its links are walked with Tab inside it), marked like every other one.
    FocusRing::attach(m_browser, 6);
    m_browser->setServerHtml(block.content.value_or(QString()));
    m_browser->document()->setDocumentMargin(0);
    // A link opens in a web page inside the window.
    m_browser->setLinkHandler([](const QUrl& url) {
        qCDebug(lcLessonText) << "lesson link:" << url.toDisplayString(QUrl::RemoveUserInfo);
        if (!WebPageScreen::opens(url)) {
            QDesktopServices::openUrl(url); // a mail address goes to the system's mail program
            return;
        }
        if (Navigator* nav = Utiles::navigatorKey().currentState())
            nav->pushNamed(Routes::webPage, url);
    });
    // Pictures arrive after the text and make it taller.
    connect(m_browser->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &TextWidget::fitHeight);
    // A new width wraps the text anew.
    m_browser->installEventFilter(this);
    // The block shows all of its text, so the wheel over it scrolls the lesson.
    m_browser->viewport()->installEventFilter(this);
    column->addWidget(m_browser);
    fitHeight();
}

bool TextWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_browser && event->type() == QEvent::Resize)
        fitHeight();
    if (watched == m_browser->viewport() && event->type() == QEvent::Wheel) {
        // Handed to the scrolling page around the block.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* page = qobject_cast<QAbstractScrollArea*>(w)) {
                QCoreApplication::sendEvent(page->viewport(), event);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void TextWidget::fitHeight()
{
    QTextDocument* doc = m_browser->document();
    // The view's own size is known when it is resized, before its viewport follows: without scroll
    // bars the viewport takes the whole inside of the frame.
    const int width = m_browser->contentsRect().width();
    if (width > 0)
        doc->setTextWidth(width);
    const QMargins frame = m_browser->contentsMargins();
    const int height = qCeil(doc->size().height()) + frame.top() + frame.bottom();
    if (m_browser->height() != height)
        m_browser->setFixedHeight(height);
}
