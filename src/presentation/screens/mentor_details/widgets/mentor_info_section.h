#pragma once

#include "domain/models/courses/instructor.h"

#include <QWidget>

class CustomText;

// The head of an instructor's page, centred in a white card: the picture in a circle of 100 with a
// ring of the primary colour (the person icon when there is none or it fails), the name, the
// biography on at most three lines when there is one, and three figures side by side: the courses,
// the students and the rating.
class MentorInfoSection : public QWidget
{
    Q_OBJECT
public:
    explicit MentorInfoSection(const Instructor& instructor, QWidget* parent = nullptr);

    QString nameText() const;
    // Empty when the biography is hidden.
    QString bioText() const;
    // The three figures' values as shown: courses, students, rating.
    QStringList figureTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CustomText* m_name = nullptr;
    CustomText* m_bio = nullptr;
    QList<CustomText*> m_figures;
};
