#include "presentation/screens/lesson/lesson_screen.h"

#include "core/themes/app_colors.h"
#include "data/sources/local/last_lessons.h"
#include "data/sources/local/playback_memory.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/divider_line.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/componants/page_scroll.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/lesson/cubit/lesson_cubit.h"
#include "presentation/screens/lesson/widgets/lesson_content_widget.h"
#include "presentation/shared/page_start.h"

#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr double kContentWidth = 760;
} // namespace

LessonScreen::LessonScreen(LessonArgs args, QWidget* parent)
    : QWidget(parent),
      m_id(std::move(args.id)),
      m_courseId(std::move(args.courseId)),
      m_cubit(LessonCubit::get(this))
{
    m_bar = new AppBarWidget(QStringLiteral("ملزمة الشرح"), true, this);
    QVBoxLayout* column = startPage(this, QStringLiteral("lessonScreen"), AppColors::white(), m_bar);

    QScrollArea* scroll = page_scroll::area(nullptr);
    scroll->setObjectName(QStringLiteral("lessonScroll"));
    QVBoxLayout* content = nullptr;
    QWidget* body = page_scroll::centredColumn(kContentWidth, content);
    ui::setMargins(content, 16, 8, 16, 24);
    content->setSpacing(0);
    m_blocks = new QVBoxLayout;
    m_blocks->setContentsMargins(0, 0, 0, 0);
    m_blocks->setSpacing(0);
    content->addLayout(m_blocks);
    content->addStretch(1);
    scroll->setWidget(body);

    m_area = new LoadingAndError(scroll, nullptr, this);
    column->addWidget(m_area, 1);

    connect(&m_cubit, &CubitBase::changed, this, &LessonScreen::rebuild);
    // Until the request starts, the progress ring shows rather than what the holder held before.
    m_area->setFlags(false, true);
    QTimer::singleShot(0, this, [this] { load(this, &m_cubit, LessonArgs { m_id, m_courseId }); });
}

QCoro::Task<void> LessonScreen::load(QPointer<LessonScreen> self, QPointer<LessonCubit> cubit,
                                     LessonArgs args)
{
    if (!cubit)
        co_return;
    std::optional<std::vector<LessonContent>> blocks = co_await cubit->getLesson(args.id);
    // Only a lesson the server gave counts as opened (a refused one is not where to continue).
    if (blocks)
        LastLessons::remember(args.courseId, args.id);
    // The page may have been closed while the server answered.
    if (self)
        self->showBlocks(blocks ? std::move(*blocks) : std::vector<LessonContent>());
}

void LessonScreen::rebuild()
{
    const LessonStates& state = m_cubit.state();
    m_area->setFlags(state.is<LessonError>(), state.is<LessonLoading>());
}

void LessonScreen::showBlocks(std::vector<LessonContent> blocks)
{
    m_list = std::move(blocks);
    while (QLayoutItem* item = m_blocks->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* host = m_blocks->parentWidget();
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        if (i > 0)
            m_blocks->addWidget(new DividerLine(host));
        m_blocks->addWidget(
            new LessonContentWidget(m_list[i], PlaybackMemory::blockKey(m_id, static_cast<int>(i)), host));
    }
}

QList<LessonContentWidget*> LessonScreen::blockViews() const
{
    QList<LessonContentWidget*> out;
    for (int i = 0; i < m_blocks->count(); ++i)
        if (auto* view = qobject_cast<LessonContentWidget*>(m_blocks->itemAt(i)->widget()))
            out << view;
    return out;
}
