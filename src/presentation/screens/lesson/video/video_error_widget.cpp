/*
 * Builds the dark panel with a message and a retry button that stands in for a video. The panel
 * decides nothing itself: its owner supplies the text, which can be replaced later through
 * setMessage(), and the callback that the button is given.
 */
#include "presentation/screens/lesson/video/video_error_widget.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/shared/card_icon.h"

#include <QPainter>
#include <QVBoxLayout>

// The callback is moved into the button, so whatever it captures must live as long as the button
// can be pressed.
VideoErrorWidget::VideoErrorWidget(std::function<void()> onRetry, const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("videoErrorWidget"));
    ui::setFixedHeight(this, 250);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 16);
    ui::setSpacing(column, 8);

    auto* mark = new CardIcon(QStringLiteral("error_outline"), AppColors::red(), 48, this);
    mark->setObjectName(QStringLiteral("videoErrorIcon"));
    m_message = CustomText::styled(message, 16, 700, AppColors::white(), this);
    m_message->setObjectName(QStringLiteral("videoErrorMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    // Wrapping lets a long failure text grow downwards instead of widening the panel.
    m_message->setWordWrap(true);
    m_retry = new DefaultButton(QStringLiteral("اعادة المحاولة"), std::move(onRetry), this);
    m_retry->setObjectName(QStringLiteral("videoRetryButton"));
    m_retry->setBackgroundColor(AppColors::red());
    m_retry->setLabelColor(AppColors::white());
    m_retry->setIconName(QStringLiteral("replay"));
    m_retry->setLabelFont(15, 500);
    m_retry->setButtonWidth(190);
    ui::setFixedHeight(m_retry, 44);

    // Equal stretches above and below keep the three items together in the middle of the fixed
    // height.
    column->addStretch(1);
    column->addWidget(mark, 0, Qt::AlignHCenter);
    column->addWidget(m_message);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QString VideoErrorWidget::message() const
{
    return m_message->text();
}

void VideoErrorWidget::setMessage(const QString& message)
{
    m_message->setText(message);
}

void VideoErrorWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::black(222));
}
