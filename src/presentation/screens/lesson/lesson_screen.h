#pragma once

#include "core/routes/route_arguments.h"
#include "domain/models/lesson/lesson_content.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <vector>

class AppBarWidget;
class LessonContentWidget;
class LessonCubit;
class LoadingAndError;
class QVBoxLayout;

// A lesson behind "/lesson": its blocks one below the other, in the order the server gives them,
// with a line between two blocks. A progress ring stands in for the blocks while they load and the
// error text when they cannot be loaded; the top bar stays. A lesson that loads is kept as the last
// one opened in its course.
class LessonScreen : public QWidget
{
    Q_OBJECT
public:
    explicit LessonScreen(LessonArgs args, QWidget* parent = nullptr);

    QString lessonId() const { return m_id; }
    const std::vector<LessonContent>& lessonList() const { return m_list; }
    // The shown blocks, top to bottom.
    QList<LessonContentWidget*> blockViews() const;
    AppBarWidget* appBar() const { return m_bar; }
    LoadingAndError* area() const { return m_area; }

private:
    static QCoro::Task<void> load(QPointer<LessonScreen> self, QPointer<LessonCubit> cubit, LessonArgs args);
    void rebuild();
    void showBlocks(std::vector<LessonContent> blocks);

    QString m_id;
    QString m_courseId;
    LessonCubit& m_cubit;
    std::vector<LessonContent> m_list;
    AppBarWidget* m_bar;
    LoadingAndError* m_area;
    QVBoxLayout* m_blocks = nullptr;
};
