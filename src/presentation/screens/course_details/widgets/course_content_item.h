#pragma once

#include "domain/models/courses/course.h"
#include "domain/models/courses/lessons.h"

#include <QWidget>

#include <memory>

// One lesson of the outline: a rounded row with a play mark, the lesson's title and, at the end, a
// padlock when it is not free, then a clock and its time. A tap opens the lesson when the course's
// gate lets it through, or tells why not.
class CourseContentItem : public QWidget
{
    Q_OBJECT
public:
    CourseContentItem(Lessons lesson, std::shared_ptr<const Course> course, QWidget* parent = nullptr);

    const Lessons& lesson() const { return m_lesson; }
    bool showsPadlock() const;
    // What a click, Enter, Space and a screen reader's press do.
    void open();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Lessons m_lesson;
    std::shared_ptr<const Course> m_course;
};
