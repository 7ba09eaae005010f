#pragma once

#include "domain/models/courses/instructor.h"

#include <QWidget>

class DefaultButton;

// The course's instructor: picture, name, rating, their courses, students and reviews, the first
// three lines of the bio, and "عرض الملف الشخصي", which opens the instructor's page.
class InstructorInfoCard : public QWidget
{
    Q_OBJECT
public:
    explicit InstructorInfoCard(Instructor instructor, QWidget* parent = nullptr);

    DefaultButton* profileButton() const { return m_profile; }
    void openProfile();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Instructor m_instructor;
    DefaultButton* m_profile = nullptr;
};
