#pragma once

#include "domain/models/courses/instructor.h"

#include <QWidget>

class CustomText;

// One featured instructor: the picture in a tinted circle and the name; a tap opens the
// instructor's page when the instructor has an id.
class InstructorCard : public QWidget
{
    Q_OBJECT
public:
    explicit InstructorCard(const Instructor& instructor, QWidget* parent = nullptr);

    const Instructor& instructor() const { return m_instructor; }
    QString nameText() const;
    // Opens the instructor's details; does nothing for an instructor without id.
    void open() const;

private:
    Instructor m_instructor;
    CustomText* m_name = nullptr;
};
