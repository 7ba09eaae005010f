#pragma once

#include "domain/models/lesson/lesson_content.h"

#include <QWidget>

// One block of a lesson, shown by the view of its kind; a block of an unknown kind takes its place
// in the lesson and shows nothing.
class LessonContentWidget : public QWidget
{
    Q_OBJECT
public:
    // `blockKey` names the block among all lessons (PlaybackMemory::blockKey): the players keep
    // where it was left under it. Empty: nothing is remembered.
    explicit LessonContentWidget(const LessonContent& block, QString blockKey = {},
                                 QWidget* parent = nullptr);

    const LessonContent& block() const { return m_block; }
    const QString& blockKey() const { return m_key; }
    // The view of the block's kind; nothing when the block shows nothing.
    QWidget* view() const { return m_view; }

private:
    QWidget* viewOf(const LessonContent& block);
    QWidget* imageBlock(const LessonContent& block);

    LessonContent m_block;
    QString m_key;
    QWidget* m_view = nullptr;
};
