#pragma once

#include "domain/models/courses/course_with_progress.h"

#include <QString>

// What an enrolment card shows, with no widget in sight: the progress as a percentage and a ring,
// the texts that stand in for a missing course, and the words of its link.
namespace enrolment_texts {

// The progress as a decimal percentage; 0 when the enrolment has none.
double progressOf(const CourseWithProgress& enrolment);
// The percentage truncated to a whole number, then "%": 45.7 gives "45%", 120 gives "120%".
QString percentText(double progress);
// How much of the ring is filled, from 0 (nothing done) to 1 (a full ring, also above 100).
double ringFraction(double progress);
// "اكمل الدورة" once some of the course is done, else "ابدأ الدورة".
QString linkText(double progress);
// The course's title; "Course Title" when the course or its title is missing.
QString titleOf(const CourseWithProgress& enrolment);
// The instructor's name; "Unknown Instructor" when the course, its instructor or the name is missing.
QString instructorOf(const CourseWithProgress& enrolment);
// The course's id; "" when the course or its id is missing.
QString courseIdOf(const CourseWithProgress& enrolment);

} // namespace enrolment_texts
