#pragma once

#include "domain/models/exam/sheet_model.h"

#include <QString>

#include <memory>
#include <optional>

struct Course;

// Argument records of the routes; each is created by the screen that navigates.
struct CoursesScreenArgs
{
    std::optional<QString> categoryId;
    std::optional<QString> title;
    std::optional<QString> mode; // "all", "latest" or "featured"; "all" when absent
    // Opens the search box at once (Ctrl+F on the layout).
    bool search = false;
};

struct CourseDetailsArgs
{
    QString id;
};

struct MentorDetailsArgs
{
    std::optional<QString> id;
};

// The key of a content page, or a course id for "/studentEnrollments".
struct CmsPageArrguments
{
    QString value;
};

struct LessonArgs
{
    QString id;
    // The course the lesson belongs to, when the opener knows it: the lesson is then kept as the
    // course's last one opened.
    QString courseId;
};

// The video page: the video's address and, for a lesson block, the key its place is kept under.
struct VideoPlayerArgs
{
    QString url;
    QString resumeKey;
};

// A document for the reader: its address (http or https) and the title its bar shows.
struct PdfReaderArgs
{
    QString url;
    QString title;
};

struct ExamArgs
{
    QString id;
};

// A scored submission, for the page that lists which answers were right.
struct SheetArgs
{
    SheetModel sheet;
};

struct EnrollFromLinkArgs
{
    QString code;
};

struct PaymentArgs
{
    QString link;
};

struct AskQuestionArgs
{
    std::shared_ptr<Course> course;
};

// Opened by a referral link: the code fills the sign-up form's referral field.
struct RegisterSeparateArgs
{
    QString referralCode;
};
