#pragma once

#include "domain/models/lesson/lesson_content.h"

#include <QWidget>

// One block of a lesson, shown by the view of its kind; a block of an unknown kind takes its place
// in the lesson and shows nothing.
class LessonContentWidget : public QWidget
{
    Q_OBJECT
public:
    // `resumeKey` names the block among all lessons, for the players that remember their place.
    explicit LessonContentWidget(const LessonContent& block, QString resumeKey = {},
                                 QWidget* parent = nullptr);

    const LessonContent& block() const { return m_block; }
    // The view of the block's kind; nothing when the block shows nothing.
    QWidget* view() const { return m_view; }

private:
    QWidget* viewOf(const LessonContent& block);
    QWidget* imageBlock(const LessonContent& block);

    LessonContent m_block;
    QString m_resumeKey;
    QWidget* m_view = nullptr;
};
