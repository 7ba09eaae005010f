#include "presentation/screens/lesson/widgets/lesson_content_widget.h"

#include "configration.h"
#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/componants/rounded_box.h"
#include "presentation/screens/lesson/video/video_widget.h"
#include "presentation/screens/lesson/widgets/audio_widget.h"
#include "presentation/screens/lesson/widgets/exam_widget.h"
#include "presentation/screens/lesson/widgets/pdf_file_widget.h"
#include "presentation/screens/lesson/widgets/text_widget.h"

#include <QVBoxLayout>

namespace {
constexpr double kImageHeight = 200;
constexpr double kCardRadius = 12;
} // namespace

LessonContentWidget::LessonContentWidget(const LessonContent& block, QString blockKey, QWidget* parent)
    : QWidget(parent), m_block(block), m_key(std::move(blockKey))
{
    setObjectName(QStringLiteral("lessonBlock"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_view = viewOf(m_block);
    if (m_view)
        column->addWidget(m_view);
    else
        setFixedHeight(0); // an empty box: the block keeps its place in the lesson and shows nothing
}

// Every kind of block is chosen here, and only here.
QWidget* LessonContentWidget::viewOf(const LessonContent& block)
{
    using Kind = LessonContent::Kind;
    switch (block.kind()) {
    case Kind::text:
        return new TextWidget(block, this);
    case Kind::image:
        return imageBlock(block);
    case Kind::video:
        return new VideoWidget(block, m_key, this);
    case Kind::audio:
        return new AudioWidget(block, m_key, this);
    case Kind::file:
        return new PdfFileWidget(block, this);
    case Kind::exam:
        // The exam button shows only for a user enrolled in the course.
        if (block.isEnrolled != true)
            return nullptr;
        return new ExamWidget(block.content.value_or(QString()), true, this);
    case Kind::unknown:
        return nullptr;
    }
    return nullptr;
}

// The picture at the block's address, across the card's full width and 200 high, scaled to cover
// that box, on a flat card.
QWidget* LessonContentWidget::imageBlock(const LessonContent& block)
{
    auto* card = new RoundedBox(AppColors::white(), kCardRadius, this);
    card->setObjectName(QStringLiteral("lessonImageCard"));
    auto* inside = new QVBoxLayout(card);
    ui::setMargins(inside, 0);
    auto* image = new NetworkImagesWidgets(AppConfiguration::mediaUrl(block.content.value_or(QString())), -1,
                                           kImageHeight, NetworkImagesWidgets::Fit::cover, card);
    image->setObjectName(QStringLiteral("lessonImage"));
    image->setCornerRadius(kCardRadius);
    inside->addWidget(image);
    return card;
}
