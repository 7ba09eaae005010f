#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class MentorDetailsScreen;

// What "/mentorDetails" opens: the instructor's page for the id of the route's MentorDetailsArgs, or,
// without an id, a page titled "خطأ" that says the id is required (and asks the server for nothing).
class MentorDetailScreen : public QWidget
{
    Q_OBJECT
public:
    explicit MentorDetailScreen(const std::optional<QString>& instructorId, QWidget* parent = nullptr);

    // Null when the page was opened without an id.
    MentorDetailsScreen* details() const { return m_details; }

private:
    MentorDetailsScreen* m_details = nullptr;
};
