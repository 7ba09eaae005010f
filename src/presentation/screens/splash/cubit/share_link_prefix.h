#pragma once

#include <QString>

// The kind of an incoming link, named by its second-to-last path segment.
class ShareLinkPrefix
{
public:
    enum Value { courseShare, accessCourse, userReferral };

    constexpr ShareLinkPrefix(Value value) : m_value(value) { }

    // "course_share", "access_course", "user_referral"; any other text is a course share.
    static ShareLinkPrefix fromSegment(const QString& segment);

    Value value() const { return m_value; }
    bool operator==(const ShareLinkPrefix&) const = default;

    // Opens what a link of this kind with `code` leads to. The code only ever travels as a route
    // argument. Navigation is skipped while there is no navigator.
    void handleDeepLink(const QString& code) const;

private:
    Value m_value;
};
