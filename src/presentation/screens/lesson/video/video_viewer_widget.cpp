/*
 * Sorts a video address once, in the constructor, and builds the one view that suits it: the
 * desktop player, a web page with the YouTube embed, or an error panel. The YouTube branch goes
 * through buildYoutube, which wires the page's callbacks before loading and hands failures to
 * showYoutubeError. m_page stays null outside that branch and when there is no web engine, so the
 * other methods check it first.
 */
#include "presentation/screens/lesson/video/video_viewer_widget.h"

#include "core/themes/app_colors.h"
#include "platform/video/video_rules.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/embedded_web.h"
#include "presentation/screens/lesson/video/video_error_widget.h"
#include "presentation/screens/lesson/video/video_player_win_widget.h"

#include <QLoggingCategory>
#include <QVBoxLayout>

Q_DECLARE_LOGGING_CATEGORY(lcVideo)

VideoViewerWidget::VideoViewerWidget(const QString& url, QString resumeKey, QWidget* parent)
    : QWidget(parent), m_kind(kindOf(url))
{
    setObjectName(QStringLiteral("videoViewerWidget"));
    // A user name or password carried in the address is kept out of the log.
    qCDebug(lcVideo) << "video address:" << QUrl(url.trimmed()).toDisplayString(QUrl::RemoveUserInfo);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    switch (m_kind) {
    case Kind::desktop:
        m_desktop = new VideoPlayerWinWidget(url, std::move(resumeKey), this);
        column->addWidget(m_desktop, 1);
        break;
    case Kind::youtube:
        m_youtubeId = video::youtubeId(url);
        // kindOf answers youtube only when youtubeId found an id, so there is a value to
        // dereference.
        m_embedUrl = video::youtubeEmbedUrl(*m_youtubeId);
        buildYoutube();
        break;
    case Kind::badYoutubeAddress:
        // A YouTube address without a video in it: nothing could play, so say so.
        m_error = new VideoErrorWidget(
            [] {}, QStringLiteral("لا يمكن تشغيل هذا الفيديو: رابط يوتيوب لا يحتوي على معرّف فيديو صالح."),
            this);
        // A retry would meet the same unusable address, so the button is hidden.
        m_error->retryButton()->hide();
        column->addStretch(1);
        column->addWidget(m_error);
        column->addStretch(1);
        break;
    }
}

VideoViewerWidget::Kind VideoViewerWidget::kindOf(const QString& url)
{
    if (!video::isYoutubeAddress(url))
        return Kind::desktop;
    return video::youtubeId(url) ? Kind::youtube : Kind::badYoutubeAddress;
}

void VideoViewerWidget::buildYoutube()
{
    // The cast relies on the constructor having installed a QVBoxLayout before calling here.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addStretch(1);
    m_youtubeBox = new QWidget(this);
    m_youtubeBox->setObjectName(QStringLiteral("youtubePlayer"));
    auto* box = new QVBoxLayout(m_youtubeBox);
    box->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_youtubeBox);
    // The address the player opens, so that a student offline still sees what would play.
    m_address = CustomText::styled(m_embedUrl.toString(), 12, 400, AppColors::greyShade(400), this);
    m_address->setObjectName(QStringLiteral("youtubeAddress"));
    m_address->setAlignment(Qt::AlignCenter);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_address);
    column->addStretch(1);

    WebEngineFactory* web = embedded_web::factory();
    // m_page is still null here, which makes showYoutubeError hide the retry button; the address
    // label is already in place.
    if (!web)
        return showYoutubeError(QStringLiteral("تعذر تشغيل مشغل يوتيوب على هذا الجهاز."));
    m_page = web->create(m_youtubeBox);
    QWidget* view = m_page->widget();
    view->setObjectName(QStringLiteral("youtubeView"));
    view->setAccessibleName(QStringLiteral("مشغل يوتيوب"));
    box->addWidget(view);
    m_page->onLoadFinished = [this](bool ok) {
        if (!ok)
            showYoutubeError(QStringLiteral("تعذر تحميل فيديو يوتيوب. تحقق من اتصال الإنترنت."));
        Q_EMIT youtubeLoaded(ok);
    };
    m_page->onFullScreen = [this](bool on) {
        QWidget* top = window();
        on ? top->showFullScreen() : top->showNormal();
    };
    m_page->load(m_embedUrl);
    // The page was not there for any earlier resize, so its height is set now; the null event
    // skips the base class call.
    resizeEvent(nullptr);
}

void VideoViewerWidget::showYoutubeError(const QString& message)
{
    // One panel at a time: a further failure keeps the first message until a retry clears m_error.
    if (m_error)
        return;
    m_error = new VideoErrorWidget(
        [this] {
            if (!m_page)
                return;
            // This runs as the panel's own callback, so the panel is deleted later, not during the
            // call. Clearing m_error lets the next failure show a new panel.
            m_error->deleteLater();
            m_error = nullptr;
            m_page->widget()->show();
            m_page->reload();
        },
        message, m_youtubeBox);
    if (m_page)
        m_page->widget()->hide();
    else
        m_error->retryButton()->hide();
    m_youtubeBox->layout()->addWidget(m_error);
}

// Multiplying before dividing keeps the integer result close: a width of 1000 gives 9000 / 16 =
// 562.
void VideoViewerWidget::resizeEvent(QResizeEvent* event)
{
    // The YouTube player keeps 16:9 at the page's width.
    if (m_page)
        m_page->widget()->setFixedHeight(width() * 9 / 16);
    if (event)
        QWidget::resizeEvent(event);
}

VideoViewerWidget::~VideoViewerWidget()
{
    // The page is a child and goes after this view's parts: it must not reach them meanwhile.
    if (m_page)
        m_page->detach();
}
